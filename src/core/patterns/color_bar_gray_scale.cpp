// Colour bar and gray scale: eight colour bars over the top two thirds, a 16-step gray
// scale over the bottom third.
#include "patterns/color_bar_gray_scale.h"

#include "patterns/render_context.h"

#include "drawing/pixel_primitives.h"
#include "drawing/quillon.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace vistrel {

namespace {

constexpr std::array<QRgb, 8> kBars{0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                    0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF000000};

// Every row of the bars is alike: one row is composed and copied down, which costs about half as much
// as filling eight tall narrow columns. Returns false, drawing nothing, when the row cannot stand for
// them: under a transform, or when the bars leave a column uncovered or overlap.
bool FillBarRows(CRenderContext& context, double W, double barWidth, double upper) {
    const QRect rows = CQuillon::PixelRect(0, 0, W, upper);
    if (!context.painter.deviceTransform().isIdentity() || rows.isEmpty())
        return false;
    QImage band = MakeRowBand(context.W(), 1);
    if (band.isNull())
        return false;
    auto* pixels = reinterpret_cast<QRgb*>(band.scanLine(0));
    int covered = 0;
    for (int i = 0; i < int(kBars.size()); ++i) {
        // A bar's columns do not depend on its rows.
        const QRect bar = CQuillon::PixelRect(i * W / 8, 0, barWidth, 1);
        if (bar.isEmpty())
            continue;
        if (bar.left() != covered || bar.right() >= band.width())
            return false;
        std::fill(pixels + bar.left(), pixels + bar.right() + 1, kBars[size_t(i)]);
        covered = bar.right() + 1;
    }
    if (covered != band.width())
        return false;
    FillRows(context.painter, band, 0, rows.top(), rows.bottom() + 1);
    return true;
}

} // namespace

void RenderColorBarGrayScale(CRenderContext& context) {
    const double W = context.W();
    const double H = context.H();
    const double barWidth = W * 0.125;
    const double upper = H / 3 * 2;
    if (!FillBarRows(context, W, barWidth, upper)) {
        for (int i = 0; i < 8; ++i)
            context.quillon.FillRectangle(context.painter, i * W / 8, 0, barWidth, upper, kBars[size_t(i)]);
    }
    context.quillon.GradationBar(context.painter, 0, upper, W, H / 3, 16, GRAY_RISING,
                                 GradationOrientation::Horizontal);
}

} // namespace vistrel
