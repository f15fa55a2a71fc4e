// Solid fills for full-screen patterns: backgrounds that leave out what is painted over them anyway,
// and lists of solid rectangles painted in memory order. Each pixel is then written once, row after
// row, which keeps a pattern near the speed of a single fill.
#include "patterns/renderers.h"

#include "drawing/quillon.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <set>

namespace {

// Rows copied at a time: a block of a full-width 4K surface this high stays in the processor's cache.
constexpr int kBlockRows = 16;

// Paints rows [top, end) of the client, which the fills cover completely and alike on every row, as
// one composed row copied down in blocks.
void CopyRowDown(CRenderContext& context, const std::vector<CSolidFill>& fills, int top, int end) {
    const QRect& client = context.client;
    QImage block(client.width(), std::min(end - top, kBlockRows), QImage::Format_RGB32);
    if (block.isNull())
        return;
    for (int row = 0; row < block.height(); ++row) {
        auto* pixels = reinterpret_cast<QRgb*>(block.scanLine(row));
        for (const CSolidFill& fill : fills) {
            if (fill.rect.top() <= top && fill.rect.bottom() >= top)
                std::fill(pixels + (fill.rect.left() - client.left()),
                          pixels + (fill.rect.right() + 1 - client.left()), fill.colour | 0xFF000000u);
        }
    }
    for (int y = top; y < end; y += block.height())
        context.painter.drawImage(QPoint(client.left(), y), block,
                                  QRect(0, 0, block.width(), std::min(block.height(), end - y)));
}

} // namespace

std::vector<CSolidFill> Around(const QRect& area, const std::vector<QRect>& holes, QRgb colour) {
    QRegion region(area);
    for (const QRect& hole : holes)
        region -= hole;
    std::vector<CSolidFill> fills;
    for (const QRect& r : region)
        fills.push_back({r, colour});
    return fills;
}

void FillSolids(CRenderContext& context, const std::vector<CSolidFill>& fills) {
    std::vector<CSolidFill> visible;
    std::set<int> edges; // rows where some fill starts or ends
    for (const CSolidFill& fill : fills) {
        const QRect r = fill.rect & context.client;
        if (r.isEmpty())
            continue;
        visible.push_back({r, fill.colour});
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
                                              part.height(), fill.colour);
        }
    }
}
