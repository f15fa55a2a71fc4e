#pragma once

#include "patterns/render_context.h"

#include <QRgb>

#include <array>

namespace vistrel {

// Panel inspection: gamma charts (variant: gray, red, green, blue), polarity-inversion walks (variant:
// the walk) and uniformity fields (cells: the grid).
void RenderGamma(CRenderContext& context);
void RenderInversion(CRenderContext& context);
void RenderUniformity(CRenderContext& context);

// What the panel-inspection patterns draw, for the window's keys and for tests.

// The gammas a gamma chart compares, in tenths: 1.6 to 2.8.
constexpr int kFirstGammaTenths = 16;
constexpr int kLastGammaTenths = 28;
// The solid level that looks as light as alternating full and dark lines on a panel of gamma
// `tenths` / 10: round(255 * 0.5^(1/gamma)).
int GammaMatchLevel(int tenths);

// The walks of the inversion patterns, in their table order.
enum class InversionWalk { PixelChecker, HorizontalPairs, VerticalPairs, Blocks, Lines };
// The two colours a band of an inversion pattern alternates, and its label.
struct CInversionColors {
    QRgb light;
    QRgb dark;
    const char* label;
};
inline constexpr std::array<CInversionColors, 3> kInversionColors{{
    {0xFF7F7F7F, 0xFF000000, "50 % gray and black"},
    {0xFFFF9FFF, 0xFF9F009F, "#FF9FFF and #9F009F"},
    {0xFF9FFF9F, 0xFF009F00, "#9FFF9F and #009F00"},
}};
// Whether pixel (x, y) takes a band's light colour in `walk`.
bool InversionLight(InversionWalk walk, int x, int y);

// The gray levels of the uniformity fields in percent, stepped with Up and Down; a gray of N % is
// 255 * N / 100 rounded down, as the full-screen grays are.
inline constexpr std::array<int, 6> kUniformityPercents{5, 10, 25, 50, 75, 100};
constexpr int kDefaultUniformityStep = 2;
// The step Up (+1) or Down (-1) leads to from `step`, kept within the list.
int StepUniformity(int step, int delta);

} // namespace vistrel
