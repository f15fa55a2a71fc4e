/*
 * Works out which device pixels a patch covers and which code each colour takes, then paints both
 * into an image as raw words. RenderPatch gets the depth from the image's format, converts the two
 * colours through SurfaceCode, takes the rectangle from PatchPixels and fills the image row by
 * row. PatchFitRefusal is for callers to ask beforehand: drawing itself clips and does not refuse.
 * The remaining functions put patches and messages into short text.
 */
#include "patch/patch.h"

#include "drawing/pixel_primitives.h"

#include <algorithm>
#include <cmath>

namespace vistrel {

namespace {

// Fractions arrive with four decimals or so; a patch may reach past the edge by less than that.
constexpr double kFractionSlack = 1e-4;

// Zero marks a format that RenderPatch turns down.
int SurfaceBits(const QImage& surface) {
    switch (surface.format()) {
    case QImage::Format_RGB32:
        return 8;
    case QImage::Format_RGB30:
        return 10;
    default:
        return 0;
    }
}

// The raw word of an opaque pixel of `color` on a surface of `bits` bits.
quint32 SurfaceWord(const CPatchColor& color, int bits, PatchRange range) {
    const quint32 r = quint32(SurfaceCode(color.red, color.bits, bits, range));
    const quint32 g = quint32(SurfaceCode(color.green, color.bits, bits, range));
    const quint32 b = quint32(SurfaceCode(color.blue, color.bits, bits, range));
    // At 10 bits red starts at bit 20, green at 10 and blue at 0, under two top bits that are set:
    // full red is 0xFFF00000. At 8 bits the top byte is 0xFF.
    return bits == 10 ? (3u << 30) | (r << 20) | (g << 10) | b : 0xFF000000u | (r << 16) | (g << 8) | b;
}

QString ColorText(const CPatchColor& c) {
    return QString("%1,%2,%3/%4").arg(c.red).arg(c.green).arg(c.blue).arg(c.bits);
}

} // namespace

int SurfaceCode(int code, int bits, int surfaceBits, PatchRange range) {
    const int max = (1 << bits) - 1;
    // Codes outside the depth are pulled to its ends, so the shifts in SurfaceWord cannot spill
    // into a neighbouring channel.
    code = std::clamp(code, 0, max);
    int v = code;
    // Adding 511 rounds to the nearest: 512 gives 131071 / 1023 = 128. The other way, the top two
    // bits refill the low ones, so 255 becomes 1020 | 3 = 1023 where a bare shift would stop at
    // 1020. Equal depths pass through.
    if (bits == 10 && surfaceBits == 8)
        v = (code * 255 + 511) / 1023;
    else if (bits == 8 && surfaceBits == 10)
        v = (code << 2) | (code >> 6);
    if (range == PatchRange::Limited) {
        // Black to 16 (64), white to 235 (940), in the surface's own depth.
        const int scale = surfaceBits == 10 ? 4 : 1;
        const int top = (1 << surfaceBits) - 1;
        const int span = 219 * scale;
        // top / 2 rounds to the nearest. At 8 bits 128 gives 16 + 28159 / 255 = 126; at 10 bits
        // 1023 gives 64 + 876 = 940.
        v = 16 * scale + (v * span + top / 2) / top;
    }
    return v;
}

QRect PatchPixels(const CPatch& patch, QSize size, const CPatchSettings& settings) {
    const double width = size.width();
    const double height = size.height();
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    // A window set here overrides the patch's own rectangle, units and centring.
    if (settings.windowPercent > 0) {
        // The share is of the area: each side is its square root.
        const double side = std::sqrt(std::min(settings.windowPercent, 100.0) / 100);
        // 25 percent gives a side of 0.5: on 1920x1080 a window of 960x540 at 480,270.
        w = side * width;
        h = side * height;
        x = (width - w) / 2;
        y = (height - h) / 2;
    } else if (patch.units == PatchUnits::Fractions) {
        x = patch.rect.x() * width;
        y = patch.rect.y() * height;
        w = patch.rect.width() * width;
        h = patch.rect.height() * height;
    } else {
        w = patch.rect.width();
        h = patch.rect.height();
        x = patch.centred ? (width - w) / 2 : patch.rect.x();
        y = patch.centred ? (height - h) / 2 : patch.rect.y();
    }
    const CPixelSpan columns = PixelSpan(x, x + w);
    const CPixelSpan rows = PixelSpan(y, y + h);
    // The spans end one past the last pixel while QRect's corner points are inclusive, hence the -
    // 1. A span that covers nothing gives an empty QRect.
    const QRect covered(QPoint(columns.first, rows.first), QPoint(columns.end - 1, rows.end - 1));
    return covered.intersected(QRect(QPoint(0, 0), size));
}

QString PatchFitRefusal(const CPatch& patch, QSize size) {
    const QRectF& r = patch.rect;
    // Written as a negated > so that NaN is refused too, which `<= 0` would let through.
    if (!(r.width() > 0) || !(r.height() > 0))
        return "the patch is empty";
    // Fractions need no screen size. A sum of 1.00001 from rounded thirds passes; 0.9 + 0.2 is
    // refused.
    if (patch.units == PatchUnits::Fractions) {
        if (r.x() < 0 || r.y() < 0 || r.x() + r.width() > 1 + kFractionSlack ||
            r.y() + r.height() > 1 + kFractionSlack)
            return "the patch reaches off the screen";
        return {};
    }
    // Without a known screen size a pixel patch is accepted, and PatchPixels clips it when it is
    // drawn.
    if (size.isEmpty())
        return {};
    const bool fits = patch.centred ? r.width() <= size.width() && r.height() <= size.height()
                                    : r.x() >= 0 && r.y() >= 0 && r.x() + r.width() <= size.width() &&
                                          r.y() + r.height() <= size.height();
    if (!fits)
        return QString("the patch reaches off the %1x%2 screen").arg(size.width()).arg(size.height());
    return {};
}

bool RenderPatch(QImage& surface, const CPatch& patch, const CPatchSettings& settings) {
    const int bits = SurfaceBits(surface);
    if (surface.isNull() || bits == 0)
        return false;
    // Written as raw words, each pixel once: the background around the patch, the patch inside.
    const quint32 back = SurfaceWord(patch.background, bits, settings.range);
    const quint32 front = SurfaceWord(patch.color, bits, settings.range);
    const QRect area = PatchPixels(patch, surface.size(), settings);
    const int width = surface.width();
    // bits() detaches an image that shares its data, so other copies keep their pixels. Rows are
    // stepped by bytesPerLine(), which need not equal width * 4.
    uchar* const first = surface.bits();
    const qsizetype stride = surface.bytesPerLine();
    for (int y = 0; y < surface.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(first + y * stride);
        // An area clipped away to nothing leaves the whole surface in the background colour.
        if (area.isEmpty() || y < area.top() || y > area.bottom()) {
            std::fill(row, row + width, back);
            continue;
        }
        std::fill(row, row + area.left(), back);
        // right() is the last covered column, so + 1 makes the exclusive end std::fill wants: for
        // columns 480 to 1439 the background resumes at 1440.
        std::fill(row + area.left(), row + area.right() + 1, front);
        std::fill(row + area.right() + 1, row + width, back);
    }
    return true;
}

// Gives the rectangle as it was sent; a window from CPatchSettings or clipping does not show here.
QString DescribePatch(const CPatch& patch) {
    const QRectF& r = patch.rect;
    QString where;
    if (patch.units == PatchUnits::Fractions)
        where = QString("x %1 y %2 w %3 h %4 of the screen")
                    .arg(r.x(), 0, 'g', 6)
                    .arg(r.y(), 0, 'g', 6)
                    .arg(r.width(), 0, 'g', 6)
                    .arg(r.height(), 0, 'g', 6);
    else if (patch.centred)
        where = QString("%1x%2 px centred").arg(r.width(), 0, 'g', 10).arg(r.height(), 0, 'g', 10);
    else
        where = QString("%1x%2 px at %3,%4")
                    .arg(r.width(), 0, 'g', 10)
                    .arg(r.height(), 0, 'g', 10)
                    .arg(r.x(), 0, 'g', 10)
                    .arg(r.y(), 0, 'g', 10);
    return QString("RGB %1 on %2, %3").arg(ColorText(patch.color), ColorText(patch.background), where);
}

QString OneLineExcerpt(const QString& text, int limit) {
    QString line;
    for (const QChar c : text) {
        // Tested before each character, so text of exactly `limit` characters gets no dots.
        if (line.size() >= limit) {
            line += "...";
            break;
        }
        // A newline becomes \x0a, which keeps a log entry on its line; such an escape counts as
        // four characters towards the limit.
        if (c.category() == QChar::Other_Control)
            line += QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
        else
            line += c;
    }
    return line;
}

} // namespace vistrel
