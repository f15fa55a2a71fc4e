// Overscan ruler: a display that overscans or scales crops the picture's edges. Each edge carries a
// ladder of ticks counted from it, so the first tick still seen says how many pixels the edge lost, and
// the one-pixel checker in the middle shows whether pixels map 1:1.
#include "patterns/overscan_ruler.h"

#include "drawing/quillon.h"
#include "patterns/text_face.h"

#include <QPainter>

#include <algorithm>

namespace vistrel {

namespace {

constexpr int kRulerNumberPixels = 11;
constexpr int kRulerNumberLine = 14; // a numbered tick is this much longer than the next one inward
constexpr QRgb kRulerTickColor = kOpaqueWhite;
constexpr QRgb kRulerNumberColor = 0xFFBFBFBF;

enum class RulerEdge { Left, Right, Top, Bottom };

// Draws the ladder of `edge`: ticks at each distance, starting at the edge's middle and running along it.
void DrawRulerLadder(CRenderContext& context, RulerEdge edge) {
    QPainter& dc = context.painter;
    CQuillon& q = context.quillon;
    const int w = context.client.width();
    const int h = context.client.height();
    const bool across = edge == RulerEdge::Left || edge == RulerEdge::Right; // distances run across x
    const int start = (across ? h : w) / 2;
    for (int d = 1; d <= kRulerReach; ++d) {
        const int length = RulerTickLength(d);
        if (length == 0)
            continue;
        const int at = edge == RulerEdge::Left    ? d
                       : edge == RulerEdge::Right ? w - 1 - d
                       : edge == RulerEdge::Top   ? d
                                                  : h - 1 - d;
        if (across)
            q.FillRectangle(dc, at, start, 1, std::min(length, h - 1 - start), kRulerTickColor);
        else
            q.FillRectangle(dc, start, at, std::min(length, w - 1 - start), 1, kRulerTickColor);
        if (d % kRulerStep != 0)
            continue;
        // The number just past the tick's end, on the side away from the edge.
        const QString text = QString::number(d);
        const int textWidth = kRulerNumberPixels * 2;
        const int along = start + length - kRulerNumberPixels / 2;
        QRect box;
        switch (edge) {
        case RulerEdge::Left:
            box = QRect(at + 2, along, textWidth, kRulerNumberPixels + 2);
            break;
        case RulerEdge::Right:
            box = QRect(at - 1 - textWidth, along, textWidth, kRulerNumberPixels + 2);
            break;
        case RulerEdge::Top:
            box = QRect(start + length + 2, at + 1, textWidth, kRulerNumberPixels + 2);
            break;
        case RulerEdge::Bottom:
            box = QRect(start + length + 2, at - kRulerNumberPixels - 2, textWidth, kRulerNumberPixels + 2);
            break;
        }
        if (QRect(0, 0, w, h).contains(box))
            q.DrawString(dc, box.left(), box.top(), box.width(), box.height(), text, CTextFace::kFamily,
                         kRulerNumberPixels * 72.0 / 96.0, FontStyleRegular, kRulerNumberColor,
                         edge == RulerEdge::Right ? StringAlignmentFar : StringAlignmentNear,
                         StringAlignmentCenter, TextRenderingHintSystemDefault);
    }
}

} // namespace

int RulerTickLength(int distance) {
    if (distance <= 0 || distance > kRulerReach)
        return 0;
    // Numbered ticks shorten inward, so each number stands past the ends of the ticks beyond it.
    if (distance % kRulerStep == 0)
        return 3 * kRulerFineTicks + 12 +
               (kRulerReach / kRulerStep + 1 - distance / kRulerStep) * kRulerNumberLine;
    // A staircase: each pixel inward one step longer, so the steps can be counted.
    return distance <= kRulerFineTicks ? 3 + 3 * distance : 0;
}

QRect RulerCheckerRect(QSize size) {
    const int side = std::min(size.width(), size.height()) / 4;
    // On even coordinates, so its top-left pixel is white by the checker anchored to the origin.
    const int x = ((size.width() - side) / 2) & ~1;
    const int y = ((size.height() - side) / 2) & ~1;
    return QRect(x, y, side, side);
}

void RenderOverscanRuler(CRenderContext& context) {
    QPainter& dc = context.painter;
    CQuillon& q = context.quillon;
    const int w = context.client.width();
    const int h = context.client.height();
    if (w <= 0 || h <= 0)
        return;
    q.FillRectangle(dc, 0, 0, w, h, kOpaqueBlack);
    // The edge lines.
    q.FillRectangle(dc, 0, 0, w, 1, kRulerTickColor);
    q.FillRectangle(dc, 0, h - 1, w, 1, kRulerTickColor);
    q.FillRectangle(dc, 0, 0, 1, h, kRulerTickColor);
    q.FillRectangle(dc, w - 1, 0, 1, h, kRulerTickColor);
    if (w < 4 * kRulerReach || h < 4 * kRulerReach)
        return; // a thumbnail shows the frame only
    for (const RulerEdge edge : {RulerEdge::Left, RulerEdge::Right, RulerEdge::Top, RulerEdge::Bottom})
        DrawRulerLadder(context, edge);

    const QRect checker = RulerCheckerRect(QSize(w, h));
    if (checker.isEmpty())
        return;
    QImage block(checker.size(), QImage::Format_RGB32);
    for (int y = 0; y < block.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(block.scanLine(y));
        for (int x = 0; x < block.width(); ++x)
            line[x] = (x + y) % 2 == 0 ? kOpaqueWhite : kOpaqueBlack;
    }
    dc.drawImage(checker.topLeft(), block);
    // Two short lines under the checker, clear of the ladders on either side.
    const int textHeight = 18;
    const int clear = 3 * kRulerReach / 2 + 2 * kRulerNumberPixels;
    const QString lines[] = {
        QStringLiteral("The first number seen at each edge is how many pixels it loses."),
        QStringLiteral("The checker stays an even gray at 1:1 mapping.")};
    for (int i = 0; i < 2; ++i) {
        const QRect note(clear, checker.bottom() + 1 + textHeight / 2 + i * textHeight, w - 2 * clear,
                         textHeight);
        if (note.bottom() < h - 3 - kRulerReach)
            q.DrawString(dc, note.left(), note.top(), note.width(), note.height(), lines[i],
                         CTextFace::kFamily, 13 * 72.0 / 96.0, FontStyleRegular, kRulerNumberColor,
                         StringAlignmentCenter, StringAlignmentCenter, TextRenderingHintSystemDefault);
    }
}

} // namespace vistrel
