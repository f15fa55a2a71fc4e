// Subpixel layout: lines that light single channels in turn look most neutral where their order matches
// the panel's subpixels; the others fringe in colour. White one-pixel lines and small text show the
// fringes of panels without RGB stripes (WOLED, QD-OLED).
#include "patterns/subpixel_layout.h"

#include "drawing/quillon.h"
#include "patterns/text_face.h"

#include <QPainter>

#include <algorithm>

namespace vistrel {

namespace {

constexpr QRgb kSubpixelLabelColor = 0xFFBFBFBF;

// Spacing between and around the parts: a thirtieth of the height, so 36 pixels at 1080 rows, and
// at least 2 on tiny clients.
int SubpixelMargin(QSize size) {
    return std::max(2, size.height() / 30);
}

// The three bands top to bottom: squares, line blocks, fringe strip.
int SubpixelBandEdge(QSize size, int i) {
    // Multiplying before dividing makes edge 3 exactly the height; at 1080 rows the edges are 0,
    // 324, 756 and 1080.
    static constexpr int kEdges[] = {0, 3, 7, 10}; // in tenths of the height
    return size.height() * kEdges[i] / 10;
}

// `pixels` is a height in pixels, turned into points at 96 dpi: 16 pixels become 12 points. Text
// that would be too small to read is left out without a sign to the caller.
void DrawSubpixelText(CRenderContext& context, const QRect& rect, const QString& text, int pixels, QRgb color,
                      StringAlignment alignment = StringAlignmentCenter) {
    if (rect.height() < 8 || pixels < 6)
        return;
    context.quillon.DrawString(context.painter, rect.left(), rect.top(), rect.width(), rect.height(), text,
                               CTextFace::kFamily, pixels * 72.0 / 96.0, FontStyleRegular, color, alignment,
                               StringAlignmentCenter, TextRenderingHintSystemDefault);
}

} // namespace

// The side is the smaller of what the band's height and the client's width allow. At 1920 x 1080
// these are 270 and 278, so the squares are 270 wide, 306 apart, and start at 60, which leaves 60
// free on the right too. A client too small gives side 0.
QRect SubpixelSquareRect(QSize size, int index) {
    const int margin = SubpixelMargin(size);
    const int count = int(kSubpixelSquares.size());
    const int top = SubpixelBandEdge(size, 0) + margin;
    const int side = std::max(
        0, std::min(SubpixelBandEdge(size, 1) - top - margin / 2, (size.width() - margin) / count - margin));
    const int span = side + margin;
    const int left = (size.width() - count * span + margin) / 2;
    return QRect(left + index * span, top, side, side);
}

// Derived from the block, which keeps room for it: the height here and the gap of 2 must match
// `labelHeight` in SubpixelBlockRect, or the label leaves its band.
QRect SubpixelLabelRect(QSize size, int index) {
    const QRect block = SubpixelBlockRect(size, index);
    const int height = std::max(8, size.height() / 40);
    return QRect(block.left(), block.top() - height - 2, block.width(), height);
}

// Four blocks share the width with five margins. At 1920 x 1080 each is 435 wide, the first at 36
// and the last ending at 1884; rows 371 to 737 remain below the label.
QRect SubpixelBlockRect(QSize size, int index) {
    const int margin = SubpixelMargin(size);
    const int count = int(kSubpixelBlocks.size());
    const int labelHeight = std::max(8, size.height() / 40) + 2;
    const int top = SubpixelBandEdge(size, 1) + margin / 2 + labelHeight;
    const int bottom = SubpixelBandEdge(size, 2) - margin / 2;
    const int width = (size.width() - (count + 1) * margin) / count;
    return QRect(margin + index * (width + margin), top, std::max(0, width), std::max(0, bottom - top));
}

// Half a margin stays free above and below: at 1920 x 1080 the strip is 1848 x 288 at (36, 774).
QRect SubpixelFringeRect(QSize size) {
    const int margin = SubpixelMargin(size);
    return QRect(margin, SubpixelBandEdge(size, 2) + margin / 2, size.width() - 2 * margin,
                 std::max(0, SubpixelBandEdge(size, 3) - SubpixelBandEdge(size, 2) - margin));
}

void RenderSubpixelLayout(CRenderContext& context) {
    QPainter& dc = context.painter;
    CQuillon& q = context.quillon;
    const QSize size = context.client.size();
    if (size.isEmpty())
        return;
    q.FillRectangle(dc, 0, 0, size.width(), size.height(), kOpaqueBlack);

    for (int i = 0; i < int(kSubpixelSquares.size()); ++i) {
        const QRect r = SubpixelSquareRect(size, i);
        // Below three pixels the inset fill would have no width left inside the border.
        if (r.width() < 3)
            continue;
        // The white square shows only as the one-pixel rim that the smaller coloured fill leaves.
        q.FillRectangle(dc, r.left(), r.top(), r.width(), r.height(), kOpaqueWhite);
        q.FillRectangle(dc, r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2,
                        kSubpixelSquares[size_t(i)]);
    }

    for (int i = 0; i < int(kSubpixelBlocks.size()); ++i) {
        const CSubpixelBlock& layout = kSubpixelBlocks[size_t(i)];
        const QRect r = SubpixelBlockRect(size, i);
        if (r.isEmpty())
            continue;
        // The image has the block's own size and is drawn unscaled, since scaling would blend
        // neighbouring one-pixel lines and mix their channels. In the RGB block column 4 takes
        // order[4 % 3], green.
        QImage block(r.size(), QImage::Format_RGB32);
        for (int y = 0; y < block.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(block.scanLine(y));
            for (int x = 0; x < block.width(); ++x)
                line[x] = layout.order[size_t((layout.vertical ? x : y) % 3)];
        }
        dc.drawImage(r.topLeft(), block);
        // The lowest label, 8 pixels high, asks for 8 * 4 / 5 = 6 pixels, just the least that
        // DrawSubpixelText still draws.
        const QRect label = SubpixelLabelRect(size, i);
        DrawSubpixelText(context, label, QString::fromLatin1(layout.label), label.height() * 4 / 5,
                         kSubpixelLabelColor);
    }

    // One-pixel white lines, standing and lying, four pixels apart, then text at small sizes.
    const QRect fringe = SubpixelFringeRect(size);
    if (fringe.height() < 16)
        return;
    // The lines take the left third, half for each direction. Of 1848 pixels that is 616: columns
    // within the first 308, rows from 312 to 616, and the text starts at 624.
    const int linesWidth = fringe.width() / 3;
    for (int x = 0; x < linesWidth / 2; x += 4)
        q.FillRectangle(dc, fringe.left() + x, fringe.top(), 1, fringe.height(), kOpaqueWhite);
    for (int y = 0; y < fringe.height(); y += 4)
        q.FillRectangle(dc, fringe.left() + linesWidth / 2 + 4, fringe.top() + y, linesWidth / 2 - 4, 1,
                        kOpaqueWhite);
    const QRect text(fringe.left() + linesWidth + 8, fringe.top(), fringe.width() - linesWidth - 8,
                     fringe.height());
    const int rows = 4;
    // Sizes in pixels, capped by the row's height so that a line of text is not taller than its
    // row. In a low strip the rows fall under 8 pixels and DrawSubpixelText skips them.
    const int pixels[rows] = {9, 11, 13, 16};
    for (int k = 0; k < rows; ++k) {
        const int y0 = text.top() + PartEdge(k, rows, text.height());
        const int y1 = text.top() + PartEdge(k + 1, rows, text.height());
        DrawSubpixelText(
            context, QRect(text.left(), y0, text.width(), y1 - y0),
            QStringLiteral(
                "The most neutral block above names the layout.  Colour fringes on this white text "
                "and the lines beside it: WOLED or QD-OLED.  0123456789"),
            std::min(pixels[k], y1 - y0), kOpaqueWhite, StringAlignmentNear);
    }
}

} // namespace vistrel
