// Screen ratio: on black, a white frame of an aspect ratio with its diagonals, its
// inscribed ellipse and two side circles, and the ratio's name in red in the middle of the screen.
#include "patterns/screen_ratio.h"

#include "patterns/render_context.h"

#include "drawing/clipped_painter.h"
#include "drawing/quillon.h"
#include "patterns/text_face.h"

#include <QFont>
#include <QPainter>
#include <QPen>

namespace vistrel {

QRect FitAspectRect(const QRect& bounds, const QSize& ratio) {
    // Exact integer arithmetic: equal ratios never lose a pixel to rounding, and nothing divides by zero.
    const qint64 rw = ratio.width(), rh = ratio.height();
    const qint64 bw = bounds.width(), bh = bounds.height();
    if (rw <= 0 || rh <= 0 || bw <= 0 || bh <= 0)
        return bounds; // no ratio to keep, or no room to keep it in
    if (bw * rh < rw * bh) {
        // Narrower than the ratio: full width, centred vertically.
        const qint64 top = bounds.top() + (bh * rw - rh * bw) / rw / 2;
        return QRect(int(bounds.left()), int(top), int(bw), int(rh * bw / rw));
    }
    // Wider or equal: full height, centred horizontally.
    const qint64 left = bounds.left() + (bw * rh - rw * bh) / rh / 2;
    return QRect(int(left), int(bounds.top()), int(rw * bh / rh), int(bh));
}

void RenderScreenRatio(CRenderContext& context) {
    CClippedPainter frame(context.painter, context.client);
    const int W = context.W();
    const int H = context.H();
    context.quillon.FillRectangle(context.painter, 0, 0, W, H, 0xFF000000);

    const CPatternParameter& aspect = context.parameter;
    // An empty ratio is the client rectangle's own.
    const QSize wanted = aspect.size.width() > 0 ? aspect.size : context.client.size();
    const QRect f = FitAspectRect(context.client, wanted);
    const int left = f.left(), top = f.top(), right = f.left() + f.width(), bottom = f.top() + f.height();
    // Side circles fill the room a square frame would leave at either side.
    const int diameter = (W - H) / 2 - 1;

    QPainter& g = frame.Graphics();
    if (!g.isActive())
        return;
    g.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor(0xFF, 0xFF, 0xFF), 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(left, top, right - left, bottom - top));
    g.drawLine(QPointF(left, top), QPointF(right, bottom));
    g.drawLine(QPointF(left, bottom), QPointF(right, top));
    g.drawEllipse(QRectF(left, top, right - left, bottom - top));
    // A client no wider than high leaves no room beside the frame: no side circles then.
    if (diameter > 0) {
        const int cy = top + (bottom - top) / 2 - diameter / 2;
        g.drawEllipse(QRectF(left, cy, diameter, diameter));
        g.drawEllipse(QRectF(right - diameter, cy, diameter, diameter));
    }

    const QString label = QString::fromLatin1(aspect.label);
    if (!label.isEmpty()) {
        QFont font(CTextFace::kFamily);
        font.setPixelSize(16);
        font.setBold(true);
        CQuillon::MakeFontExact(font);
        g.setFont(font);
        g.setPen(QColor(0xFF, 0x00, 0x00));
        g.setRenderHint(QPainter::TextAntialiasing, true);
        // Centred on the screen, not on the frame.
        g.drawText(QRect(0, 0, W, H), Qt::AlignCenter | Qt::TextWordWrap, label);
    }
}

} // namespace vistrel
