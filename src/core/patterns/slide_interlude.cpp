// Slide interludes: the pattern numbers between the groups each show the next of ten built-in slides.
#include "patterns/slide_interlude.h"

#include "patterns/render_context.h"

#include "drawing/pixel_primitives.h"
#include "resources/built_in_pictures.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace vistrel {

namespace {

constexpr int kSlideCount = int(CBuiltInPictures::kSlides.size());

// Stretches `source` over the whole of `target` with a plain nearest-pixel copy. Each run of equal
// source pixels becomes one fill of the columns that show it, and a row that shows the same source
// pixels as the row above is a copy of it, which keeps a full-screen stretch of a mostly plain slide
// close to the cost of one fill.
void StretchCopy(const QImage& source, QImage& target) {
    const int sw = source.width(), sh = source.height();
    const int dw = target.width(), dh = target.height();
    // The first target column that shows source column sx or one right of it; the nearest source column
    // of target column x is ((2x + 1) * sw) / (2 * dw), which never falls as x grows.
    std::vector<int> firstColumn(size_t(sw) + 1, dw);
    for (int x = dw - 1; x >= 0; --x)
        firstColumn[size_t((qint64(2 * x + 1) * sw) / (2 * qint64(dw)))] = x;
    for (int sx = sw - 1; sx >= 0; --sx)
        firstColumn[size_t(sx)] = std::min(firstColumn[size_t(sx)], firstColumn[size_t(sx) + 1]);
    const auto sourceRow = [&](int y) { return int((qint64(2 * y + 1) * sh) / (2 * qint64(dh))); };
    for (int y = 0; y < dh;) {
        const int sy = sourceRow(y);
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        auto* row = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int run = 0; run < sw;) {
            int end = run + 1;
            while (end < sw && from[end] == from[run])
                ++end;
            std::fill(row + firstColumn[size_t(run)], row + firstColumn[size_t(end)], from[run]);
            run = end;
        }
        // The rows below that show the same source pixels are copies of this one.
        int next = y + 1;
        for (int same = sy; next < dh; ++next) {
            const int sn = sourceRow(next);
            if (sn != same && std::memcmp(source.constScanLine(sn), from, size_t(sw) * sizeof(QRgb)) != 0)
                break;
            same = sn;
        }
        FillRowsFrom(target, y, y + 1, next);
        y = next;
    }
}

} // namespace

QImage SlidePicture(int counter) {
    static QHash<int, QImage> cache;
    const int bitmap = CBuiltInPictures::kSlides[size_t(qBound(1, counter, kSlideCount) - 1)];
    auto it = cache.find(bitmap);
    if (it == cache.end()) {
        const QImage loaded(CBuiltInPictures::Resource(CBuiltInPictures::kSlideFolder, bitmap));
        it = cache.insert(bitmap, loaded.isNull() ? loaded : loaded.convertToFormat(QImage::Format_RGB32));
    }
    return *it;
}

void RenderSlideInterlude(CRenderContext& context) {
    const QImage slide = SlidePicture(context.content.slide);
    if (slide.isNull())
        context.painter.fillRect(context.client, Qt::black);
    else if (context.surface.format() == QImage::Format_RGB32 && context.client == context.surface.rect())
        StretchCopy(slide, context.surface);
    else
        context.painter.drawImage(context.client, slide);
}

int NextSlide(int counter) {
    return counter >= kSlideCount ? 1 : counter + 1;
}

} // namespace vistrel
