#pragma once

#include "patterns/render_context.h"

#include <QImage>
#include <QRect>
#include <QRgba64>
#include <QString>

#include <vector>

namespace vistrel {

// Colour depth: ramps of 1024 levels, each above the same ramp quantised to 256 levels, so that banding
// shows where the chain from the window's surface to the panel carries only 8 bits per colour. Variant 0
// ramps gray, variant 1 red, green and blue. On a surface of 10 bits per colour (RGB30) or more
// (RGBX64) every level is its own; on an 8-bit surface both ramps of a pair show the same 256 levels.
void RenderDepthRamps(CRenderContext& context);

constexpr int kDeepLevels = 1024;   // levels of a ramp at 10 bits per colour
constexpr int kShallowLevels = 256; // levels of the ramp quantised to 8 bits

// The 10-bit level of column `x` of a ramp `width` pixels wide: every level gets whole columns once the
// ramp is 1024 pixels wide or wider.
int RampLevel(int x, int width);
// A 10-bit level as 16 bits: the level's bits repeated (v << 6 | v >> 4), which 16-bit PNGs and Qt's
// 64-bit colours hold, and which shifting right by 6 turns back into the level.
constexpr quint16 WidenLevel(int level) {
    return quint16(level << 6 | level >> 4);
}
// The 10-bit level an 8-bit surface shows for `level`, so that both ramps of a pair look alike there.
int QuantiseLevel(int level);

// One ramp of a pattern: where its label and its levels lie, which channels it lights and whether it is
// the one quantised to 8 bits.
struct CRampBand {
    QRect label; // empty on a screen too low for labels
    QRect ramp;
    QRgb channels; // 0xRRGGBB mask
    bool quantised;
    QString text; // what the label says
};
// The ramps of variant `variant` on a client of `size`, top to bottom; together they cover it.
std::vector<CRampBand> RampBands(int variant, QSize size);

// Whether pixels of `format` keep 10 bits or more of each colour.
bool HoldsTenBitLevels(QImage::Format format);

} // namespace vistrel
