// Chroma 4:4:4: a chain that subsamples colour halves its colour resolution across (4:2:2) or both ways
// (4:2:0), which smears coloured text and merges one-pixel coloured lines while white on black stays sharp.
#include "patterns/chroma_check.h"

#include "drawing/quillon.h"
#include "patterns/text_face.h"

#include <QPainter>

#include <algorithm>

namespace vistrel {

namespace {

constexpr QRgb kChromaRed = 0xFFFF0000;
constexpr QRgb kChromaGreen = 0xFF00FF00;
constexpr QRgb kChromaBlue = 0xFF0000FF;
constexpr QRgb kChromaMagenta = 0xFFFF00FF;
constexpr QRgb kChromaDarkBlue = 0xFF000080;
constexpr QRgb kChromaLabelColor = 0xFFBFBFBF;
// In pixels; serves both as the smallest text size and as the least height a rectangle needs
// before DrawChromaText writes in it.
constexpr int kChromaSmallestText = 8;

// The reading line, in two lines.
const QString kChromaReading[] = {
    QStringLiteral("Every row as sharp as white on black: 4:4:4.  Coloured vertical lines merge while the "
                   "horizontal ones stay striped: 4:2:2."),
    QStringLiteral(
        "Both merge: 4:2:0.  The black-and-white lines blur too: scaling or sharpening, not chroma.")};

void DrawChromaText(CRenderContext& context, const QRect& rect, const QString& text, int pixels, QRgb color,
                    StringAlignment alignment = StringAlignmentNear) {
    // Cells on a small window can shrink to a negative width once their padding is taken off; they
    // end here too.
    if (rect.height() < kChromaSmallestText || rect.width() < pixels)
        return;
    // The size goes in as points at 96 dpi, so 16 pixels become 12 points.
    context.quillon.DrawString(context.painter, rect.left(), rect.top(), rect.width(), rect.height(), text,
                               CTextFace::kFamily, pixels * 72.0 / 96.0, FontStyleRegular, color, alignment,
                               StringAlignmentCenter, TextRenderingHintSystemDefault);
}

// A block of one-pixel lines alternating between the pair's colours, the first in `fore`.
QImage ChromaLineBlock(QSize size, const CChromaPair& pair, bool vertical) {
    // RGB32 stores each pixel as one 32-bit value, which is what lets the scan lines be written as
    // QRgb.
    QImage block(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(block.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = ((vertical ? x : y) % 2 == 0) ? pair.fore : pair.back;
    }
    return block;
}

} // namespace

// Built on the first call and kept, so the reference stays valid. ChromaLayout makes one row per
// entry and RenderChromaCheck matches the two by index, so a new pair needs no other change.
const std::vector<CChromaPair>& ChromaTextPairs() {
    static const std::vector<CChromaPair> pairs{
        {kChromaRed, kChromaBlue, "Red on blue"},
        {kChromaBlue, kChromaRed, "Blue on red"},
        {kChromaMagenta, kChromaGreen, "Magenta on green"},
        {kChromaGreen, kChromaMagenta, "Green on magenta"},
        {kChromaDarkBlue, kOpaqueBlack, "Dark blue on black"},
        {kOpaqueWhite, kOpaqueBlack, "White on black"},
        {kOpaqueBlack, kOpaqueWhite, "Black on white"},
    };
    return pairs;
}

const std::vector<CChromaPair>& ChromaLinePairs() {
    static const std::vector<CChromaPair> pairs{
        {kChromaRed, kChromaBlue, "Red / blue"},
        {kChromaMagenta, kChromaGreen, "Magenta / green"},
        {kOpaqueWhite, kOpaqueBlack, "White / black"},
    };
    return pairs;
}

// Takes the row width from ChromaLayout, whose first row exists as long as there is a text pair.
// On 1920 x 1080 a row is 1098 wide and a third of it 366, which gives 8, 16 and 33 pixels.
std::vector<int> ChromaTextPixels(QSize size) {
    const int height = size.height();
    // A label is at most about ten of its text heights wide.
    const int third = ChromaLayout(size).textRows.front().width() / 3;
    // The inner max keeps the upper bound from falling below 16, since std::clamp is undefined
    // when its bounds cross.
    const int largest = std::clamp(height / 32, 16, std::max(16, third / 10));
    // The largest size is at least 16, so the middle one's upper bound is at least 14 and stays
    // above its lower bound of 12.
    return {kChromaSmallestText, std::clamp(height / 64, 12, largest - 2), largest};
}

// Works inwards from the edges: the reading line is set at the bottom first, then the text rows
// take the left three fifths of what remains above it and the line blocks the rest. On 1920 x 1080
// the margin is 27, the reading line starts at 986, and each line block is 357 wide.
CChromaLayout ChromaLayout(QSize size) {
    CChromaLayout layout;
    const int w = size.width();
    const int h = size.height();
    const int margin = std::max(2, h / 40);
    // At least 20 high, so that each of the two lines has room for the smallest text.
    const int readingHeight = std::max(2 * kChromaSmallestText + 4, h / 16);
    layout.reading = QRect(margin, h - margin - readingHeight, w - 2 * margin, readingHeight);
    const int top = margin;
    const int bottom = layout.reading.top() - margin; // exclusive
    const int textRight = w * 3 / 5;
    const int rows = int(ChromaTextPairs().size());
    // Rows with a one-pixel black gap between them, so each ground ends on a clean edge.
    for (int i = 0; i < rows; ++i) {
        const int y0 = top + PartEdge(i, rows, bottom - top);
        // The same expression gives the next row's start, so rounding leaves neither a gap nor an
        // overlap between rows.
        const int y1 = top + PartEdge(i + 1, rows, bottom - top);
        // A row without room is still added, with height 0, to keep the indices in step with the
        // pairs.
        layout.textRows.push_back(QRect(margin, y0, textRight - 2 * margin, std::max(0, y1 - y0 - 1)));
    }
    // The line blocks: one row per pair, vertical lines on the left, horizontal on the right, each under
    // a label strip.
    const int pairs = int(ChromaLinePairs().size());
    const int left = textRight;
    const int blockGap = margin;
    const int columnWidth = (w - margin - left - blockGap) / 2;
    const int labelHeight = std::max(kChromaSmallestText + 2, h / 40);
    for (int i = 0; i < pairs; ++i) {
        // The label strip is cut from the top of the block's share, and RenderChromaCheck draws
        // the label directly above the block.
        const int y0 = top + PartEdge(i, pairs, bottom - top) + labelHeight;
        const int y1 = top + PartEdge(i + 1, pairs, bottom - top) - margin / 2;
        const int height = std::max(0, y1 - y0);
        layout.verticalLines.push_back(QRect(left, y0, std::max(0, columnWidth), height));
        layout.horizontalLines.push_back(
            QRect(left + columnWidth + blockGap, y0, std::max(0, columnWidth), height));
    }
    return layout;
}

void RenderChromaCheck(CRenderContext& context) {
    QPainter& dc = context.painter;
    CQuillon& q = context.quillon;
    const QSize size = context.client.size();
    if (size.isEmpty())
        return;
    // Painted first because the margins, the gaps between rows and the label strips are left
    // uncovered and show this black.
    q.FillRectangle(dc, 0, 0, size.width(), size.height(), kOpaqueBlack);
    const CChromaLayout layout = ChromaLayout(size);
    const std::vector<int> pixels = ChromaTextPixels(size);

    const std::vector<CChromaPair>& textPairs = ChromaTextPairs();
    for (size_t i = 0; i < textPairs.size(); ++i) {
        const CChromaPair& pair = textPairs[i];
        const QRect& row = layout.textRows[i];
        q.FillRectangle(dc, row.left(), row.top(), row.width(), row.height(), pair.back);
        // The label at the three sizes, smallest first, each in a third of the row.
        const int pad = std::max(2, row.height() / 8);
        for (int k = 0; k < 3; ++k) {
            const int x0 = row.left() + PartEdge(k, 3, row.width());
            const int x1 = row.left() + PartEdge(k + 1, 3, row.width());
            const QRect cell(x0 + pad, row.top(), x1 - x0 - 2 * pad, row.height());
            // A size that would not fit the row with two pixels to spare is left out, so low rows
            // lose their larger labels first: 33 pixel text needs a row 35 high.
            if (pixels[k] + 2 <= row.height())
                DrawChromaText(context, cell, QString::fromUtf8(pair.label), pixels[k], pair.fore);
        }
    }

    const std::vector<CChromaPair>& linePairs = ChromaLinePairs();
    // Must stay the same formula as in ChromaLayout, or the labels would run into the blocks or
    // stand away from them.
    const int labelHeight =
        layout.verticalLines.empty() ? 0 : std::max(kChromaSmallestText + 2, size.height() / 40);
    for (size_t i = 0; i < linePairs.size(); ++i) {
        const CChromaPair& pair = linePairs[i];
        for (const bool vertical : {true, false}) {
            const QRect& block = vertical ? layout.verticalLines[i] : layout.horizontalLines[i];
            // A block without area loses its label as well.
            if (block.isEmpty())
                continue;
            // Only a position is passed, so drawImage does not stretch the block; scaling would
            // mix the one-pixel lines and imitate the very fault being tested.
            dc.drawImage(block.topLeft(), ChromaLineBlock(block.size(), pair, vertical));
            const QRect label(block.left(), block.top() - labelHeight, block.width(), labelHeight);
            DrawChromaText(context, label,
                           QString::fromUtf8(pair.label) +
                               (vertical ? QStringLiteral(", vertical") : QStringLiteral(", horizontal")),
                           std::max(kChromaSmallestText, labelHeight * 2 / 3), kChromaLabelColor);
        }
    }
    // As large as fits the width, at most 16 px.
    const QRect& reading = layout.reading;
    // On 1920 x 1080 the height allows 26 and the width 29, so the cap of 16 decides.
    const int readingPixels =
        std::clamp(std::min(reading.height() * 2 / 5, reading.width() / 64), kChromaSmallestText, 16);
    for (int k = 0; k < 2; ++k) {
        const int y0 = reading.top() + PartEdge(k, 2, reading.height());
        const int y1 = reading.top() + PartEdge(k + 1, 2, reading.height());
        DrawChromaText(context, QRect(reading.left(), y0, reading.width(), y1 - y0), kChromaReading[k],
                       readingPixels, kChromaLabelColor, StringAlignmentCenter);
    }
}

} // namespace vistrel
