// Master pattern: a 16 x 12 grid with hatched blocks, two colour rows, a ring of labelled
// gray patches and two bars, for a first look at overall picture quality.
#include "patterns/master_pattern.h"

#include "patterns/render_context.h"

#include "drawing/pixel_primitives.h"
#include "drawing/quillon.h"
#include "patterns/text_face.h"

#include <array>
#include <cmath>

namespace vistrel {

namespace {

// Pixels between a cell's left edge and its label.
constexpr double kLabelInset = 2;

struct CCell {
    int column;
    int row;
};

// Top left cell of each hatched 2 x 2 block.
constexpr std::array<CCell, 5> kHatchBlocks{{{0, 0}, {14, 0}, {7, 5}, {0, 10}, {14, 10}}};

struct CHatchCell {
    CCell offset;
    HatchStyle style;
};

constexpr std::array<CHatchCell, 4> kHatchCells{{
    {{0, 0}, HatchStyleNarrowHorizontal},
    {{1, 0}, HatchStyleNarrowVertical},
    {{0, 1}, HatchStyleDarkHorizontal},
    {{1, 1}, HatchStyleDarkVertical},
}};

// Cells (4, row) to (11, row), left to right.
constexpr std::array<QRgb, 8> kTopColors{0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                         0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF7F7F7F};
constexpr std::array<QRgb, 8> kBottomColors{0xFF7F7F7F, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                            0xFF00FFFF, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF};

struct CGrayPatch {
    CCell cell;
    QRgb color; // p * 255 / 100, the fraction dropped
    const char* label;
};

// From (6, 7) up column 5, across row 4 and down column 10.
constexpr std::array<CGrayPatch, 13> kGrayRing{{
    {{6, 7}, 0xFF000000, "0%"},
    {{5, 7}, 0xFF0C0C0C, "5%"},
    {{5, 6}, 0xFF191919, "10%"},
    {{5, 5}, 0xFF333333, "20%"},
    {{5, 4}, 0xFF4C4C4C, "30%"},
    {{6, 4}, 0xFF666666, "40%"},
    {{7, 4}, 0xFF7F7F7F, "50%"},
    {{8, 4}, 0xFF7F7F7F, "50%"},
    {{9, 4}, 0xFF999999, "60%"},
    {{10, 4}, 0xFFB2B2B2, "70%"},
    {{10, 5}, 0xFFCCCCCC, "80%"},
    {{10, 6}, 0xFFE5E5E5, "90%"},
    {{10, 7}, 0xFFF2F2F2, "95%"},
}};

class CMasterPattern {
public:
    explicit CMasterPattern(CRenderContext& context)
        : m_c(context), m_W(context.W()), m_H(context.H()), m_U(m_W * 0.0625), m_V(m_H * (1.0 / 12)) {}

    void Draw() {
        Fill(0, 0, m_W, m_H, kOpaqueBlack);
        DrawHatchBlocks();
        for (int i = 0; i < 8; ++i) {
            FillCell({4 + i, 1}, kTopColors[i]);
            FillCell({4 + i, 10}, kBottomColors[i]);
        }
        DrawGrayRing();
        DrawMiddleSquares();
        m_c.quillon.DrawRectangle(m_c.painter, 0, 0, m_W - 1, m_H - 1, 1, DashStyleSolid, kOpaqueWhite);
        for (int i = 1; i <= 15; ++i)
            m_c.quillon.DrawLine(m_c.painter, i * m_U, 0, i * m_U, m_H, 1, DashStyleSolid, kOpaqueWhite);
        for (int i = 1; i <= 11; ++i)
            m_c.quillon.DrawLine(m_c.painter, 0, i * m_V, m_W, i * m_V, 1, DashStyleSolid, kOpaqueWhite);
        DrawBar(3, kOpaqueWhite, kOpaqueBlack);
        DrawBar(8, kOpaqueBlack, kOpaqueWhite);
    }

private:
    void Fill(double x, double y, double w, double h, QRgb color) {
        m_c.quillon.FillRectangle(m_c.painter, x, y, w, h, color);
    }
    void FillCell(CCell cell, QRgb color) { Fill(cell.column * m_U, cell.row * m_V, m_U, m_V, color); }

    void DrawHatchBlocks() {
        for (const CCell& block : kHatchBlocks) {
            for (const CHatchCell& cell : kHatchCells) {
                m_c.quillon.FillHatchRectangle(m_c.painter, (block.column + cell.offset.column) * m_U,
                                               (block.row + cell.offset.row) * m_V, m_U, m_V, cell.style,
                                               kOpaqueWhite, kOpaqueBlack);
            }
        }
    }

    void DrawGrayRing() {
        for (const CGrayPatch& patch : kGrayRing) {
            FillCell(patch.cell, patch.color);
            // Kept clear of the grid line on the cell's left edge, as a text layout's own margin would.
            m_c.quillon.DrawString(m_c.painter, patch.cell.column * m_U + kLabelInset, patch.cell.row * m_V,
                                   m_U - kLabelInset, m_V, QString::fromLatin1(patch.label),
                                   QString::fromLatin1(CTextFace::kFamily), 12, FontStyleRegular,
                                   kOpaqueWhite, StringAlignmentNear, StringAlignmentNear,
                                   TextRenderingHintSystemDefault);
        }
        // Closes the ring at full level.
        FillCell({9, 7}, kOpaqueWhite);
    }

    // The middle ninth of the two cells left inside the ring: near-white on white, near-black on black.
    void DrawMiddleSquares() {
        FillCell({8, 7}, kOpaqueWhite);
        Fill(8 * m_U + m_U / 3, 7 * m_V + m_V / 3, m_U / 3, m_V / 3, 0xFFF2F2F2);
        FillCell({7, 7}, kOpaqueBlack);
        Fill(7 * m_U + m_U / 3, 7 * m_V + m_V / 3, m_U / 3, m_V / 3, 0xFF0C0C0C);
    }

    // A bar over columns 1 to 14 of `row` with an inner bar in its middle. The outer bar fills exactly
    // the pixels between the grid lines around it, which land on floor(coordinate); with fractional
    // cells an offset of one pixel from the cell edges would hide a line or leave a black gap.
    void DrawBar(int row, QRgb outer, QRgb inner) {
        const int left = FloorToPixel(m_U) + 1, right = FloorToPixel(15 * m_U);
        const int top = FloorToPixel(row * m_V) + 1, bottom = FloorToPixel((row + 1) * m_V);
        Fill(left, top, right - left, bottom - top, outer);
        Fill(3 * m_U + 10, (row + 0.25) * m_V, 10 * m_U - 20, m_V / 2, inner);
    }

    CRenderContext& m_c;
    const double m_W;
    const double m_H;
    const double m_U;
    const double m_V;
};

} // namespace

void RenderMasterPattern(CRenderContext& context) {
    if (context.client.isEmpty())
        return; // the outline and grid lines would otherwise land outside the client area
    CMasterPattern(context).Draw();
}

} // namespace vistrel
