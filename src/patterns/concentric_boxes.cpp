// Concentric boxes (patterns 75..89): nested gray boxes whose level steps evenly from the outermost box
// to the innermost, black outside, white outside, or both side by side.
#include "patterns/renderers.h"

#include "drawing/quillon.h"

#include <algorithm>
#include <array>

namespace {

enum class Arrangement { BlackOutside, WhiteOutside, Dual };

struct BoxPattern {
    int steps;
    Arrangement arrangement;
};

// Patterns 75..89 in order.
constexpr std::array<BoxPattern, 15> kBoxPatterns{{
    {16, Arrangement::BlackOutside},
    {32, Arrangement::BlackOutside},
    {64, Arrangement::BlackOutside},
    {128, Arrangement::BlackOutside},
    {256, Arrangement::BlackOutside},
    {16, Arrangement::WhiteOutside},
    {32, Arrangement::WhiteOutside},
    {64, Arrangement::WhiteOutside},
    {128, Arrangement::WhiteOutside},
    {256, Arrangement::WhiteOutside},
    {16, Arrangement::Dual},
    {32, Arrangement::Dual},
    {64, Arrangement::Dual},
    {128, Arrangement::Dual},
    {256, Arrangement::Dual},
}};

QRgb Gray(int v) {
    return qRgb(v, v, v);
}

void Fill(CRenderContext& context, const QRect& r, QRgb colour) {
    if (!r.isEmpty())
        context.quillon.FillRectangle(context.painter, r.x(), r.y(), r.width(), r.height(), colour);
}

// Fills the pixels of `outer` that `inner` leaves out. Filling each box's ring from the outside in gives
// every pixel the colour of the innermost box covering it, exactly as painting each whole box over the
// last would, but touches each pixel once: 256 steps would otherwise fill the screen about 86 times.
void FillRing(CRenderContext& context, const QRect& outer, const QRect& inner, QRgb colour) {
    const QRect hole = outer & inner;
    if (hole.isEmpty()) {
        Fill(context, outer, colour);
        return;
    }
    Fill(context, QRect(QPoint(outer.left(), outer.top()), QPoint(outer.right(), hole.top() - 1)), colour);
    Fill(context, QRect(QPoint(outer.left(), hole.bottom() + 1), QPoint(outer.right(), outer.bottom())),
         colour);
    Fill(context, QRect(QPoint(outer.left(), hole.top()), QPoint(hole.left() - 1, hole.bottom())), colour);
    Fill(context, QRect(QPoint(hole.right() + 1, hole.top()), QPoint(outer.right(), hole.bottom())), colour);
}

// The boxes of one column of concentric boxes, outermost first; `box(i)` gives box i's pixels.
template <typename BoxOf> void FillBoxes(CRenderContext& context, int steps, bool whiteOutside, BoxOf box) {
    const int increment = 256 / steps;
    QRect outer = box(0);
    for (int i = 0; i <= steps; ++i) {
        const QRect inner = i < steps ? box(i + 1) : QRect();
        const int level = std::min(i * increment, 255);
        FillRing(context, outer, inner, Gray(whiteOutside ? 255 - level : level));
        outer = inner;
    }
}

} // namespace

void RenderConcentricBoxes(CRenderContext& context) {
    if (context.pattern < 75 || context.pattern > 89)
        return;
    const BoxPattern& pattern = kBoxPatterns[context.pattern - 75];
    const int steps = pattern.steps;
    const double W = context.W();
    const double H = context.H();
    const double sx = W / (steps + 1);
    const double sy = H / (steps + 1);

    if (pattern.arrangement != Arrangement::Dual) {
        FillBoxes(context, steps, pattern.arrangement == Arrangement::WhiteOutside, [&](int i) {
            const double dx = i * sx, dy = i * sy;
            return CQuillon::PixelRect(dx * 0.5, dy * 0.5, W - dx, H - dy);
        });
        return;
    }

    // Each half shrinks horizontally at half the rate, so both reach their centre in the same steps.
    const int half = context.W() / 2;
    FillBoxes(context, steps, false, [&](int i) {
        const double dx = i * sx, dy = i * sy;
        return CQuillon::PixelRect(dx * 0.25, dy * 0.5, half - dx * 0.5, H - dy);
    });
    FillBoxes(context, steps, true, [&](int i) {
        const double dx = i * sx, dy = i * sy;
        // With an odd width the halves cannot be equal: the right half's outermost box also takes the
        // last column, which would otherwise keep whatever the window showed before.
        const double width = i == 0 ? context.W() - half : half - dx * 0.5;
        return CQuillon::PixelRect(half + dx * 0.25, dy * 0.5, width, H - dy);
    });
}
