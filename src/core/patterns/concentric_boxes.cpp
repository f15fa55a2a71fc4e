// Concentric boxes: nested gray boxes whose level steps evenly from the outermost box
// to the innermost, black outside, white outside, or both side by side.
#include "patterns/concentric_boxes.h"

#include "patterns/render_context.h"

#include "drawing/pixel_primitives.h"
#include "drawing/quillon.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace vistrel {

namespace {

enum class Arrangement { BlackOutside = kBlackOutside, WhiteOutside = kWhiteOutside, Dual = kDualBoxes };

struct CBoxPattern {
    int steps;
    Arrangement arrangement;
};

QRgb Gray(int v) {
    return qRgb(v, v, v);
}

// One set of nested boxes, outermost first, in client pixels, with the colour of each.
struct CBoxNest {
    std::vector<QRect> boxes;
    std::vector<QRgb> colors;
};

CBoxNest MakeNest(int steps, bool whiteOutside, const std::function<QRect(int)>& boxOf) {
    CBoxNest nest;
    const int increment = 256 / steps;
    for (int i = 0; i <= steps; ++i) {
        const int level = std::min(i * increment, 255);
        nest.boxes.push_back(boxOf(i));
        nest.colors.push_back(Gray(whiteOutside ? 255 - level : level));
    }
    return nest;
}

void Fill(CRenderContext& context, const QRect& r, QRgb color) {
    if (!r.isEmpty())
        context.quillon.FillRectangle(context.painter, r.x(), r.y(), r.width(), r.height(), color);
}

// Fills the pixels of `outer` that `inner` leaves out. Filling each box's ring from the outside in gives
// every pixel the colour of the innermost box covering it, exactly as painting each whole box over the
// last would, but touches each pixel once: 256 steps would otherwise fill the screen about 86 times.
void FillRing(CRenderContext& context, const QRect& outer, const QRect& inner, QRgb color) {
    const QRect hole = outer & inner;
    if (hole.isEmpty()) {
        Fill(context, outer, color);
        return;
    }
    Fill(context, QRect(QPoint(outer.left(), outer.top()), QPoint(outer.right(), hole.top() - 1)), color);
    Fill(context, QRect(QPoint(outer.left(), hole.bottom() + 1), QPoint(outer.right(), outer.bottom())),
         color);
    Fill(context, QRect(QPoint(outer.left(), hole.top()), QPoint(hole.left() - 1, hole.bottom())), color);
    Fill(context, QRect(QPoint(hole.right() + 1, hole.top()), QPoint(outer.right(), hole.bottom())), color);
}

void FillRings(CRenderContext& context, const CBoxNest& nest) {
    for (size_t i = 0; i < nest.boxes.size(); ++i)
        FillRing(context, nest.boxes[i], i + 1 < nest.boxes.size() ? nest.boxes[i + 1] : QRect(),
                 nest.colors[i]);
}

// Whether each box lies within the one before it; an empty box may only be followed by empty ones.
bool IsNested(const CBoxNest& nest) {
    for (size_t i = 1; i < nest.boxes.size(); ++i) {
        const QRect& box = nest.boxes[i];
        if (!box.isEmpty() && !nest.boxes[i - 1].contains(box))
            return false;
    }
    return true;
}

// In nested boxes a pixel takes the colour of box min(innermost box across, innermost box down), so all
// rows with the same innermost box down are alike: each band of such rows is one row tiled down the band,
// and moving from one band's row to the next only refills the columns of one box. This paints the same
// pixels as the rings with one wide fill per band instead of two narrow ones per box and row, which at
// 256 steps would be most of the work. Returns false, painting nothing, when the boxes do not allow it.
bool FillBands(CRenderContext& context, const std::vector<CBoxNest>& nests) {
    const int W = context.W(), H = context.H();
    if (nests.empty() || !context.painter.transform().isIdentity())
        return false;
    // Every nest must have the same rows, and the outermost boxes must tile the client area.
    const size_t count = nests.front().boxes.size();
    int covered = 0;
    for (const CBoxNest& nest : nests) {
        if (nest.boxes.size() != count || !IsNested(nest))
            return false;
        for (size_t i = 0; i < count; ++i) {
            const QRect& a = nest.boxes[i];
            const QRect& b = nests.front().boxes[i];
            if (a.isEmpty() != b.isEmpty() ||
                (!a.isEmpty() && (a.top() != b.top() || a.bottom() != b.bottom())))
                return false;
        }
        const QRect& outer = nest.boxes.front();
        if (outer.isEmpty() || outer.left() != covered || outer.top() != 0 || outer.height() != H)
            return false;
        covered = outer.left() + outer.width();
    }
    if (covered != W)
        return false;

    QImage row(W, 1, QImage::Format_RGB32);
    if (row.isNull())
        return false;
    auto* pixels = reinterpret_cast<QRgb*>(row.scanLine(0));
    const auto fillColumns = [&](size_t box, size_t color) {
        for (const CBoxNest& nest : nests) {
            const QRect& r = nest.boxes[box];
            if (!r.isEmpty())
                std::fill(pixels + r.left(), pixels + r.left() + r.width(), nest.colors[color]);
        }
    };
    // The innermost box whose rows include each row: box i's own rows are those above box i + 1 and those
    // below it.
    std::vector<size_t> down(size_t(H), 0);
    for (size_t i = 0; i < count; ++i) {
        const QRect& box = nests.front().boxes[i];
        if (box.isEmpty())
            break;
        const QRect inner = i + 1 < count ? nests.front().boxes[i + 1] : QRect();
        const int topEnd = inner.isEmpty() ? box.bottom() + 1 : inner.top();
        const int bottomStart = inner.isEmpty() ? box.bottom() + 1 : inner.bottom() + 1;
        for (int y = box.top(); y < topEnd; ++y)
            down[size_t(y)] = i;
        for (int y = bottomStart; y <= box.bottom(); ++y)
            down[size_t(y)] = i;
    }

    fillColumns(0, 0);
    size_t level = 0;
    for (int y = 0; y < H;) {
        const size_t band = down[size_t(y)];
        for (; level < band; ++level)
            fillColumns(level + 1, level + 1);
        for (; level > band; --level)
            fillColumns(level, level - 1);
        int end = y + 1;
        while (end < H && down[size_t(end)] == band)
            ++end;
        FillRows(context.painter, row, 0, y, end);
        y = end;
    }
    return true;
}

} // namespace

void RenderConcentricBoxes(CRenderContext& context) {
    if (context.client.isEmpty())
        return;
    const CBoxPattern pattern{context.parameter.steps, Arrangement(context.parameter.variant)};
    const int steps = pattern.steps;
    const double W = context.W();
    const double H = context.H();
    const double sx = W / (steps + 1);
    const double sy = H / (steps + 1);

    std::vector<CBoxNest> nests;
    if (pattern.arrangement != Arrangement::Dual) {
        nests.push_back(MakeNest(steps, pattern.arrangement == Arrangement::WhiteOutside, [&](int i) {
            const double dx = i * sx, dy = i * sy;
            return CQuillon::PixelRect(dx * 0.5, dy * 0.5, W - dx, H - dy);
        }));
    } else {
        // Each half shrinks horizontally at half the rate, so both reach their centre in the same steps.
        const int half = context.W() / 2;
        nests.push_back(MakeNest(steps, false, [&](int i) {
            const double dx = i * sx, dy = i * sy;
            return CQuillon::PixelRect(dx * 0.25, dy * 0.5, half - dx * 0.5, H - dy);
        }));
        nests.push_back(MakeNest(steps, true, [&](int i) {
            const double dx = i * sx, dy = i * sy;
            // With an odd width the halves cannot be equal: the right half's outermost box also takes the
            // last column, which would otherwise keep whatever the window showed before.
            const double width = i == 0 ? context.W() - half : half - dx * 0.5;
            return CQuillon::PixelRect(half + dx * 0.25, dy * 0.5, width, H - dy);
        }));
    }
    if (FillBands(context, nests))
        return;
    for (const CBoxNest& nest : nests)
        FillRings(context, nest);
}

} // namespace vistrel
