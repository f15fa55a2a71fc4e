// Slide interludes: the pattern numbers between the groups each show the next of ten built-in slides.
#include "patterns/renderers.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <array>
#include <cstring>
#include <vector>

namespace {

// Resource number of the slide that counter value 1..10 selects.
constexpr std::array<int, 10> kSlideBitmaps{168, 169, 170, 171, 172, 173, 174, 175, 176, 167};

// Stretches `source` over the whole of `target` with a plain nearest-pixel copy; rows that repeat are
// copied whole, which keeps a full-screen stretch close to the cost of one fill.
void StretchCopy(const QImage& source, QImage& target) {
    const int sw = source.width(), sh = source.height();
    const int dw = target.width(), dh = target.height();
    std::vector<int> columns(dw);
    for (int x = 0; x < dw; ++x)
        columns[x] = int((qint64(2 * x + 1) * sw) / (2 * qint64(dw)));
    int previous = -1;
    for (int y = 0; y < dh; ++y) {
        const int sy = int((qint64(2 * y + 1) * sh) / (2 * qint64(dh)));
        auto* row = reinterpret_cast<QRgb*>(target.scanLine(y));
        if (sy == previous) {
            std::memcpy(row, target.constScanLine(y - 1), size_t(dw) * sizeof(QRgb));
            continue;
        }
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        for (int x = 0; x < dw; ++x)
            row[x] = from[columns[x]];
        previous = sy;
    }
}

} // namespace

QImage SlidePicture(int counter) {
    static QHash<int, QImage> cache;
    const int bitmap = kSlideBitmaps[(qBound(1, counter, 10)) - 1];
    auto it = cache.find(bitmap);
    if (it == cache.end()) {
        const QImage loaded(QString(":/slides/%1.png").arg(bitmap));
        it = cache.insert(bitmap, loaded.isNull() ? loaded : loaded.convertToFormat(QImage::Format_RGB32));
    }
    return *it;
}

void RenderSlideInterlude(CRenderContext& context) {
    const QImage slide = SlidePicture(context.slideCounter);
    if (slide.isNull())
        context.painter.fillRect(context.client, Qt::black);
    else if (context.surface.format() == QImage::Format_RGB32 && context.client == context.surface.rect())
        StretchCopy(slide, context.surface);
    else
        context.painter.drawImage(context.client, slide);
    context.slideCounter = context.slideCounter >= 10 ? 1 : context.slideCounter + 1;
}
