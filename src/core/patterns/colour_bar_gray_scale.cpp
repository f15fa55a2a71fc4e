// Colour bar and gray scale: eight colour bars over the top two thirds, a 16-step gray
// scale over the bottom third.
#include "patterns/renderers.h"

#include "drawing/quillon.h"

#include <array>

namespace vistrel {

namespace {

constexpr std::array<QRgb, 8> kBars{0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                    0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF000000};

} // namespace

void RenderColourBarGrayScale(CRenderContext& context) {
    const double W = context.W();
    const double H = context.H();
    const double barWidth = W * 0.125;
    const double upper = H / 3 * 2;
    for (int i = 0; i < 8; ++i)
        context.quillon.FillRectangle(context.painter, i * W / 8, 0, barWidth, upper, kBars[i]);
    context.quillon.GradationBar(context.painter, 0, upper, W, H / 3, 16, GRAY_RISING, 1);
}

} // namespace vistrel
