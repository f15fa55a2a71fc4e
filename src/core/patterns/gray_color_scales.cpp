// Gray and colour scales: stepped ramps drawn straight onto the window surface. The horizontal and
// vertical colour scales (37..46, 49..58), the full-screen gray scales (63..67, 69..73) and the gray
// balance frame (61).
#include "patterns/gray_color_scales.h"

#include "patterns/render_context.h"
#include "patterns/solid_fills.h"

#include "drawing/quillon.h"

#include <QPainter>
#include <QRegion>

#include <array>

namespace vistrel {

namespace {

constexpr GradationOrientation kHorizontal = GradationOrientation::Horizontal;
constexpr GradationOrientation kVertical = GradationOrientation::Vertical;

constexpr std::array<GRADIATIONCOLOR, 4> kHorizontal4{GRAY_RISING, RED_RISING, GREEN_RISING, BLUE_RISING};
constexpr std::array<GRADIATIONCOLOR, 7> kHorizontal7{
    RED_RISING, GREEN_RISING, BLUE_RISING, YELLOW_RISING, MAGENTA_RISING, CYAN_RISING, GRAY_RISING};
// The vertical colour scales are light at the top.
constexpr std::array<GRADIATIONCOLOR, 4> kVertical4{GRAY_FALLING, RED_FALLING, GREEN_FALLING, BLUE_FALLING};
constexpr std::array<GRADIATIONCOLOR, 7> kVertical7{
    RED_FALLING, GREEN_FALLING, BLUE_FALLING, YELLOW_FALLING, MAGENTA_FALLING, CYAN_FALLING, GRAY_FALLING};

// Multipliers, not divisors: H times the double nearest 1/7 is not always H / 7, and the fractional
// bar edges must fall where the pattern has always put them.
constexpr double kQuarter = 0.25;
constexpr double kSeventh = 0.14285714285714285;

constexpr ARGB kBalanceBackground = 0xFF333333;
constexpr ARGB kBalancePanel = 0xFFFFFFFF;

// Bars side by side across the screen, each one ramp running along the other axis.
template <std::size_t N>
void DrawColorScale(CRenderContext& context, const std::array<GRADIATIONCOLOR, N>& ramps, double fraction,
                    GradationOrientation orientation) {
    const int steps = context.parameter.steps;
    const double W = context.W();
    const double H = context.H();
    if (orientation == kHorizontal) {
        const double band = H * fraction;
        for (std::size_t i = 0; i < N; ++i)
            context.quillon.GradationBar(context.painter, 0, double(i) * band, W, band, steps, ramps[i],
                                         kHorizontal);
    } else {
        const double band = W * fraction;
        const CQuillon::CColumnBatch batch(context.quillon, context.painter);
        for (std::size_t i = 0; i < N; ++i)
            context.quillon.GradationBar(context.painter, double(i) * band, 0, band, H, steps, ramps[i],
                                         kVertical);
    }
}

} // namespace

void RenderHorizontalColorScale4(CRenderContext& context) {
    DrawColorScale(context, kHorizontal4, kQuarter, kHorizontal);
}

void RenderHorizontalColorScale7(CRenderContext& context) {
    DrawColorScale(context, kHorizontal7, kSeventh, kHorizontal);
}

void RenderVerticalColorScale4(CRenderContext& context) {
    DrawColorScale(context, kVertical4, kQuarter, kVertical);
}

void RenderVerticalColorScale7(CRenderContext& context) {
    DrawColorScale(context, kVertical7, kSeventh, kVertical);
}

void RenderGrayScale(CRenderContext& context) {
    context.quillon.GradationBar(context.painter, 0, 0, context.W(), context.H(), context.parameter.steps,
                                 GRAY_RISING, kHorizontal);
}

// Dark at the top, unlike the vertical colour scales.
void RenderVerticalGrayScale(CRenderContext& context) {
    context.quillon.GradationBar(context.painter, 0, 0, context.W(), context.H(), context.parameter.steps,
                                 GRAY_RISING, kVertical);
}

// Two 16-step bars, rising over falling, on dark gray; a white panel over the middle leaves of them
// only a frame around it.
void RenderGrayBalance(CRenderContext& context) {
    const int W = context.W();
    const int H = context.H();
    CQuillon& q = context.quillon;
    QPainter& dc = context.painter;
    const int xl = int(W * 0.1);
    const int yt = int(H * 0.1);
    const int xr = int(W - W * 0.1);
    const int yb = int(H - H * 0.1);
    const int h = (yb - yt) / 2;
    const int lower = (yt + yb) / 2;
    const QRect panel = CQuillon::PixelRect(W / 4, H / 4, W / 2, H / 2);
    // Each pixel is written once: the gray only around the bars and the panel, the bars only around
    // the panel.
    FillSolids(context, Around(context.client,
                               {CQuillon::PixelRect(xl, yt, xr - xl, h),
                                CQuillon::PixelRect(xl, lower, xr - xl, h), panel},
                               kBalanceBackground));
    // Rectangular clips keep the fills on their fast path, which a clip region would leave.
    for (const QRect& piece : QRegion(context.client).subtracted(QRegion(panel))) {
        dc.save();
        dc.setClipRect(piece);
        q.GradationBar(dc, xl, yt, xr - xl, h, 16, GRAY_RISING, kHorizontal);
        q.GradationBar(dc, xl, lower, xr - xl, h, 16, GRAY_FALLING, kHorizontal);
        dc.restore();
    }
    q.FillRectangle(dc, W / 4, H / 4, W / 2, H / 2, kBalancePanel);
}

} // namespace vistrel
