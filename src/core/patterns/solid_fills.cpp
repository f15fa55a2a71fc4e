// Solid fills for full-screen patterns: backgrounds that leave out what is painted over them anyway,
// and lists of solid rectangles painted in memory order. Each pixel is then written once, row after
// row, which keeps a pattern near the speed of a single fill.
#include "patterns/solid_fills.h"

#include "patterns/render_context.h"

#include "drawing/pixel_primitives.h"
#include "drawing/quillon.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <set>

namespace vistrel {

namespace {

// Paints rows [top, end) of the client, which the fills cover completely and alike on every row, as
// one composed row copied down.
void CopyRowDown(CRenderContext& context, const std::vector<CSolidFill>& fills, int top, int end) {
    const QRect& client = context.client;
    QImage row(client.width(), 1, QImage::Format_RGB32);
    if (row.isNull())
        return;
    auto* pixels = reinterpret_cast<QRgb*>(row.scanLine(0));
    for (const CSolidFill& fill : fills) {
        if (fill.rect.top() <= top && fill.rect.bottom() >= top)
            std::fill(pixels + (fill.rect.left() - client.left()),
                      pixels + (fill.rect.right() + 1 - client.left()), fill.color | 0xFF000000u);
    }
    FillRows(context.painter, row, client.left(), top, end);
}

} // namespace

std::vector<CSolidFill> Around(const QRect& area, const std::vector<QRect>& holes, QRgb color) {
    QRegion region(area);
    for (const QRect& hole : holes)
        region -= hole;
    std::vector<CSolidFill> fills;
    for (const QRect& r : region)
        fills.push_back({r, color});
    return fills;
}

void FillSolids(CRenderContext& context, const std::vector<CSolidFill>& fills) {
    std::vector<CSolidFill> visible;
    std::set<int> edges; // rows where some fill starts or ends
    for (const CSolidFill& fill : fills) {
        const QRect r = fill.rect & context.client;
        if (r.isEmpty())
            continue;
        visible.push_back({r, fill.color});
        edges.insert(r.top());
        edges.insert(r.bottom() + 1);
    }
    if (edges.empty())
        return;
    // Between two edges every row meets the same fills: when they cover the whole width, the rows are
    // copies of one; otherwise each fill is painted on its own.
    for (auto edge = edges.begin(), next = std::next(edge); next != edges.end(); edge = next++) {
        const int top = *edge, end = *next;
        std::int64_t covered = 0;
        for (const CSolidFill& fill : visible) {
            if (fill.rect.top() <= top && fill.rect.bottom() >= top)
                covered += fill.rect.width();
        }
        if (covered == context.client.width()) {
            CopyRowDown(context, visible, top, end);
            continue;
        }
        for (const CSolidFill& fill : visible) {
            const QRect part = fill.rect & QRect(fill.rect.left(), top, fill.rect.width(), end - top);
            if (!part.isEmpty())
                context.quillon.FillRectangle(context.painter, part.x(), part.y(), part.width(),
                                              part.height(), fill.color);
        }
    }
}

} // namespace vistrel
