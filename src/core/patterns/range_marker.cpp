// Range marker: bars just below and above black on a ground at video black (16), and near white on a
// ground at video white (235). Which bars vanish tells how the chain and the display disagree on range.
#include "patterns/range_marker.h"

#include "drawing/quillon.h"
#include "patterns/text_face.h"

#include <QPainter>

#include <algorithm>
#include <iterator>

namespace vistrel {

namespace {

// The array length becomes N in RangeGround, so adding a level here narrows every bar on that
// ground. The level is also the text of the bar's label.
constexpr int kRangeLowBars[] = {0, 8, 18, 20};
constexpr int kRangeHighBars[] = {230, 232, 255};

// The reading line, in two lines.
const QString kRangeReading[] = {
    QStringLiteral(
        "A full-range signal shown as limited range: the 0 and 8 bars vanish into the ground at 16, "
        "the 255 bar into 235."),
    QStringLiteral(
        "A limited-range signal on a full-range display: black is lifted and the 0 and 8 bars show "
        "as gray.")};

void DrawRangeText(CRenderContext& context, const QRect& rect, const QString& text, QRgb color,
                   double pixels) {
    // Text in a strip under 8 pixels high is dropped; bars and grounds are still painted.
    if (rect.height() < 8)
        return;
    // The size arrives in pixels and is passed on in points at 96 dpi: 18 pixels become 13.5
    // points.
    context.quillon.DrawString(context.painter, rect.left(), rect.top(), rect.width(), rect.height(), text,
                               CTextFace::kFamily, pixels * 72.0 / 96.0, FontStyleRegular, color,
                               StringAlignmentCenter, StringAlignmentCenter, TextRenderingHintSystemDefault);
}

// Splits the width into 2N + 1 places and gives the bars the odd ones, counting from 0: four
// levels make nine places, with bars in 1, 3, 5 and 7.
template <int N> CRangeGround RangeGround(int level, const QRect& area, const int (&levels)[N]) {
    CRangeGround ground{level, area, {}};
    const int labelHeight = std::max(8, area.height() / 8);
    const int barHeight = std::max(1, area.height() / 2);
    // Centres bar and label as one block. In an area 400 high the label takes 50 and the bar 200,
    // so 75 rows stay free above and below.
    const int barTop = area.top() + (area.height() - barHeight - labelHeight) / 2;
    // Bars of equal width with equal ground between them and at the ends.
    const int places = 2 * N + 1;
    for (int i = 0; i < N; ++i) {
        const int x0 = area.left() + PartEdge(2 * i + 1, places, area.width());
        const int x1 = area.left() + PartEdge(2 * i + 2, places, area.width());
        const QRect bar(x0, barTop, x1 - x0, barHeight);
        // QRect::bottom() is the last row inside the bar, so the label starts one row further
        // down.
        ground.bars.push_back({levels[i], bar, QRect(x0, bar.bottom() + 1, x1 - x0, labelHeight)});
    }
    return ground;
}

} // namespace

// Both the grounds' layout and the drawing of the text take the strip from here, so they agree. A
// height of 1080 gives 90 rows from row 990.
QRect RangeReadingRect(QSize size) {
    const int height = std::max(20, size.height() / 12);
    return QRect(0, size.height() - height, size.width(), height);
}

std::vector<CRangeGround> RangeGrounds(QSize size) {
    const QRect reading = RangeReadingRect(size);
    const int half = reading.top() / 2;
    // The lower ground takes what the halving leaves over: with the strip at row 991, the upper
    // gets 495 rows and the lower 496.
    return {RangeGround(kLowGround, QRect(0, 0, size.width(), half), kRangeLowBars),
            RangeGround(kHighGround, QRect(0, half, size.width(), reading.top() - half), kRangeHighBars)};
}

void RenderRangeMarker(CRenderContext& context) {
    QPainter& dc = context.painter;
    CQuillon& q = context.quillon;
    const QSize size = context.client.size();
    if (size.isEmpty())
        return;
    q.FillRectangle(dc, 0, 0, size.width(), size.height(), kOpaqueBlack);
    for (const CRangeGround& ground : RangeGrounds(size)) {
        const QRect& a = ground.area;
        q.FillRectangle(dc, a.left(), a.top(), a.width(), a.height(),
                        qRgb(ground.level, ground.level, ground.level));
        // Label grays stand well apart from their ground, 150 on 16 and 90 on 235, so a bar's
        // number stays readable when the bar itself vanishes.
        const QRgb labelColor = ground.level < 128 ? qRgb(150, 150, 150) : qRgb(90, 90, 90);
        for (const CRangeBar& bar : ground.bars) {
            const QRect& b = bar.bar;
            q.FillRectangle(dc, b.left(), b.top(), b.width(), b.height(),
                            qRgb(bar.level, bar.level, bar.level));
            DrawRangeText(context, bar.label, QString::number(bar.level), labelColor,
                          bar.label.height() * 0.6);
        }
        // On a ground 495 high the note covers rows 15 to 75, clear of the bars, which start at
        // row 93.
        const int noteHeight = std::max(8, a.height() / 8);
        DrawRangeText(context, QRect(a.left(), a.top() + noteHeight / 4, a.width(), noteHeight),
                      QString("Ground at %1").arg(ground.level), labelColor, noteHeight * 0.6);
    }
    const QRect reading = RangeReadingRect(size);
    // As large as fits the width, at most 18 px.
    const double pixels = std::clamp(std::min(reading.height() * 0.3, reading.width() / 58.0), 8.0, 18.0);
    // The strip's minimum of 20 rows leaves each line about 10, above the limit of 8 in
    // DrawRangeText.
    for (int k = 0; k < 2; ++k) {
        const int y0 = reading.top() + PartEdge(k, 2, reading.height());
        const int y1 = reading.top() + PartEdge(k + 1, 2, reading.height());
        DrawRangeText(context, QRect(reading.left(), y0, reading.width(), y1 - y0), kRangeReading[k],
                      qRgb(191, 191, 191), pixels);
    }
}

} // namespace vistrel
