// Slide interludes: the pattern numbers between the groups each show the next of ten built-in slides.
#include "patterns/renderers.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <array>

namespace {

// Resource number of the slide that counter value 1..10 selects.
constexpr std::array<int, 10> kSlideBitmaps{168, 169, 170, 171, 172, 173, 174, 175, 176, 167};

} // namespace

QImage SlidePicture(int counter) {
    static QHash<int, QImage> cache;
    const int bitmap = kSlideBitmaps[(qBound(1, counter, 10)) - 1];
    auto it = cache.find(bitmap);
    if (it == cache.end())
        it = cache.insert(bitmap, QImage(QString(":/slides/%1.png").arg(bitmap)));
    return *it;
}

void RenderSlideInterlude(CRenderContext& context) {
    const QImage slide = SlidePicture(context.slideCounter);
    if (slide.isNull())
        context.painter.fillRect(context.client, Qt::black);
    else // a plain copy, stretched without smoothing
        context.painter.drawImage(context.client, slide);
    context.slideCounter = context.slideCounter >= 10 ? 1 : context.slideCounter + 1;
}
