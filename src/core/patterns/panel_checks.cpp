// Panel inspection: gamma charts, polarity-inversion walks and uniformity fields, each exact to the
// device pixel, since a chart that is scaled or blurred reads wrong.
#include "patterns/panel_checks.h"

#include "drawing/pixel_primitives.h"
#include "drawing/quillon.h"
#include "patterns/text_face.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vistrel {

namespace {

constexpr QRgb kLabelColor = 0xFFFFFFFF;
const QString kLabelFont = QString::fromLatin1(CTextFace::kFamily);

// A label's type size in points for a band `height` pixels high, legible but inside its band.
double LabelPoints(int height) {
    return std::clamp(height * 0.45 * 72.0 / 96.0, 6.0, 24.0);
}

// Fills `rect` with a walk of `light` and `dark`: `isLight(x, y)` for the absolute device pixel, so the
// walk lines up with the panel's own pixels wherever the rectangle lies. Every walk repeats within four
// rows, so one band of rows is worked out and copied down.
template <typename IsLight>
void FillWalk(QPainter& dc, const QRect& rect, QRgb light, QRgb dark, IsLight isLight) {
    static_assert(kRowBandRows % 4 == 0, "a band holds whole periods of every walk");
    if (rect.isEmpty())
        return;
    QImage band = MakeRowBand(rect.width(), std::min(rect.height(), kRowBandRows));
    if (band.isNull())
        return;
    for (int y = 0; y < band.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(band.scanLine(y));
        for (int x = 0; x < band.width(); ++x)
            line[x] = isLight(rect.left() + x, rect.top() + y) ? light : dark;
    }
    FillRows(dc, band, rect.left(), rect.top(), rect.top() + rect.height());
}

// The gamma chart's channel mask: which channels a full-on line lights.
QRgb ChannelLevel(QRgb mask, int level) {
    return 0xFF000000 | (mask & qRgb(level, level, level));
}

// The gamma under a patch and, where it fits, which way the patch's lines run.
QString GammaLabel(int tenths, bool vertical, bool sayWay) {
    const QString gamma = QStringLiteral("\u03B3 %1").arg(tenths / 10.0, 0, 'f', 1);
    if (!sayWay)
        return gamma;
    return gamma + (vertical ? QStringLiteral(" vertical") : QStringLiteral(" horizontal"));
}

// One type size for every label of the chart: the band's, or as much smaller as it takes for the
// longest label to fit `width`; 0 where even the smallest is too wide (the labels then give the gamma
// alone, at the band's size).
double GammaWayPoints(const QPaintDevice* device, int width, int height) {
    constexpr double kSmallest = 6;
    const double points = LabelPoints(height);
    QFont font(kLabelFont);
    font.setPointSizeF(CQuillon::PointsToPixels(points) * 72.0 / device->logicalDpiY());
    CQuillon::MakeFontExact(font);
    const double advance =
        QFontMetricsF(font, device).horizontalAdvance(GammaLabel(kFirstGammaTenths, false, true));
    if (advance <= width)
        return points;
    // Type sizes scale the advance all but exactly: a point to spare keeps the smaller text on one line.
    const double fitted = std::floor(points * width / advance) - 1;
    return fitted >= kSmallest ? fitted : 0;
}

void RenderGammaChart(CRenderContext& context, QRgb mask) {
    QPainter& dc = context.painter;
    CQuillon& q = context.quillon;
    const QSize size = context.client.size();
    if (size.isEmpty())
        return;
    q.FillRectangle(dc, 0, 0, size.width(), size.height(), kOpaqueBlack);
    // Two rows of gammas, each shown twice: with horizontal lines, then with vertical lines below, as
    // each label says.
    constexpr int kColumns = 7;
    constexpr int kRows = 4;
    // The narrowest and lowest label band of the chart sizes the type of all.
    double wayPoints = 0;
    if (dc.device()) {
        int width = size.width();
        int height = size.height();
        for (int column = 0; column < kColumns; ++column) {
            for (int row = 0; row < kRows; ++row) {
                const QRect cell = PartRect(column, kColumns, row, kRows, QRect(QPoint(), size));
                const int margin = std::max(1, std::min(cell.width(), cell.height()) / 12);
                width = std::min(width, cell.width() - 2 * margin);
                height = std::min(height, (cell.height() - 2 * margin) / 4);
            }
        }
        if (height >= 6)
            wayPoints = GammaWayPoints(dc.device(), width, height);
    }
    for (int tenths = kFirstGammaTenths; tenths <= kLastGammaTenths; ++tenths) {
        const int index = tenths - kFirstGammaTenths;
        for (int vertical = 0; vertical < 2; ++vertical) {
            const QRect cell = PartRect(index % kColumns, kColumns, index / kColumns * 2 + vertical, kRows,
                                        QRect(QPoint(), size));
            const int margin = std::max(1, std::min(cell.width(), cell.height()) / 12);
            const QRect inner = cell.adjusted(margin, margin, -margin, -margin);
            const int labelHeight = inner.height() / 4;
            const QRect patches(inner.left(), inner.top(), inner.width(), inner.height() - labelHeight);
            const QRect lines(patches.left(), patches.top(), patches.width() / 2, patches.height());
            const QRect solid(lines.right() + 1, patches.top(), patches.width() - lines.width(),
                              patches.height());
            const QRgb on = ChannelLevel(mask, 255);
            if (vertical)
                FillWalk(dc, lines, on, kOpaqueBlack, [](int x, int) { return x % 2 == 0; });
            else
                FillWalk(dc, lines, on, kOpaqueBlack, [](int, int y) { return y % 2 == 0; });
            q.FillRectangle(dc, solid.left(), solid.top(), solid.width(), solid.height(),
                            ChannelLevel(mask, GammaMatchLevel(tenths)));
            if (labelHeight >= 6) {
                q.DrawString(dc, inner.left(), patches.bottom() + 1, inner.width(), labelHeight,
                             GammaLabel(tenths, vertical, wayPoints > 0), kLabelFont,
                             wayPoints > 0 ? wayPoints : LabelPoints(labelHeight), FontStyleRegular,
                             kLabelColor, StringAlignmentCenter, StringAlignmentCenter,
                             TextRenderingHintSystemDefault);
            }
        }
    }
}

} // namespace

int GammaMatchLevel(int tenths) {
    return int(std::lround(255.0 * std::pow(0.5, 10.0 / tenths)));
}

bool InversionLight(InversionWalk walk, int x, int y) {
    switch (walk) {
    case InversionWalk::PixelChecker:
        return (x + y) % 2 == 0;
    case InversionWalk::HorizontalPairs:
        return (x / 2 + y) % 2 == 0;
    case InversionWalk::VerticalPairs:
        return (x + y / 2) % 2 == 0;
    case InversionWalk::Blocks:
        return (x / 2 + y / 2) % 2 == 0;
    case InversionWalk::Lines:
        return y % 2 == 0;
    }
    return false;
}

int StepUniformity(int step, int delta) {
    return std::clamp(step + delta, 0, int(kUniformityPercents.size()) - 1);
}

void RenderGamma(CRenderContext& context) {
    static constexpr QRgb kMasks[] = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
    const int variant = context.parameter.variant;
    if (variant >= 0 && variant < int(std::size(kMasks)))
        RenderGammaChart(context, kMasks[variant]);
}

void RenderInversion(CRenderContext& context) {
    QPainter& dc = context.painter;
    CQuillon& q = context.quillon;
    const QSize size = context.client.size();
    if (size.isEmpty())
        return;
    const auto walk = static_cast<InversionWalk>(context.parameter.variant);
    const int bands = int(kInversionColors.size());
    for (int b = 0; b < bands; ++b) {
        const CInversionColors& colors = kInversionColors[b];
        const QRect band = PartRect(0, 1, b, bands, QRect(QPoint(), size));
        FillWalk(dc, band, colors.light, colors.dark,
                 [walk](int x, int y) { return InversionLight(walk, x, y); });
        // The label sits on a black plate in the band's corner, so it reads on any walk.
        const int labelHeight = std::min(band.height(), std::max(12, size.height() / 30));
        const int labelWidth = std::min(band.width(), labelHeight * 9);
        if (labelHeight < 8)
            continue;
        q.FillRectangle(dc, band.left(), band.top(), labelWidth, labelHeight, kOpaqueBlack);
        q.DrawString(dc, band.left(), band.top(), labelWidth, labelHeight, QString::fromLatin1(colors.label),
                     kLabelFont, LabelPoints(labelHeight), FontStyleRegular, kLabelColor,
                     StringAlignmentCenter, StringAlignmentCenter, TextRenderingHintSystemDefault);
    }
}

void RenderUniformity(CRenderContext& context) {
    QPainter& dc = context.painter;
    CQuillon& q = context.quillon;
    const QSize size = context.client.size();
    if (size.isEmpty())
        return;
    const int fields = context.parameter.size.width();
    const int step = std::clamp(context.content.uniformityStep, 0, int(kUniformityPercents.size()) - 1);
    const int percent = kUniformityPercents[step];
    const int level = 255 * percent / 100;
    // Separating lines that show without glaring: black on the lighter grays, twice the level on the
    // darkest two.
    const int lineLevel = percent >= 25 ? 0 : 2 * level;
    q.FillRectangle(dc, 0, 0, size.width(), size.height(), qRgb(level, level, level));
    const QRgb line = qRgb(lineLevel, lineLevel, lineLevel);
    for (int i = 1; i < fields; ++i) {
        q.FillRectangle(dc, PartLine(i, fields, size.width()), 0, 1, size.height(), line);
        q.FillRectangle(dc, 0, PartLine(i, fields, size.height()), size.width(), 1, line);
    }
}

} // namespace vistrel
