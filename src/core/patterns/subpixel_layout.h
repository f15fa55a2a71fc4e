#pragma once

#include "patterns/render_context.h"

#include <QRect>
#include <QRgb>

#include <array>

namespace vistrel {

// Subpixel Layout: squares in the primaries and secondaries with one-pixel white borders, four blocks of
// one-pixel lines lighting single channels in turn (RGB, BGR, V-RGB, V-BGR), and one-pixel white lines
// and text on black.
void RenderSubpixelLayout(CRenderContext& context);

// The four line blocks: their label, whether the lines stand (columns) or lie (rows), and the channel
// order. Line k of a block (column or row k counted from the block's edge) lights order[k % 3].
struct CSubpixelBlock {
    const char* label;
    bool vertical;
    std::array<QRgb, 3> order;
};
inline constexpr std::array<CSubpixelBlock, 4> kSubpixelBlocks{{
    {"RGB", true, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}},
    {"BGR", true, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000}},
    {"V-RGB", false, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}},
    {"V-BGR", false, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000}},
}};
inline constexpr std::array<QRgb, 6> kSubpixelSquares{0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                                      0xFF00FFFF, 0xFFFF00FF, 0xFFFFFF00};
// Where square `index` (0..5), line block `index` (0..3) and its label lie on a client of `size`.
QRect SubpixelSquareRect(QSize size, int index);
QRect SubpixelBlockRect(QSize size, int index);
QRect SubpixelLabelRect(QSize size, int index);
// The strip of one-pixel white lines and text along the foot.
QRect SubpixelFringeRect(QSize size);

} // namespace vistrel
