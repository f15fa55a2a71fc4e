#include "drawing/quillon.h"

#include "drawing/pixel_primitives.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vistrel {

namespace {

// Pictures larger than this are refused rather than decoded.
constexpr qint64 kMaxPicturePixels = 100'000'000;
// Qt refuses to decode a picture that needs more memory than its limit; at four bytes a pixel, every
// picture the program accepts fits.
constexpr int kAllocationLimitMb = int(kMaxPicturePixels * 4 / (1024 * 1024)) + 1;
// Pictures up to this many pixels are decoded whole and scaled as they are drawn; larger ones are decoded
// at the size they are shown (JPEG and PNG read only what that size needs) and kept at that size.
constexpr qint64 kWholePicturePixels = qint64(1) << 25;
constexpr int kMaxCachedPictures = 8;

// The picture formats the user may choose: Qt's name for each and the file name endings it goes by.
struct CPictureFormat {
    const char* name;
    const char* title;
    const char* endings;
};
constexpr CPictureFormat kPictureFormats[] = {
    {"bmp", "BMP", "bmp"}, {"gif", "GIF", "gif"}, {"jpeg", "JPEG", "jpg jpeg"}, {"png", "PNG", "png"}};

bool IsPictureFormat(const QByteArray& format) {
    return std::any_of(std::begin(kPictureFormats), std::end(kPictureFormats),
                       [&](const CPictureFormat& f) { return format == f.name; });
}

// "BMP, GIF, JPEG or PNG".
QString FormatTitles() {
    QStringList titles;
    for (const CPictureFormat& format : kPictureFormats)
        titles << format.title;
    const QString last = titles.takeLast();
    return titles.join(", ") + " or " + last;
}

// Where DrawImage puts a picture of `size`: mode 1 fills the rectangle, mode 0 centres the picture on
// (x, y) at its own size, or scaled down to fit w x h.
QRect PictureTarget(const QSize& size, double x, double y, double w, double h, int mode) {
    if (mode == 1)
        return CQuillon::PixelRect(x, y, w, h);
    QSizeF shown = size;
    if (shown.width() > w || shown.height() > h)
        shown.scale(w, h, Qt::KeepAspectRatio);
    const QSize whole(qMax(1, qRound(shown.width())), qMax(1, qRound(shown.height())));
    return QRect(QPoint(FloorToPixel(x - whole.width() / 2.0), FloorToPixel(y - whole.height() / 2.0)),
                 whole);
}

QPainter::RenderHints SaveAliased(QPainter& dc) {
    const auto hints = dc.renderHints();
    dc.setRenderHint(QPainter::Antialiasing, false);
    return hints;
}

Qt::PenStyle ToPenStyle(DashStyle dash) {
    switch (dash) {
    case DashStyleDash:
        return Qt::DashLine;
    case DashStyleDot:
        return Qt::DotLine;
    case DashStyleDashDot:
        return Qt::DashDotLine;
    case DashStyleDashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// A thin pen covers the pixels under its path; a wide one is a filled band of its width.
QPen MakePen(double width, DashStyle dash, ARGB color) {
    QPen pen(QColor::fromRgba(color));
    pen.setStyle(ToPenStyle(dash));
    if (width > 1.0) {
        pen.setWidthF(width);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        pen.setWidth(1);
        pen.setCapStyle(Qt::SquareCap);
    }
    return pen;
}

Qt::Alignment ToAlignment(StringAlignment horizontal, StringAlignment vertical) {
    Qt::Alignment a;
    a |= horizontal == StringAlignmentCenter ? Qt::AlignHCenter
         : horizontal == StringAlignmentFar  ? Qt::AlignRight
                                             : Qt::AlignLeft;
    a |= vertical == StringAlignmentCenter ? Qt::AlignVCenter
         : vertical == StringAlignmentFar  ? Qt::AlignBottom
                                           : Qt::AlignTop;
    return a;
}

// The part of `area` that lies on the painted surface.
QRect VisiblePart(const QPainter& dc, const QRect& area) {
    const QPaintDevice* device = dc.device();
    return device ? area & QRect(0, 0, device->width(), device->height()) : QRect();
}

} // namespace

QRect CQuillon::PixelRect(double x, double y, double w, double h) {
    const CPixelSpan sx = PixelSpan(x, x + w);
    const CPixelSpan sy = PixelSpan(y, y + h);
    if (sx.end <= sx.first || sy.end <= sy.first)
        return {};
    return QRect(QPoint(sx.first, sy.first), QPoint(sx.end - 1, sy.end - 1));
}

CQuillon::CColumnBatch::CColumnBatch(CQuillon& quillon, QPainter& dc) : m_quillon(quillon), m_dc(dc) {
    Q_ASSERT(m_quillon.m_batchPainter == nullptr);
    m_quillon.m_batchPainter = &m_dc;
}

CQuillon::CColumnBatch::~CColumnBatch() {
    m_quillon.m_batchPainter = nullptr;
    FillColumns(m_dc, m_quillon.m_batchColumns);
    m_quillon.m_batchColumns.clear();
}

void CQuillon::FillAlong(QPainter& dc, const QRect& area, std::vector<QRgb> line, bool horizontal) {
    if (horizontal) {
        // One row copied down the area: plain image copies, which neither fill one narrow band at a time
        // nor hand the work to other threads as a texture fill would.
        const QImage row(reinterpret_cast<const uchar*>(line.data()), area.width(), 1, QImage::Format_RGB32);
        FillRows(dc, row, area.left(), area.top(), area.bottom() + 1);
    } else if (m_batchPainter == &dc) {
        m_batchColumns.push_back({area, std::move(line)});
    } else {
        FillColumns(dc, {{area, std::move(line)}});
    }
}

QRgb CQuillon::RampColor(GRADIATIONCOLOR ramp, int band, int steps) {
    const int rising = steps > 1 ? qRound(band * 255.0 / (steps - 1)) : 255;
    int v = rising;
    switch (ramp) {
    case GRAY_FALLING:
    case RED_FALLING:
    case GREEN_FALLING:
    case BLUE_FALLING:
    case CYAN_FALLING:
    case MAGENTA_FALLING:
    case YELLOW_FALLING:
        v = 255 - rising;
        break;
    default:
        break;
    }
    switch (ramp) {
    case RED_FALLING:
    case RED_RISING:
        return qRgb(v, 0, 0);
    case GREEN_FALLING:
    case GREEN_RISING:
        return qRgb(0, v, 0);
    case BLUE_FALLING:
    case BLUE_RISING:
        return qRgb(0, 0, v);
    case CYAN_FALLING:
    case CYAN_RISING:
        return qRgb(0, v, v);
    case MAGENTA_FALLING:
    case MAGENTA_RISING:
        return qRgb(v, 0, v);
    case YELLOW_FALLING:
    case YELLOW_RISING:
        return qRgb(v, v, 0);
    default:
        return qRgb(v, v, v);
    }
}

void CQuillon::FillRectangle(QPainter& dc, double x, double y, double w, double h, ARGB color) {
    const QRect r = PixelRect(x, y, w, h);
    if (!r.isEmpty())
        dc.fillRect(r, QColor::fromRgba(color));
}

void CQuillon::GradationBar(QPainter& dc, double x, double y, double w, double h, int steps,
                            GRADIATIONCOLOR ramp, GradationOrientation orientation) {
    if (steps <= 0)
        return;
    const bool horizontal = orientation == GradationOrientation::Horizontal;
    const CPixelSpan across = horizontal ? PixelSpan(y, y + h) : PixelSpan(x, x + w);
    if (across.end <= across.first)
        return;
    const double start = horizontal ? x : y;
    const double length = horizontal ? w : h;
    // Both edges of a band come from the same formula, so neighbouring bands neither gap nor overlap
    // and together cover one unbroken run of pixels.
    const auto bandSpan = [&](int i) {
        return PixelSpan(start + i * length / steps, start + (i + 1) * length / steps);
    };
    CPixelSpan whole{0, 0};
    for (int i = 0; i < steps; ++i) {
        const CPixelSpan along = bandSpan(i);
        if (along.end <= along.first)
            continue;
        whole = whole.end > whole.first
                    ? CPixelSpan{std::min(whole.first, along.first), std::max(whole.end, along.end)}
                    : along;
    }
    if (whole.end <= whole.first)
        return;
    const QRect visible = VisiblePart(
        dc, horizontal
                ? QRect(whole.first, across.first, whole.end - whole.first, across.end - across.first)
                : QRect(across.first, whole.first, across.end - across.first, whole.end - whole.first));
    if (visible.isEmpty())
        return;
    // Only the bands' pixels on the surface are worked out: a huge bar costs no more than the screen.
    const int first = horizontal ? visible.left() : visible.top();
    const int end = first + (horizontal ? visible.width() : visible.height());
    std::vector<QRgb> line(static_cast<std::size_t>(end - first));
    for (int i = 0; i < steps; ++i) {
        const CPixelSpan along = bandSpan(i);
        const int from = std::max(along.first, first), to = std::min(along.end, end);
        if (to > from)
            std::fill(line.begin() + (from - first), line.begin() + (to - first), RampColor(ramp, i, steps));
    }
    FillAlong(dc, visible, std::move(line), horizontal);
}

void CQuillon::LinearGradient(QPainter& dc, double x, double y, double w, double h, ARGB color1, ARGB color2,
                              int /*mode*/, LinearGradientMode gradientMode) {
    const QRect r = PixelRect(x, y, w, h);
    if (r.isEmpty())
        return;
    const bool horizontal = gradientMode == LinearGradientModeHorizontal;
    const int n = horizontal ? r.width() : r.height();
    const auto channel = [n](int a, int b, int i) {
        return n > 1 ? qRound(a + (b - a) * double(i) / (n - 1)) : a;
    };
    const QRect visible = VisiblePart(dc, r);
    if (visible.isEmpty())
        return;
    const int offset = horizontal ? visible.left() - r.left() : visible.top() - r.top();
    std::vector<QRgb> line(static_cast<std::size_t>(horizontal ? visible.width() : visible.height()));
    for (std::size_t k = 0; k < line.size(); ++k) {
        const int i = offset + int(k);
        line[k] = qRgb(channel(qRed(color1), qRed(color2), i), channel(qGreen(color1), qGreen(color2), i),
                       channel(qBlue(color1), qBlue(color2), i));
    }
    FillAlong(dc, visible, std::move(line), horizontal);
}

void CQuillon::MakeFontExact(QFont& font) {
    // Left to the desktop, hinting turns off on scaled desktops and sub-pixel colours follow the
    // monitor's settings; both would make a window's text differ from a render's.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoSubpixelAntialias));
}

void CQuillon::DrawString(QPainter& dc, double x, double y, double w, double h, const QString& text,
                          const QString& family, double size, FontStyle style, ARGB color,
                          StringAlignment alignment, StringAlignment lineAlignment, TextRenderingHint hint) {
    if (text.isEmpty() || !(w > 0) || !(h > 0) || !(size > 0) || dc.device() == nullptr)
        return;
    QFont font(family);
    // Sizes are points at 96 dpi whatever the surface's own resolution.
    font.setPointSizeF(PointsToPixels(size) * 72.0 / dc.device()->logicalDpiY());
    font.setBold(style & FontStyleBold);
    font.setItalic(style & FontStyleItalic);
    const bool aliased =
        hint == TextRenderingHintSingleBitPerPixel || hint == TextRenderingHintSingleBitPerPixelGridFit;
    font.setStyleStrategy(aliased ? QFont::NoAntialias : QFont::PreferAntialias);
    MakeFontExact(font);
    dc.save();
    dc.setFont(font);
    dc.setPen(QColor::fromRgba(color));
    dc.setRenderHint(QPainter::TextAntialiasing, !aliased);
    const QRectF layout(x, y, w, h);
    dc.setClipRect(layout, Qt::IntersectClip);
    dc.drawText(layout, ToAlignment(alignment, lineAlignment) | Qt::TextWordWrap, text);
    dc.restore();
}

void CQuillon::DrawLine(QPainter& dc, double x1, double y1, double x2, double y2, double width,
                        DashStyle dash, ARGB color) {
    const QPoint from(FloorToPixel(x1), FloorToPixel(y1)), to(FloorToPixel(x2), FloorToPixel(y2));
    if (width <= 1.0 && dash == DashStyleSolid && (from.x() == to.x() || from.y() == to.y())) {
        // A thin straight line covers the pixels from end to end: one fill, without the line rasterizer.
        const QRect covered(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                            QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
        dc.fillRect(covered, QColor::fromRgba(color));
        return;
    }
    const auto hints = SaveAliased(dc);
    const QPen old = dc.pen();
    dc.setPen(MakePen(width, dash, color));
    if (width > 1.0)
        dc.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    else // a thin line at coordinate c lands on pixel floor(c)
        dc.drawLine(from, to);
    dc.setPen(old);
    dc.setRenderHints(hints);
}

void CQuillon::DrawRectangle(QPainter& dc, double x, double y, double w, double h, double width,
                             DashStyle dash, ARGB color) {
    const auto hints = SaveAliased(dc);
    const QPen old = dc.pen();
    const QBrush oldBrush = dc.brush();
    dc.setPen(MakePen(width, dash, color));
    dc.setBrush(Qt::NoBrush);
    if (width > 1.0) {
        dc.drawRect(QRectF(x, y, w, h));
    } else {
        // Covers columns floor(x) and floor(x + w), rows floor(y) and floor(y + h).
        const int left = FloorToPixel(x), top = FloorToPixel(y);
        dc.drawRect(QRect(left, top, FloorToPixel(x + w) - left, FloorToPixel(y + h) - top));
    }
    dc.setBrush(oldBrush);
    dc.setPen(old);
    dc.setRenderHints(hints);
}

QString CPictureFailure::Message() const {
    return QString("the picture %1 cannot be drawn: %2").arg(QDir::toNativeSeparators(path), reason);
}

QString CQuillon::PictureNameFilter() {
    QStringList patterns;
    for (const CPictureFormat& format : kPictureFormats) {
        // Names are matched case by case on most file systems, so both spellings are listed.
        for (const QString& ending : QString(format.endings).split(' '))
            patterns << "*." + ending << "*." + ending.toUpper();
    }
    return QString("Pictures: %1 (%2);;All Files (*)").arg(FormatTitles(), patterns.join(' '));
}

QImage CQuillon::LoadPicture(const QString& path, const std::function<QSize(const QSize&)>& shownSize,
                             QString* failure) {
    const QFileInfo info(path);
    // Only regular files: a FIFO or a device would block or never end.
    if (!info.exists())
        *failure = "it does not exist";
    else if (info.isDir())
        *failure = "it is a folder";
    else if (!info.isFile())
        *failure = "it is not a regular file";
    else if (!info.isReadable())
        *failure = "it cannot be read";
    else if (info.size() <= 0)
        *failure = "it is empty";
    if (!failure->isEmpty())
        return {};
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    const auto cached = m_pictures.constFind(path);
    if (cached != m_pictures.cend() && cached->size == info.size() && cached->modified == modified) {
        *failure = cached->failure;
        // A large picture is kept at the size it was shown; another size decodes it again.
        if (!cached->failure.isEmpty() || !cached->scaled ||
            cached->image.size() == shownSize(cached->declared))
            return cached->image;
    }

    QImageReader::setAllocationLimit(kAllocationLimitMb);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    CCachedPicture entry;
    entry.size = info.size();
    entry.modified = modified;
    // The format first, from the file's first bytes: the size of another format's picture may take long
    // to learn (an SVG is read whole for it).
    const QByteArray format = reader.format();
    const bool accepted = IsPictureFormat(format);
    const QSize declared = accepted ? reader.size() : QSize();
    const qint64 pixels = declared.isValid() ? qint64(declared.width()) * declared.height() : 0;
    if (format.isEmpty()) {
        entry.failure = QString("it is damaged, or no %1 picture").arg(FormatTitles());
    } else if (!accepted) {
        entry.failure =
            QString("it is a picture in %1, not %2").arg(QString(format.toUpper()), FormatTitles());
    } else if (!declared.isValid()) {
        entry.failure = "it is damaged";
    } else if (pixels > kMaxPicturePixels) {
        entry.failure = "it has more than 100 million pixels";
    } else {
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        entry.declared = turned ? declared.transposed() : declared;
        if (pixels > kWholePicturePixels) {
            entry.scaled = true;
            const QSize shown = shownSize(entry.declared);
            // The size is the picture's own, before it is turned upright.
            if (reader.supportsOption(QImageIOHandler::ScaledSize))
                reader.setScaledSize(turned ? shown.transposed() : shown);
            entry.image = reader.read();
            if (!entry.image.isNull() && entry.image.size() != shown)
                entry.image = entry.image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } else {
            entry.image = reader.read();
        }
        if (entry.image.isNull())
            entry.failure = QString("it cannot be decoded (%1)").arg(reader.errorString());
    }
    if (m_pictures.size() >= kMaxCachedPictures)
        m_pictures.clear();
    m_pictures.insert(path, entry);
    *failure = entry.failure;
    return entry.image;
}

void CQuillon::DrawImage(QPainter& dc, const QString& path, double x, double y, double w, double h,
                         int mode) {
    // No path is no picture, nothing to report.
    if (!(w > 0) || !(h > 0) || path.isEmpty())
        return;
    QString failure;
    const QImage picture = LoadPicture(
        path, [&](const QSize& size) { return PictureTarget(size, x, y, w, h, mode).size(); }, &failure);
    if (picture.isNull()) {
        const bool known = std::any_of(m_pictureFailures.begin(), m_pictureFailures.end(),
                                       [&](const CPictureFailure& f) { return f.path == path; });
        if (!known)
            m_pictureFailures.push_back({path, failure});
        return;
    }
    const QRect target = PictureTarget(picture.size(), x, y, w, h, mode);
    if (target.isEmpty())
        return;
    dc.save();
    dc.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != picture.size());
    dc.drawImage(target, picture);
    dc.restore();
}

std::vector<CPictureFailure> CQuillon::TakePictureFailures() {
    return std::exchange(m_pictureFailures, {});
}

void CQuillon::FillHatchRectangle(QPainter& dc, double x, double y, double w, double h, HatchStyle style,
                                  ARGB foreColor, ARGB backColor) {
    const QRect r = PixelRect(x, y, w, h);
    if (r.isEmpty())
        return;
    // Every hatch used repeats every 4 pixels both ways. The tile, anchored at the client origin, is wide
    // so that each row is copied in long runs, and opaque so that nothing needs blending.
    constexpr int kTileWidth = 256;
    const bool opaque = qAlpha(foreColor) == 255 && qAlpha(backColor) == 255;
    QImage tile(kTileWidth, 4, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    for (int py = 0; py < 4; ++py) {
        auto* line = reinterpret_cast<QRgb*>(tile.scanLine(py));
        for (int px = 0; px < kTileWidth; ++px) {
            bool fore = false;
            switch (style) {
            case HatchStyleNarrowHorizontal:
                fore = py % 2 == 0;
                break;
            case HatchStyleNarrowVertical:
                fore = px % 2 == 0;
                break;
            case HatchStyleDarkHorizontal:
                fore = py % 4 < 2;
                break;
            case HatchStyleDarkVertical:
                fore = px % 4 < 2;
                break;
            }
            line[px] = fore ? foreColor : backColor;
        }
    }
    dc.save();
    dc.setBrushOrigin(0, 0);
    dc.fillRect(r, QBrush(tile));
    dc.restore();
}

} // namespace vistrel
