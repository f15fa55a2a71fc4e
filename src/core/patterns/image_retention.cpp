// Image retention: a high-contrast checker held still for minutes, then a plain gray on which a ghost of
// the checker shows where the panel retained it. Only the clock's digits change from second to second.
#include "patterns/image_retention.h"

#include "drawing/pixel_primitives.h"
#include "drawing/quillon.h"
#include "patterns/text_face.h"

#include <QPainter>

#include <algorithm>

namespace vistrel {

namespace {

// Negative minutes count as zero, which puts the pattern in its gray phase at once. Widening to 64
// bits before the multiplication keeps a large minute count from overflowing int.
std::int64_t RetentionHoldSeconds(const CUserContent& content) {
    return std::int64_t(std::max(content.retentionMinutes, 0)) * 60;
}

// Formats as M:SS, or H:MM:SS from one hour on: 599 gives 9:59 and 3725 gives 1:02:05. Negative
// input shows as 0:00.
QString RetentionDuration(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    const std::int64_t hours = seconds / 3600;
    const int minutes = int(seconds / 60 % 60);
    const int rest = int(seconds % 60);
    if (hours > 0)
        return QString("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QChar('0')).arg(rest, 2, 10, QChar('0'));
    return QString("%1:%2").arg(minutes).arg(rest, 2, 10, QChar('0'));
}

} // namespace

// The switch falls on the exact second the hold ends, so the countdown stops at 0:01 and the next
// text is "Gray for 0:00".
bool RetentionShowsGray(const CUserContent& content) {
    return content.shownSeconds >= RetentionHoldSeconds(content);
}

QString RetentionClockText(const CUserContent& content) {
    if (RetentionShowsGray(content))
        return "Gray for " + RetentionDuration(content.shownSeconds - RetentionHoldSeconds(content));
    return "Gray in " + RetentionDuration(RetentionHoldSeconds(content) - content.shownSeconds);
}

// A ninth of the shorter side, 120 pixels at 1920x1080. The minimum of 2 also keeps the renderer's
// division by the side away from zero.
int RetentionCellSide(QSize size) {
    return std::max(2, std::min(size.width(), size.height()) / 9);
}

// At 1920x1080 the box is 216x36 at (1686, 1026), half its height from both edges. On a very
// narrow client its left edge turns negative, so callers needing visible pixels must clip it.
QRect RetentionClockRect(QSize size) {
    const int height = std::max(12, size.height() / 30);
    const int width = std::min(size.width(), height * 6);
    const int margin = height / 2;
    return QRect(size.width() - width - margin, size.height() - height - margin, width, height);
}

int RetentionGrayLevel(int percent) {
    return 255 * std::clamp(percent, 0, 100) / 100;
}

// The clock's box is enough only while phase, hold and gray percentage all match; equal clock
// texts give an empty rectangle, meaning nothing to repaint.
QRect RetentionSecondChange(QSize size, const CUserContent& from, const CUserContent& to) {
    if (RetentionShowsGray(from) != RetentionShowsGray(to) || from.retentionMinutes != to.retentionMinutes ||
        from.retentionGray != to.retentionGray)
        return QRect(QPoint(0, 0), size);
    if (RetentionClockText(from) == RetentionClockText(to))
        return QRect();
    return RetentionClockRect(size) & QRect(QPoint(0, 0), size);
}

void RenderImageRetention(CRenderContext& context) {
    QPainter& dc = context.painter;
    CQuillon& q = context.quillon;
    const QSize size = context.client.size();
    if (size.isEmpty())
        return;
    const QRect clock = RetentionClockRect(size);
    QRgb textColor = kOpaqueWhite;
    if (RetentionShowsGray(context.content)) {
        const int level = RetentionGrayLevel(context.content.retentionGray);
        q.FillRectangle(dc, 0, 0, size.width(), size.height(), qRgb(level, level, level));
        // Legible but quiet, so the clock leaves no retention of its own.
        const int text = level < 96 ? level + 64 : level - 64;
        // Splitting at 96 keeps the text exactly 64 levels from the gray and within 0 to 255:
        // level 127 gives 63, level 0 gives 64.
        textColor = qRgb(text, text, text);
    } else {
        // The checker anchored to the origin, its cells square; the clock stands on a black plate.
        const int side = RetentionCellSide(size);
        QImage rows = MakeRowBand(size.width(), kRowBandRows);
        // Each pass paints one row of cells, the last cut at the bottom edge: at 1920x1000 the
        // side is 111 and the tenth pass covers only row 999.
        for (int band = 0; !rows.isNull() && band * side < size.height(); ++band) {
            auto* line = reinterpret_cast<QRgb*>(rows.scanLine(0));
            for (int x = 0; x < size.width(); ++x)
                line[x] = (x / side + band) % 2 == 0 ? kOpaqueWhite : kOpaqueBlack;
            // The rows below the first still hold the previous pass's colours, so they must be
            // refilled before drawing.
            FillRowsFrom(rows, 0, 1, rows.height());
            FillRows(dc, rows, 0, band * side, std::min((band + 1) * side, size.height()));
        }
        // The plate must follow the checker and precede the text, or white digits would be lost on
        // white cells.
        q.FillRectangle(dc, clock.left(), clock.top(), clock.width(), clock.height(), kOpaqueBlack);
    }
    if (clock.height() >= 8)
        q.DrawString(dc, clock.left(), clock.top(), clock.width(), clock.height(),
                     RetentionClockText(context.content), CTextFace::kFamily,
                     clock.height() * 0.55 * 72.0 / 96.0, FontStyleRegular, textColor, StringAlignmentCenter,
                     StringAlignmentCenter, TextRenderingHintSystemDefault);
}

} // namespace vistrel
