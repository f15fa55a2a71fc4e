// Background fills that leave out what is painted over them anyway: a full-screen pattern then writes
// each pixel once, which is what keeps it near the speed of a single fill.
#include "patterns/renderers.h"

#include "drawing/quillon.h"

#include <QPainter>
#include <QRegion>

void FillAround(CRenderContext& context, const QRect& area, const std::vector<QRect>& holes, QRgb colour) {
    QRegion region(area);
    for (const QRect& hole : holes)
        region -= hole;
    for (const QRect& r : region)
        context.quillon.FillRectangle(context.painter, r.x(), r.y(), r.width(), r.height(), colour);
}
