// Checker boards (patterns 105..115): an equal grid of white and black cells over the whole screen.
// Dots (patterns 117..120): a fine checker of n x n pixel squares, to judge sharpness, clock and phase.
#include "patterns/renderers.h"

#include "drawing/quillon.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

struct CheckerBoard {
    int pattern;
    int columns;
    int rows;
};

// There is no 3 x 3 board; "1X1" is two halves side by side.
constexpr std::array<CheckerBoard, 11> kBoards{{{105, 2, 1},
                                                {106, 2, 2},
                                                {107, 4, 4},
                                                {108, 5, 5},
                                                {109, 6, 6},
                                                {110, 7, 7},
                                                {111, 8, 8},
                                                {112, 12, 12},
                                                {113, 16, 16},
                                                {114, 24, 24},
                                                {115, 32, 32}}};

constexpr std::array<int, 4> kDotSizes{4, 3, 2, 1}; // patterns 117..120

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// The first pixel whose centre lies at or right of cell edge i * length / cells. Exact integer arithmetic,
// so the edge between two cells is the same pixel seen from either side: no gap, no overlap.
int CellEdge(int i, int cells, int length) {
    return int((2 * qint64(i) * length + cells - 1) / (2 * qint64(cells)));
}

} // namespace

QSize CheckerBoardCells(int pattern) {
    for (const CheckerBoard& board : kBoards) {
        if (board.pattern == pattern)
            return QSize(board.columns, board.rows);
    }
    return {};
}

int DotSize(int pattern) {
    return pattern >= 117 && pattern <= 120 ? kDotSizes[pattern - 117] : 0;
}

void RenderCheckerBoard(CRenderContext& context) {
    const QSize cells = CheckerBoardCells(context.pattern);
    const int W = context.W();
    const int H = context.H();
    if (cells.isEmpty() || W <= 0 || H <= 0)
        return;
    // Every cell row is the same run of cells, starting white or black: one band of each, copied down.
    const int bandRows = std::min(H, kRowBandRows);
    QImage bands[2] = {MakeRowBand(W, bandRows), MakeRowBand(W, bandRows)};
    for (int parity = 0; parity < 2; ++parity) {
        if (bands[parity].isNull())
            return;
        QPainter band(&bands[parity]);
        for (int c = 0; c < cells.width(); ++c) {
            const int left = CellEdge(c, cells.width(), W);
            const int right = CellEdge(c + 1, cells.width(), W);
            context.quillon.FillRectangle(band, left, 0, right - left, bandRows,
                                          (c + parity) % 2 == 0 ? kWhite : kBlack);
        }
    }
    for (int r = 0; r < cells.height(); ++r)
        FillRows(context.painter, bands[r % 2], 0, CellEdge(r, cells.height(), H),
                 CellEdge(r + 1, cells.height(), H));
}

void RenderDots(CRenderContext& context) {
    const int n = DotSize(context.pattern);
    const int W = context.W();
    const int H = context.H();
    if (n <= 0 || W <= 0 || H <= 0)
        return;
    // Pixel (x, y) is white when x / n + y / n is even: one row for even groups of n rows, its inverse for
    // odd ones, in a band of whole periods that is copied down the screen.
    const int period = 2 * n;
    QImage band = MakeRowBand(W, std::min(H, std::max(1, kRowBandRows / period) * period));
    if (band.isNull())
        return;
    for (int y = 0; y < band.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(band.scanLine(y));
        if (y < period) {
            const int rowGroup = y / n;
            for (int x = 0; x < W; ++x)
                line[x] = (x / n + rowGroup) % 2 == 0 ? kWhite : kBlack;
        } else {
            std::memcpy(line, band.constScanLine(y - period), size_t(W) * sizeof(QRgb));
        }
    }
    FillRows(context.painter, band, 0, 0, H);
}
