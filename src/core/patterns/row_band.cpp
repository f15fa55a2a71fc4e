// Bands of identical rows: patterns whose rows repeat are drawn once into a band and copied down the
// screen in full-width runs, which writes a large screen far faster than many short fills.
#include "patterns/renderers.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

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
    // Straight onto an image surface the rows are plain copies; the painter's blend path costs several
    // times as much for the same pixels.
    auto* image =
        target.device()->devType() == QInternal::Image ? static_cast<QImage*>(target.device()) : nullptr;
    const QRect rows(0, top, std::min(band.width(), target.device()->width()), bottom - top);
    if (image && image->format() == band.format() && target.transform().isIdentity() &&
        (!target.hasClipping() || target.clipRegion().contains(rows))) {
        const size_t bytes = size_t(rows.width()) * 4;
        for (int y = top; y < bottom; ++y)
            std::memcpy(image->scanLine(y), band.constScanLine((y - top) % band.height()), bytes);
        return;
    }
    target.save();
    target.setCompositionMode(QPainter::CompositionMode_Source);
    for (int y = top; y < bottom; y += band.height())
        target.drawImage(QPoint(0, y), band, QRect(0, 0, band.width(), std::min(band.height(), bottom - y)));
    target.restore();
}
