#include "display/hunt_overlay.h"

#include "defects/pixel_hunt.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRegion>

#include <algorithm>
#include <utility>

namespace vistrel {

namespace {

constexpr int kLoupeSide = (2 * kLoupeReach + 1) * kLoupeZoom;
constexpr int kLoupeGap = 24;
constexpr int kCrossGap = 4;   // pixels left clear on each side of the crosshair's pixel
constexpr int kMarkRadius = 7; // rings clear the marked pixel

// A line readable over any pattern: black and white dashes of four pixels.
void DrawDashedLine(QPainter& window, QPoint from, QPoint to) {
    QPen white(Qt::white, 1);
    window.setPen(white);
    window.drawLine(from, to);
    QPen black(Qt::black, 1);
    black.setDashPattern({4, 4});
    window.setPen(black);
    window.drawLine(from, to);
}

} // namespace

QRect LoupeBox(QPoint at, QRect screen, const QList<QRect>& panels) {
    const auto place = [&](bool left, bool above) {
        QRect box(at + QPoint(kLoupeGap, kLoupeGap), QSize(kLoupeSide, kLoupeSide));
        if (left || box.right() > screen.right())
            box.moveRight(at.x() - kLoupeGap);
        if (above || box.bottom() > screen.bottom())
            box.moveBottom(at.y() - kLoupeGap);
        // On a screen too short or narrow for either side, the loupe keeps to the screen; it still
        // stands beside the crosshair in the other direction.
        box.moveTop(std::max(box.top(), screen.top()));
        box.moveLeft(std::max(box.left(), screen.left()));
        return box;
    };
    // Below right where it fits, else in another corner of the crosshair clear of the panels and
    // within the screen.
    const QRect first = place(false, false);
    for (const auto& [left, above] :
         {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        const QRect box = place(left, above);
        const bool clear =
            std::none_of(panels.begin(), panels.end(), [&](const QRect& p) { return p.intersects(box); });
        if (clear && screen.contains(box))
            return box;
    }
    return first;
}

void DrawHunt(QPainter& window, const CPixelHunt& hunt, const QImage& surface, const QList<QRect>& panels) {
    window.save();
    if (!panels.isEmpty()) {
        QRegion open(surface.rect());
        for (const QRect& panel : panels)
            open -= panel;
        window.setClipRegion(open, Qt::IntersectClip);
    }
    window.setRenderHint(QPainter::Antialiasing, false);
    window.setBrush(Qt::NoBrush);
    const QRect screen = surface.rect();
    const QPoint at = hunt.Crosshair();
    for (const CDefectMark& mark : hunt.Marks()) {
        const QRect ring(mark.at - QPoint(kMarkRadius, kMarkRadius),
                         QSize(2 * kMarkRadius + 1, 2 * kMarkRadius + 1));
        window.setPen(QPen(Qt::black, 1));
        window.drawEllipse(ring.adjusted(-1, -1, 1, 1));
        window.setPen(QPen(QColor(255, 64, 64), 1));
        window.drawEllipse(ring);
    }
    // The crosshair stops short of its pixel on every side.
    if (at.x() - kCrossGap > 0)
        DrawDashedLine(window, QPoint(0, at.y()), QPoint(at.x() - kCrossGap, at.y()));
    if (at.x() + kCrossGap < screen.right())
        DrawDashedLine(window, QPoint(at.x() + kCrossGap, at.y()), QPoint(screen.right(), at.y()));
    if (at.y() - kCrossGap > 0)
        DrawDashedLine(window, QPoint(at.x(), 0), QPoint(at.x(), at.y() - kCrossGap));
    if (at.y() + kCrossGap < screen.bottom())
        DrawDashedLine(window, QPoint(at.x(), at.y() + kCrossGap), QPoint(at.x(), screen.bottom()));
    // The loupe: each pattern pixel as an 8x8 block, what lies off the pattern dark gray.
    const QRect seen(at - QPoint(kLoupeReach, kLoupeReach), QSize(2 * kLoupeReach + 1, 2 * kLoupeReach + 1));
    QImage part(seen.size(), QImage::Format_RGB32);
    part.fill(QColor(32, 32, 32));
    {
        QPainter copy(&part);
        copy.drawImage(QPoint(0, 0), surface, seen);
    }
    const QRect box = LoupeBox(at, screen, panels);
    window.drawImage(box, part.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    window.setPen(QPen(Qt::white, 1));
    window.drawRect(box.adjusted(-1, -1, 0, 0));
    window.setPen(QPen(Qt::black, 1));
    window.drawRect(box.adjusted(-2, -2, 1, 1));
    // The crosshair's own pixel, outlined in both colours inside the loupe.
    const QRect centre(box.topLeft() + QPoint(kLoupeReach * kLoupeZoom, kLoupeReach * kLoupeZoom),
                       QSize(kLoupeZoom, kLoupeZoom));
    window.setPen(QPen(Qt::black, 1));
    window.drawRect(centre.adjusted(-1, -1, 0, 0));
    window.setPen(QPen(Qt::white, 1));
    window.drawRect(centre.adjusted(-2, -2, 1, 1));
    window.restore();
}

} // namespace vistrel
