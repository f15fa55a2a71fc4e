// Colour depth: 1024-level ramps beside their 8-bit quantisation, written pixel by pixel in the
// surface's own format, since a painter fill would round a 10-bit level to 8 bits first.
#include "patterns/color_depth.h"

#include "drawing/pixel_primitives.h"
#include "drawing/quillon.h"
#include "patterns/text_face.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace vistrel {

namespace {

constexpr QRgb kRampLabelColor = 0xFFFFFFFF;
const QString kRampFont = QString::fromLatin1(CTextFace::kFamily);

struct CRampChannel {
    QRgb channels;
    const char* name; // before the label's steps; null for gray
};

// The ramps of each variant, top to bottom: each channel's ramp, then its quantised copy.
const std::vector<CRampChannel> kVariantChannels[] = {
    {{0xFFFFFF, nullptr}},
    {{0xFF0000, "Red"}, {0x00FF00, "Green"}, {0x0000FF, "Blue"}},
};

const std::vector<CRampChannel>* ChannelsOf(int variant) {
    return variant >= 0 && variant < int(std::size(kVariantChannels)) ? &kVariantChannels[variant] : nullptr;
}

QString LabelOf(const CRampChannel& channel, bool quantised) {
    const QString steps = quantised ? QStringLiteral("%1 steps (8 bits per colour)").arg(kShallowLevels)
                                    : QStringLiteral("%1 steps (10 bits per colour)").arg(kDeepLevels);
    return channel.name ? QString::fromLatin1(channel.name) + QStringLiteral(": ") + steps : steps;
}

// The colour of a 10-bit `level` in `channels`, at 16 bits a channel.
QColor LevelColor(QRgb channels, int level) {
    const quint16 on = WidenLevel(level);
    return QColor::fromRgba64(qRed(channels) ? on : 0, qGreen(channels) ? on : 0, qBlue(channels) ? on : 0);
}

// Fills `rect` with the ramp of `band`: one band of rows in the surface's format, copied down.
void FillRamp(QPainter& dc, QImage::Format format, const QRect& rect, const CRampBand& band) {
    if (rect.isEmpty())
        return;
    QImage rows(rect.width(), std::min(rect.height(), kRowBandRows), format);
    if (rows.isNull())
        return;
    for (int x = 0; x < rect.width(); ++x) {
        const int level = RampLevel(x, rect.width());
        rows.setPixelColor(x, 0, LevelColor(band.channels, band.quantised ? QuantiseLevel(level) : level));
    }
    FillRowsFrom(rows, 0, 1, rows.height());
    FillRows(dc, rows, rect.left(), rect.top(), rect.top() + rect.height());
}

} // namespace

int RampLevel(int x, int width) {
    return width > 0 ? int(qint64(x) * kDeepLevels / width) : 0;
}

int QuantiseLevel(int level) {
    // What an 8-bit surface stores for the level (Qt rounds 16 bits to 8), widened back to 10 bits.
    const QRgba64 deep = QRgba64::fromRgba64(WidenLevel(level), 0, 0, 0xFFFF);
    return QRgba64::fromArgb32(deep.toArgb32()).red() >> 6;
}

std::vector<CRampBand> RampBands(int variant, QSize size) {
    std::vector<CRampBand> bands;
    const std::vector<CRampChannel>* channels = ChannelsOf(variant);
    if (!channels || size.isEmpty())
        return bands;
    const int count = int(channels->size()) * 2;
    // The labels stand in a strip above their ramps, never over a level, and only where they are legible.
    const int labelHeight = std::max(12, size.height() / 36);
    for (int i = 0; i < count; ++i) {
        const int top = int(qint64(i) * size.height() / count);
        const int bottom = int(qint64(i + 1) * size.height() / count);
        const QRect whole(0, top, size.width(), bottom - top);
        const int shown = whole.height() >= 3 * labelHeight ? labelHeight : 0;
        const CRampChannel& channel = (*channels)[i / 2];
        const bool quantised = i % 2 == 1;
        bands.push_back({QRect(0, top, size.width(), shown), whole.adjusted(0, shown, 0, 0), channel.channels,
                         quantised, LabelOf(channel, quantised)});
    }
    return bands;
}

bool HoldsTenBitLevels(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB30:
    case QImage::Format_BGR30:
    case QImage::Format_A2RGB30_Premultiplied:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
        return true;
    default:
        return false;
    }
}

void RenderDepthRamps(CRenderContext& context) {
    QPainter& dc = context.painter;
    CQuillon& q = context.quillon;
    for (const CRampBand& band : RampBands(context.parameter.variant, context.client.size())) {
        FillRamp(dc, context.surface.format(), band.ramp, band);
        if (band.label.isEmpty())
            continue;
        const QRect& label = band.label;
        q.FillRectangle(dc, label.left(), label.top(), label.width(), label.height(), kOpaqueBlack);
        q.DrawString(dc, label.left() + label.height() / 2, label.top(), label.width() - label.height(),
                     label.height(), band.text, kRampFont, label.height() * 0.55 * 72.0 / 96.0,
                     FontStyleRegular, kRampLabelColor, StringAlignmentNear, StringAlignmentCenter,
                     TextRenderingHintSystemDefault);
    }
}

} // namespace vistrel
