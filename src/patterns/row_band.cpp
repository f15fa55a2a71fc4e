// Bands of identical rows: patterns whose rows repeat are drawn once into a band and copied down the
// screen in full-width runs, which writes a large screen far faster than many short fills.
#include "patterns/renderers.h"

#include <QPainter>

#include <algorithm>

QImage MakeRowBand(int width, int rows) {
    if (width <= 0 || rows <= 0)
        return {};
    return QImage(width, rows, QImage::Format_RGB32);
}

void StampRowBand(QPainter& target, const QImage& band, int top, int bottom) {
    if (band.isNull() || target.device() == nullptr)
        return;
    top = std::max(top, 0);
    bottom = std::min(bottom, target.device()->height());
    if (bottom <= top)
        return;
    target.save();
    target.setCompositionMode(QPainter::CompositionMode_Source);
    for (int y = top; y < bottom; y += band.height())
        target.drawImage(QPoint(0, y), band, QRect(0, 0, band.width(), std::min(band.height(), bottom - y)));
    target.restore();
}
