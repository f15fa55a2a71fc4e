#include "drawing/pixel_primitives.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vistrel {

namespace {

constexpr double kLimit = 1 << 30;

double Clamp(double v) {
    return std::isnan(v) ? 0.0 : std::clamp(v, -kLimit, kLimit);
}

// The image under the painter when `area` may be written straight into its memory: no transform, not
// even a device pixel ratio, and nothing of `area` clipped away or off the image.
QImage* ImageUnder(QPainter& dc, const QRect& area) {
    QPaintDevice* device = dc.device();
    if (device == nullptr || device->devType() != QInternal::Image || !dc.deviceTransform().isIdentity())
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    if (!image->rect().contains(area) || (dc.hasClipping() && !(QRegion(area) - dc.clipRegion()).isEmpty()))
        return nullptr;
    return image;
}

// Whether an opaque fill through the painter would store the colour's bytes unchanged.
bool FillsReplacePixels(const QPainter& dc, const QImage& image) {
    const QImage::Format format = image.format();
    return (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
            format == QImage::Format_ARGB32_Premultiplied) &&
           dc.opacity() >= 1.0 &&
           (dc.compositionMode() == QPainter::CompositionMode_SourceOver ||
            dc.compositionMode() == QPainter::CompositionMode_Source);
}

// The runs of one shape, filled together: one painter call per run would cost more than the drawing.
class CSpanFill {
public:
    // `rows` is how many rows the shape may cover; a convex shape has one run on each.
    CSpanFill(const QRect& clip, int rows) : m_clip(clip) { m_spans.reserve(size_t(std::max(rows, 0))); }

    // Adds the pixels of row y whose centres lie in [x0, x1).
    void Add(int y, double x0, double x1) {
        if (y < m_clip.top() || y > m_clip.bottom())
            return;
        const CPixelSpan span =
            PixelSpan(std::max(x0, double(m_clip.left())), std::min(x1, double(m_clip.right()) + 1));
        if (span.end > span.first) {
            m_spans.emplace_back(span.first, y, span.end - span.first, 1);
            m_bounds |= m_spans.back();
        }
    }

    void Fill(QPainter& dc, QRgb color) {
        if (m_spans.empty())
            return;
        const QRgb opaque = color | 0xFF000000u;
        dc.setPen(Qt::NoPen);
        dc.setBrush(QColor::fromRgb(opaque));
        // The painter's path costs more per run than a short run's pixels.
        QImage* image = ImageUnder(dc, m_bounds);
        if (image && FillsReplacePixels(dc, *image)) {
            for (const QRect& span : m_spans)
                std::fill_n(reinterpret_cast<QRgb*>(image->scanLine(span.y())) + span.x(), span.width(),
                            opaque);
            return;
        }
        dc.drawRects(m_spans.data(), int(m_spans.size()));
    }

private:
    QRect m_clip;
    QRect m_bounds;
    std::vector<QRect> m_spans;
};

} // namespace

int FloorToPixel(double v) {
    return static_cast<int>(std::floor(Clamp(v)));
}

int TruncateToPixel(double v) {
    return static_cast<int>(std::trunc(Clamp(v)));
}

CPixelSpan PixelSpan(double a, double b) {
    if (!(b > a)) // also rejects NaN
        return {0, 0};
    // Clamp before converting: a huge double would otherwise overflow int.
    const double first = std::ceil(std::clamp(a - 0.5, -kLimit, kLimit));
    const double end = std::ceil(std::clamp(b - 0.5, -kLimit, kLimit));
    return {static_cast<int>(first), static_cast<int>(end)};
}

QImage MakeRowBand(int width, int rows) {
    if (width <= 0 || rows <= 0)
        return {};
    return QImage(width, rows, QImage::Format_RGB32);
}

void FillRows(QPainter& dc, const QImage& band, int left, int top, int end) {
    QPaintDevice* device = dc.device();
    if (band.isNull() || device == nullptr || end <= top)
        return;
    // Through a transform the painter alone knows which of the rows land on the surface.
    const bool identity = dc.deviceTransform().isIdentity();
    QRect rows(left, top, band.width(), end - top);
    if (identity) {
        rows &= QRect(0, 0, device->width(), device->height());
        // A rectangular clip only narrows the copy.
        if (dc.hasClipping()) {
            const QRegion clip = dc.clipRegion();
            if (clip.rectCount() == 1)
                rows &= clip.boundingRect();
        }
    }
    if (rows.isEmpty())
        return;
    const int from = rows.left() - left; // first band column copied
    QImage* image = ImageUnder(dc, rows);
    if (image && image->format() == band.format() && image->depth() == 32) {
        // The painter's blend path costs several times as much for the same pixels.
        const size_t bytes = size_t(rows.width()) * 4;
        for (int y = rows.top(); y <= rows.bottom(); ++y) {
            const uchar* source = band.constScanLine((y - rows.top()) % band.height()) + size_t(from) * 4;
            std::memcpy(image->scanLine(y) + size_t(rows.left()) * 4, source, bytes);
        }
        return;
    }
    dc.save();
    dc.setCompositionMode(QPainter::CompositionMode_Source);
    for (int y = rows.top(); y <= rows.bottom(); y += band.height())
        dc.drawImage(QPoint(rows.left(), y), band,
                     QRect(from, 0, rows.width(), std::min(band.height(), rows.bottom() + 1 - y)));
    dc.restore();
}

void FillRowsFrom(QImage& image, int source, int first, int end) {
    if (source < 0 || source >= image.height())
        return;
    first = std::max(first, 0);
    end = std::min(end, image.height());
    const size_t bytes = size_t(image.bytesPerLine());
    for (int y = first; y < end; ++y) {
        if (y != source)
            std::memcpy(image.scanLine(y), image.constScanLine(source), bytes);
    }
}

void FillColumns(QPainter& dc, const std::vector<CColorColumn>& columns) {
    QRect all;
    for (const CColorColumn& column : columns)
        all |= column.area;
    if (all.isEmpty())
        return;
    QImage* image = ImageUnder(dc, all);
    if (image && FillsReplacePixels(dc, *image)) {
        for (int y = all.top(); y <= all.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image->scanLine(y));
            for (const CColorColumn& column : columns) {
                const QRect& area = column.area;
                if (y >= area.top() && y <= area.bottom())
                    std::fill_n(row + area.left(), area.width(),
                                column.line[size_t(y - area.top())] | 0xFF000000u);
            }
        }
        return;
    }
    // Rows of one colour in a row go in one solid fill.
    for (const CColorColumn& column : columns) {
        const std::vector<QRgb>& line = column.line;
        std::size_t run = 0;
        for (std::size_t k = 1; k <= line.size(); ++k) {
            if (k < line.size() && line[k] == line[run])
                continue;
            dc.fillRect(
                QRect(column.area.left(), column.area.top() + int(run), column.area.width(), int(k - run)),
                QColor::fromRgb(line[run]));
            run = k;
        }
    }
}

void FillPixelPolygon(QPainter& dc, const QPolygon& corners, QRgb color, const QRect& clip) {
    if (corners.size() < 3)
        return;
    const QRect bounds = corners.boundingRect();
    // Row y is sampled at y + 0.5, which never meets a whole-pixel corner.
    const int first = std::max(bounds.top(), clip.top());
    const int last = std::min(bounds.bottom(), clip.bottom() + 1);
    CSpanFill spans(clip, last - first);
    std::vector<double> crossings;
    for (int y = first; y < last; ++y) {
        const double py = y + 0.5;
        crossings.clear();
        for (int i = 0; i < corners.size(); ++i) {
            const QPoint a = corners[i];
            const QPoint b = corners[(i + 1) % corners.size()];
            if ((a.y() < py) != (b.y() < py))
                crossings.push_back(a.x() + (py - a.y()) * (b.x() - a.x()) / double(b.y() - a.y()));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            spans.Add(y, crossings[i], crossings[i + 1]);
    }
    spans.Fill(dc, color);
}

void FillPixelEllipse(QPainter& dc, int x1, int y1, int x2, int y2, EllipseChord chord, QRgb color,
                      const QRect& clip) {
    const int l = std::min(x1, x2), r = std::max(x1, x2);
    const int t = std::min(y1, y2), b = std::max(y1, y2);
    if (r <= l || b <= t)
        return;
    const double cx = (l + r) / 2.0;
    const double cy = (t + b) / 2.0;
    const double rx = (r - l) / 2.0;
    const double ry = (b - t) / 2.0;
    const int first = std::max(t, clip.top());
    const int last = std::min(b, clip.bottom() + 1);
    CSpanFill spans(clip, last - first);
    for (int y = first; y < last; ++y) {
        const double py = y + 0.5;
        const double v = (py - cy) / ry;
        const double u2 = 1.0 - v * v;
        if (u2 <= 0)
            continue;
        const double half = rx * std::sqrt(u2);
        double from = cx - half;
        double to = cx + half;
        const double diagonal = l + (r - l) * (py - t) / (b - t);
        if (chord == EllipseChord::UpperRight)
            from = std::max(from, diagonal);
        else if (chord == EllipseChord::LowerLeft)
            to = std::min(to, diagonal);
        spans.Add(y, from, to);
    }
    spans.Fill(dc, color);
}

} // namespace vistrel
