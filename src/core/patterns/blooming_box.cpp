// A small bright box on black: on a local-dimming panel the zones around it light up as a halo, which the
// user follows by moving the box across zone borders.
#include "patterns/blooming_box.h"

#include "drawing/quillon.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vistrel {

int BloomingBoxSide(QSize size) {
    const double area = double(size.width()) * size.height() / 100.0;
    return std::clamp(int(std::lround(std::sqrt(area))), 1,
                      std::max(1, std::min(size.width(), size.height())));
}

QRect BloomingBoxRect(QSize size, int x, int y) {
    if (size.isEmpty())
        return QRect();
    const int side = BloomingBoxSide(size);
    const int left = int(std::lround((size.width() - side) * std::clamp(x, 0, 100) / 100.0));
    const int top = int(std::lround((size.height() - side) * std::clamp(y, 0, 100) / 100.0));
    return QRect(left, top, side, side);
}

void RenderBloomingBox(CRenderContext& context) {
    QPainter& dc = context.painter;
    CQuillon& q = context.quillon;
    const QSize size = context.client.size();
    if (size.isEmpty())
        return;
    q.FillRectangle(dc, 0, 0, size.width(), size.height(), kOpaqueBlack);
    const QRect box = BloomingBoxRect(size, context.content.boxX, context.content.boxY);
    q.FillRectangle(dc, box.left(), box.top(), box.width(), box.height(), kOpaqueWhite);
}

} // namespace vistrel
