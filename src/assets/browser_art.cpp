// The browser's skin, button faces, logos, icon and cursor.
#include "asset_art.h"

#include "resources/browser_layout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace vistrel {

namespace AssetArt {

namespace {

// Colour bars of the logo marks and the skin's lower edge, as on a test card.
const std::array<QColor, 7> kBars{
    QColor(0xEE, 0xEE, 0xEE), QColor(0xEE, 0xEE, 0x00), QColor(0x00, 0xEE, 0xEE), QColor(0x00, 0xEE, 0x00),
    QColor(0xEE, 0x00, 0xEE), QColor(0xEE, 0x00, 0x00), QColor(0x00, 0x00, 0xEE)};

// Sizes are in pixels, so text takes the same room whatever resolution the image reports. A
// fraction is cut off, not rounded. Spacing is extra pixels between letters, and zero leaves the
// font's own spacing alone. The style hint steers the choice of a substitute where the named
// family is not installed.
QFont Font(double pixels, bool bold, double spacing = 0) {
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(int(pixels));
    font.setBold(bold);
    if (spacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The hints stay on the painter until changed. Code below that needs hard pixel edges switches
// Antialiasing off after this call, and has to switch it on again before drawing curves.
void Antialias(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The maker's mark: a ring of red, green and blue thirds around a white dot.
void DrawRingMark(QPainter& p, QPointF centre, double radius, double width) {
    // The pen straddles the edge of this box, so the ring reaches half a width to each side of the
    // radius: radius 14 with width 5.5 covers 11.25 to 16.75 from the centre.
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const std::array<QColor, 3> colors{QColor(0xF0, 0x4A, 0x3E), QColor(0x3E, 0xD0, 0x6A),
                                       QColor(0x3E, 0x8E, 0xF8)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(colors[size_t(i)], width, Qt::SolidLine, Qt::FlatCap));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arcs run from 96 to 204, 216 to 324 and 336 to 444 degrees, which leaves gaps of 12
        // degrees, one of them centred at the top. The flat caps keep the arc ends out of the
        // gaps.
        p.drawArc(box, (90 + i * 120 + 6) * 16, 108 * 16);
    }
    // Without this the dot would get a thick blue outline from the last arc's pen. The painter is
    // left with no pen, so a caller has to set one before it writes text.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius * 0.28, radius * 0.28);
}

// The buttons and link logos start from the piece of skin they will cover, so the background shows
// through around their rounded corners. The copy is separate, so painting on it leaves the skin
// unchanged. The position is in the skin's own pixels.
QImage Crop(const QImage& skin, QPoint position, QSize size) {
    return skin.copy(QRect(position, size)).convertToFormat(QImage::Format_RGB32);
}

// A raised tile with rounded corners, the ground of the buttons and link logos.
void DrawTile(QPainter& p, const QRectF& box, double radius, const QColor& top, const QColor& bottom,
              const QColor& edge) {
    // Callers pass a box that starts at 0.5 and is one pixel smaller than the image. The one-pixel
    // edge is centred on the box's outline, so it then fills whole pixels and does not blur across
    // two.
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, radius, radius);
    // A faint highlight along the top edge.
    p.setPen(QPen(QColor(255, 255, 255, 46), 1));
    // The line stops one radius short of each side, so it stays on the straight part of the edge
    // and does not cross the rounded corners.
    p.drawLine(QPointF(box.left() + radius, box.top() + 1), QPointF(box.right() - radius, box.top() + 1));
}

} // namespace

// Paints from back to front, so the order of the steps matters: the ground first, then glow,
// header, panel, footer and frame. The panel, bars and outer frame follow CBrowserLayout, but the
// header and footer texts have fixed coordinates and must be moved by hand if the window size
// changes.
QImage DrawSkin() {
    const QSize size = CBrowserLayout::kWindow;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    Antialias(p);
    const QRectF all(QPointF(0, 0), QSizeF(size));

    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0, kNavyTop);
    ground.setColorAt(1, kNavyBottom);
    p.fillRect(all, ground);
    // The centre lies above the window, so just the lower part of the glow is seen, down to y =
    // 400 below the centre. Its alpha is zero at the rim and stays zero beyond it, so filling the
    // whole window leaves no visible edge.
    QRadialGradient glow(QPointF(140, -60), 460);
    glow.setColorAt(0, QColor(0x46, 0x8C, 0xDC, 64));
    glow.setColorAt(1, QColor(0x46, 0x8C, 0xDC, 0));
    p.fillRect(all, glow);

    // Header: the mark, the name and version, and a line under them.
    const QRectF mark(18, 12, 28, 22);
    // Seven bars of 4 pixels make up the mark's width of 28.
    for (int i = 0; i < 7; ++i)
        p.fillRect(QRectF(mark.left() + i * 4, mark.top(), 4, mark.height()), kBars[size_t(i)]);
    p.fillRect(QRectF(mark.left(), mark.bottom() - 5, mark.width(), 5), QColor(0x10, 0x10, 0x10));
    for (int i = 0; i < 4; ++i) {
        // The four steps are 0x30, 0x70, 0xB0 and 0xF0, each 7 pixels wide, so together they also
        // span the 28 pixels of the mark.
        const int v = 0x30 + i * 0x40;
        p.fillRect(QRectF(mark.left() + i * 7, mark.bottom() - 5, 7, 5), QColor(v, v, v));
    }
    p.setPen(Qt::white);
    p.setFont(Font(21, true, 2.5));
    const QRectF name(56, 8, 170, 30);
    p.drawText(name, Qt::AlignLeft | Qt::AlignVCenter, "VISTREL");
    // Measured while the painter still holds the name's font with its letter spacing. After the
    // next setFont the width would be that of the small font, and the version would run into the
    // name.
    const double nameWidth = QFontMetricsF(p.font()).horizontalAdvance("VISTREL");
    p.setPen(kMuted);
    p.setFont(Font(12, false));
    // The "V" is joined to the version by the compiler, so VISTREL_VERSION has to be a string
    // literal.
    p.drawText(QRectF(56 + nameWidth + 6, 14, 80, 22), Qt::AlignLeft | Qt::AlignVCenter, "V" VISTREL_VERSION);
    p.setFont(Font(11, false, 1.2));
    p.setPen(QColor(0x7F, 0x98, 0xB8));
    p.drawText(QRectF(250, 12, 280, 22), Qt::AlignRight | Qt::AlignVCenter, "DISPLAY TEST PATTERNS");
    QLinearGradient rule(0, 0, size.width(), 0);
    // The same blue at four alphas: clear at both ends and strong between 15 and 85 percent, so
    // the line fades out before it meets the window's sides.
    rule.setColorAt(0, QColor(0x3C, 0x6F, 0xAA, 0));
    rule.setColorAt(0.15, QColor(0x3C, 0x6F, 0xAA, 200));
    rule.setColorAt(0.85, QColor(0x3C, 0x6F, 0xAA, 200));
    rule.setColorAt(1, QColor(0x3C, 0x6F, 0xAA, 0));
    p.fillRect(QRectF(0, 42, size.width(), 1), rule);

    // The sunken panel that holds the tree and the list, each in a thin frame.
    const QRect tree = CBrowserLayout::kTree;
    const QRect list = CBrowserLayout::kList;
    // One panel runs from the tree's top left to the list's bottom right, so it relies on the tree
    // being the left one. QRect's right() and bottom() name the last pixel inside, one less than
    // the true edge, so the 10.5 here gives the same margin as the 9.5 on the left.
    const QRectF panel(QPointF(tree.left() - 9.5, tree.top() - 7.5),
                       QPointF(list.right() + 10.5, list.bottom() + 9.5));
    p.setPen(QPen(QColor(0x2C, 0x52, 0x80), 1));
    p.setBrush(QColor(0x06, 0x11, 0x24, 150));
    p.drawRoundedRect(panel, 7, 7);
    // The control frames are single-pixel lines on whole coordinates, which antialiasing would
    // smear over two pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect& control : {tree, list}) {
        p.setPen(QColor(0x4D, 0x7E, 0xB8));
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the width and height of its rectangle. Moving
        // just the top left corner out by one therefore gives a frame that lies right outside the
        // control on all four sides, and the white fill does not touch it.
        p.drawRect(control.adjusted(-1, -1, 0, 0));
        p.fillRect(control, QColor(0xFF, 0xFF, 0xFF));
    }
    p.setRenderHint(QPainter::Antialiasing, true);

    // Footer: how to use the window, between the two logos.
    const QRectF help(112, 398, 416, 80);
    p.setPen(QColor(0xDC, 0xE6, 0xF2));
    p.setFont(Font(12, true));
    p.drawText(QRectF(help.left(), help.top() + 4, help.width(), 20), Qt::AlignCenter,
               "Choose a category, then click a pattern to show it.");
    p.setPen(kMuted);
    p.setFont(Font(11, false));
    p.drawText(QRectF(help.left(), help.top() + 28, help.width(), 18), Qt::AlignCenter,
               QString("Click or Enter: next pattern   \u00B7   Esc or right click: back"));
    p.drawText(QRectF(help.left(), help.top() + 46, help.width(), 18), Qt::AlignCenter,
               "Drag this window by its background.");

    // Colour bars along the lower edge.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Divided as a floating-point number so that the seven bars reach the right edge. Whole-number
    // widths would leave up to six pixels over.
    const double barWidth = size.width() / 7.0;
    for (int i = 0; i < 7; ++i)
        p.fillRect(QRectF(i * barWidth, size.height() - 4, barWidth, 4), kBars[size_t(i)].darker(115));
    p.setPen(QColor(0x35, 0x62, 0x98));
    p.setBrush(Qt::NoBrush);
    // One less in each direction, since the outline would otherwise put its right and bottom lines
    // outside the image. Drawn after the bars, so the frame also closes along the bottom.
    p.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
    return image;
}

// Glyph 0 is a dash, 1 is a cross on a red tile, and any other number gives the gear. The position
// tells which part of the skin lies under the button.
QImage DrawSmallButton(const QImage& skin, QPoint position, int glyph) {
    const QSize size = CBrowserLayout::kSmallButton;
    QImage image = Crop(skin, position, size);
    QPainter p(&image);
    Antialias(p);
    const QRectF box(0.5, 0.5, size.width() - 1, size.height() - 1);
    if (glyph == 1)
        DrawTile(p, box, 5, QColor(0xD2, 0x4B, 0x3E), QColor(0xA3, 0x2E, 0x24), QColor(0xE5, 0x7A, 0x6E));
    else
        DrawTile(p, box, 5, QColor(0x2C, 0x5A, 0x93), QColor(0x1A, 0x3C, 0x68), QColor(0x55, 0x88, 0xC4));
    // The gear alone is placed by this point. The dash and the cross have fixed coordinates
    // centred on x = 10.5, which is the middle of a button 21 pixels wide, so another button size
    // means changing them too.
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (glyph == 0) {
        p.drawLine(QPointF(6.5, 14), QPointF(14.5, 14));
    } else if (glyph == 1) {
        p.drawLine(QPointF(7, 7), QPointF(14, 14));
        p.drawLine(QPointF(14, 7), QPointF(7, 14));
    } else {
        // A gear: eight teeth around a ring.
        QPainterPath gear;
        gear.addEllipse(c, 5.2, 5.2);
        for (int i = 0; i < 8; ++i) {
            // A fresh transform for each tooth, so the turns do not add up. Qt applies the last
            // call first: the tooth is turned about the origin, where it was drawn, and then moved
            // to the centre.
            QTransform t;
            t.translate(c.x(), c.y());
            t.rotate(i * 45);
            QPainterPath tooth;
            // The tooth reaches from 7.6 down to 4.2 from the centre and the disc out to 5.2, so
            // they overlap and join without a gap.
            tooth.addRect(QRectF(-1.5, -7.6, 3, 3.4));
            // The shapes are merged instead of added to one path, because a path's default
            // odd-even fill would leave the overlaps of tooth and disc empty.
            gear = gear.united(t.map(tooth));
        }
        QPainterPath hole;
        hole.addEllipse(c, 2.1, 2.1);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The hole is cut out of the shape and not painted over it, so the tile's gradient shows
        // in the middle.
        p.drawPath(gear.subtracted(hole));
    }
    return image;
}

// The width follows the given size, but the ring and the caption sit at fixed heights. The
// caption's row ends at y = 58, so a lower image would cut it off.
QImage DrawMakerLink(const QImage& skin, QPoint position, QSize size) {
    QImage image = Crop(skin, position, size);
    QPainter p(&image);
    Antialias(p);
    DrawTile(p, QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 8, QColor(0x25, 0x55, 0x8E),
             QColor(0x13, 0x33, 0x5C), QColor(0x4A, 0x7D, 0xB9));
    DrawRingMark(p, QPointF(size.width() / 2.0, 25), 14, 5.5);
    // DrawRingMark leaves the painter without a pen, and text is drawn with the pen.
    p.setPen(Qt::white);
    p.setFont(Font(9, true, 0.6));
    p.drawText(QRectF(0, 45, size.width(), 13), Qt::AlignCenter, "CORVALYX");
    return image;
}

QImage DrawSisterLink(const QImage& skin, QPoint position, QSize size) {
    QImage image = Crop(skin, position, size);
    QPainter p(&image);
    Antialias(p);
    DrawTile(p, QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 8, QColor(0x1E, 0x6A, 0x6E),
             QColor(0x10, 0x40, 0x48), QColor(0x45, 0x9C, 0x9C));
    // A rounded diamond carrying the letter T.
    const QPointF c(size.width() / 2.0, 25);
    QPainterPath diamond;
    diamond.addRoundedRect(QRectF(-12, -12, 24, 24), 4, 4);
    // The path is turned, not the painter, so the gradient below still runs straight down the
    // image.
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotate(45);
    // A square of 24 turned by 45 degrees reaches 12 times the root of 2, about 17, from its
    // centre. The gradient therefore runs exactly from the top corner to the bottom one.
    QLinearGradient fill(c.x(), c.y() - 17, c.x(), c.y() + 17);
    fill.setColorAt(0, QColor(0x4F, 0xE0, 0xC0));
    fill.setColorAt(1, QColor(0x17, 0x9A, 0x86));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(t.map(diamond));
    p.setBrush(Qt::white);
    // Bar and stem start at the same height and are both centred on c, the bar 14 wide and the
    // stem 3.6. They are drawn as shapes, so the letter does not depend on a font.
    p.drawRect(QRectF(c.x() - 7, c.y() - 8, 14, 3.5));
    p.drawRect(QRectF(c.x() - 1.8, c.y() - 8, 3.6, 16));
    p.setPen(Qt::white);
    p.setFont(Font(9, true, 0.6));
    p.drawText(QRectF(0, 45, size.width(), 13), Qt::AlignCenter, "TELQUAR");
    return image;
}

// The content sits at the top, ending with the card's frame at row 136. Below that there is just
// the ground, so a view that shows the upper part alone still gets the marks whole.
QImage DrawMakerPicture() {
    const QSize size(63, 300);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    Antialias(p);
    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0, QColor(0x2B, 0x6C, 0xB4));
    ground.setColorAt(0.5, QColor(0x17, 0x48, 0x84));
    ground.setColorAt(1, QColor(0x0C, 0x2A, 0x52));
    p.fillRect(image.rect(), ground);
    DrawRingMark(p, QPointF(size.width() / 2.0, 30), 16, 6);
    p.setPen(Qt::white);
    p.setFont(Font(9, true, 0.6));
    p.drawText(QRectF(0, 52, size.width(), 13), Qt::AlignCenter, "CORVALYX");
    p.setPen(QColor(0xC6, 0xDA, 0xF2));
    p.setFont(Font(8, false));
    p.drawText(QRectF(0, 68, size.width(), 12), Qt::AlignCenter, "Vistrel V3");
    // A small test card below, shown on the taller information rows.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Whole-number steps do not divide 43 evenly, so each bar is drawn one pixel wider than the
    // step and the next covers the excess. The last bar starts at 36 and is 7 wide, ending exactly
    // at 43. The gray steps work alike: the last starts at 35 and is 8 wide.
    const QRect card(10, 104, 43, 32);
    for (int i = 0; i < 7; ++i)
        p.fillRect(QRect(card.left() + i * 43 / 7, card.top(), 43 / 7 + 1, 24), kBars[size_t(i)]);
    for (int i = 0; i < 6; ++i) {
        const int v = i * 51;
        p.fillRect(QRect(card.left() + i * 43 / 6, card.top() + 24, 43 / 6 + 1, 8), QColor(v, v, v));
    }
    p.setPen(QColor(255, 255, 255, 120));
    p.setBrush(Qt::NoBrush);
    p.drawRect(card.adjusted(-1, -1, 0, 0));
    return image;
}

// The drawing is laid out on a grid of 64 units and scaled to the side asked for; a side of 16
// gives a factor of 0.25. The image has to be cleared first, since a new QImage holds undefined
// pixels and the corners are never painted.
QImage DrawIcon(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(side / 64.0, side / 64.0);
    PaintIcon(p);
    return image;
}

// Draws in units of a 64 by 64 square under whatever transform the painter already has, so the
// caller sets the scale. Pen, brush and hints are changed and not restored. The stand comes first
// because the bezel, which ends at 46.5, has to cover its top at 45.
void PaintIcon(QPainter& p) {
    Antialias(p);
    // Stand and foot.
    QPainterPath stand;
    stand.moveTo(27, 45);
    stand.lineTo(37, 45);
    stand.lineTo(40, 55);
    stand.lineTo(24, 55);
    stand.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6B, 0x7C, 0x93));
    p.drawPath(stand);
    p.setBrush(QColor(0x4A, 0x59, 0x6E));
    p.drawRoundedRect(QRectF(15, 54, 34, 5), 2.5, 2.5);
    // Bezel and screen with colour bars over a gray ramp.
    p.setBrush(QColor(0x1A, 0x24, 0x33));
    p.setPen(QPen(QColor(0x0B, 0x10, 0x18), 1));
    p.drawRoundedRect(QRectF(3.5, 7.5, 57, 39), 4, 4);
    const QRectF screen(7, 11, 50, 32);
    p.setPen(Qt::NoPen);
    // The extra half unit hides the hairline seams that show where scaled edges fall between
    // pixels. Each next bar paints over it, so the order from left to right matters.
    for (int i = 0; i < 7; ++i)
        p.fillRect(QRectF(screen.left() + i * screen.width() / 7, screen.top(), screen.width() / 7 + 0.5, 23),
                   kBars[size_t(i)]);
    for (int i = 0; i < 5; ++i) {
        // Gives 0, 63, 127, 191 and 255, so the ramp ends in true black and white. With a height
        // of 9 it fills what the bars' 23 leave of the screen's 32.
        const int v = i * 255 / 4;
        p.fillRect(
            QRectF(screen.left() + i * screen.width() / 5, screen.top() + 23, screen.width() / 5 + 0.5, 9),
            QColor(v, v, v));
    }
}

QImage DrawHandCursor() {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const auto rounded = [](double x, double y, double w, double h, double r) {
        QPainterPath path;
        path.addRoundedRect(QRectF(x, y, w, h), r, r);
        return path;
    };
    // The index finger points up with its tip at (12, 1); three bent fingers, the thumb and the palm.
    QPainterPath hand = rounded(9.5, 0.8, 5, 17, 2.5);
    hand = hand.united(rounded(14.5, 8.5, 4.2, 10, 2.1));
    hand = hand.united(rounded(18.7, 10, 4.0, 9, 2.0));
    hand = hand.united(rounded(22.7, 11.5, 3.6, 8, 1.8));
    hand = hand.united(rounded(9.5, 14, 16.8, 12, 3.5));
    // The thumb is drawn with its joint near the origin, so the turn swings it about that joint.
    // The move then sets the joint at (10.5, 19), inside the palm, where the union hides it.
    QTransform thumb;
    thumb.translate(10.5, 19);
    thumb.rotate(-48);
    hand = hand.united(thumb.map(rounded(-9, -2.2, 10, 4.6, 2.3)));
    hand = hand.united(rounded(11.5, 24, 13, 6.5, 1.5));
    p.setPen(QPen(Qt::black, 1.1));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    // The union removed the edges between the fingers. These short, thinner and slightly
    // transparent lines bring them back at the fingers' borders, and the last one marks off the
    // wrist.
    p.setPen(QPen(QColor(0, 0, 0, 170), 0.9));
    p.drawLine(QPointF(14.6, 14), QPointF(14.6, 17.5));
    p.drawLine(QPointF(18.7, 15), QPointF(18.7, 18.5));
    p.drawLine(QPointF(22.7, 15.5), QPointF(22.7, 18.5));
    p.drawLine(QPointF(12, 26.5), QPointF(24, 26.5));
    return image;
}

// Laid out on a grid of 100 by 75 that is stretched to the size on each axis, so a size that is
// not 4:3 distorts the picture but does not cut it.
QImage DrawResponseTimeThumbnail(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    Antialias(p);
    const double sx = size.width() / 100.0;
    const double sy = size.height() / 75.0;
    p.scale(sx, sy);
    QLinearGradient ground(0, 0, 0, 75);
    ground.setColorAt(0, QColor(0x2A, 0x2F, 0x38));
    ground.setColorAt(1, QColor(0x16, 0x19, 0x1F));
    p.fillRect(QRectF(0, 0, 100, 75), ground);
    // A square moving right, smearing behind it as on a slow display.
    QLinearGradient smear(18, 0, 62, 0);
    // The gradient spans the same 18 to 62 as the rectangle it fills. The white square is painted
    // afterwards from 60 on and covers the smear's end, so no gap opens between them.
    smear.setColorAt(0, QColor(255, 255, 255, 0));
    smear.setColorAt(1, QColor(255, 255, 255, 150));
    p.fillRect(QRectF(18, 20, 44, 22), smear);
    p.fillRect(QRectF(60, 20, 22, 22), Qt::white);
    p.setPen(QPen(QColor(0x6F, 0xB8, 0xFF), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 56), QPointF(78, 56));
    p.setBrush(QColor(0x6F, 0xB8, 0xFF));
    p.setPen(Qt::NoPen);
    QPolygonF head;
    // The head starts at 76, before the line's end at 78, so its wide base hides the round cap.
    head << QPointF(84, 56) << QPointF(76, 51.5) << QPointF(76, 60.5);
    p.drawPolygon(head);
    return image;
}

QImage DrawPatchGeneratorThumbnail(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    Antialias(p);
    p.scale(size.width() / 100.0, size.height() / 75.0);
    p.fillRect(QRectF(0, 0, 100, 75), QColor(0x20, 0x20, 0x20));
    // The patch in the middle of the field, and the meter's round head over it on its cable.
    p.fillRect(QRectF(30, 22, 40, 32), QColor(0xE0, 0x40, 0x30));
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 2));
    // The cable starts at the centre of the head and is drawn before it, so the disc covers the
    // lower end and the cable seems to come out from behind.
    p.drawLine(QPointF(50, 38), QPointF(50, 4));
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(0xD8, 0xD8, 0xD8));
    p.drawEllipse(QPointF(50, 38), 11, 11);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawEllipse(QPointF(50, 38), 5, 5);
    return image;
}

// Variant 2 shows two narrow sheets, variant 1 one sheet with an arrow, and any other number the
// single sheet alone. The grid is 63 by 100 units, stretched to the size.
QImage DrawCheckupThumbnail(QSize size, int variant) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    Antialias(p);
    p.scale(size.width() / 63.0, size.height() / 100.0);
    QLinearGradient ground(0, 0, 0, 100);
    ground.setColorAt(0, QColor(0x2B, 0x6C, 0xB4));
    ground.setColorAt(1, QColor(0x0C, 0x2A, 0x52));
    p.fillRect(QRectF(0, 0, 63, 100), ground);
    // A sheet with ticked lines; two side by side to compare; an arrow on it to go on.
    const auto sheet = [&p](QRectF at) {
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        p.setBrush(QColor(0xF4, 0xF4, 0xF0));
        p.drawRoundedRect(at, 2, 2);
        for (int line = 0; line < 4; ++line) {
            // The four lines share the height left after a margin of 14, so sheets of different
            // heights use the same code: 56 high gives steps of 10.5, and 44 gives 7.5. The third
            // line gets a red tick, the others green.
            const double y = at.top() + 9 + line * (at.height() - 14) / 4;
            p.setPen(QPen(line == 2 ? QColor(0xC0, 0x30, 0x30) : QColor(0x20, 0x90, 0x40), 2));
            p.drawLine(QPointF(at.left() + 4, y), QPointF(at.left() + 6, y + 2));
            p.drawLine(QPointF(at.left() + 6, y + 2), QPointF(at.left() + 10, y - 3));
            p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1.5));
            p.drawLine(QPointF(at.left() + 13, y), QPointF(at.right() - 4, y));
        }
    };
    if (variant == 2) {
        sheet(QRectF(5, 22, 25, 44));
        sheet(QRectF(33, 22, 25, 44));
    } else {
        sheet(QRectF(13, 14, 37, 56));
    }
    if (variant == 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF0, 0xB0, 0x20));
        // Painted after the sheet because it overlaps the sheet's lower right corner. The sheet
        // leaves a gray pen set, hence the NoPen before it.
        p.drawPolygon(QPolygonF({QPointF(26, 74), QPointF(40, 74), QPointF(40, 68), QPointF(52, 80),
                                 QPointF(40, 92), QPointF(40, 86), QPointF(26, 86)}));
    }
    return image;
}

} // namespace AssetArt

} // namespace vistrel
