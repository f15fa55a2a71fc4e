// Checker boards: an equal grid of white and black cells over the whole screen.
// Dots: a fine checker of n x n pixel squares, to judge sharpness, clock and phase.
#include "patterns/checker_board_dots.h"

#include "patterns/render_context.h"

#include "drawing/quillon.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>

namespace vistrel {

void RenderCheckerBoard(CRenderContext& context) {
    const QSize cells = context.parameter.size;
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
            const int left = PartEdge(c, cells.width(), W);
            const int right = PartEdge(c + 1, cells.width(), W);
            context.quillon.FillRectangle(band, left, 0, right - left, bandRows,
                                          (c + parity) % 2 == 0 ? kOpaqueWhite : kOpaqueBlack);
        }
    }
    for (int r = 0; r < cells.height(); ++r)
        FillRows(context.painter, bands[r % 2], 0, PartEdge(r, cells.height(), H),
                 PartEdge(r + 1, cells.height(), H));
}

void RenderDots(CRenderContext& context) {
    const int n = context.parameter.size.width();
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
                line[x] = (x / n + rowGroup) % 2 == 0 ? kOpaqueWhite : kOpaqueBlack;
        } else {
            std::memcpy(line, band.constScanLine(y - period), size_t(W) * sizeof(QRgb));
        }
    }
    FillRows(context.painter, band, 0, 0, H);
}

} // namespace vistrel
