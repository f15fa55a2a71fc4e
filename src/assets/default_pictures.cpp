// The four default user pictures: a mountain lake at dawn, a colour wheel, a city at night and a tulip
// field. Drawn from fixed seeds, so every build gives the same pictures.
#include "asset_art.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <random>
#include <vector>

namespace vistrel {

namespace AssetArt {

namespace {

constexpr double kPi = 3.14159265358979323846;

void SmoothShapes(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// A ridge line across the width: a few sines plus random detail, between `top` and `top + depth`.
QPainterPath Ridge(std::mt19937& rng, double w, double h, double top, double depth, double roughness) {
    // The path starts and ends at the depth h, so filling it colours all the ground below the
    // ridge down to that line. The three phases come from the caller's generator, so successive
    // calls give different ridges and their order decides which is which.
    std::uniform_real_distribution<double> phase(0, 2 * kPi);
    const double p1 = phase(rng), p2 = phase(rng), p3 = phase(rng);
    std::normal_distribution<double> noise(0, roughness);
    QPainterPath path;
    path.moveTo(0, h);
    double jitter = 0;
    // One point for each 4 pixels, with the end included, so a width divisible by 4 gets its last
    // point right on the edge.
    for (int x = 0; x <= int(w); x += 4) {
        const double t = x / w;
        // Each step keeps 0.8 of the last offset and adds new noise, so the line wanders instead
        // of flickering. The spread settles at the roughness divided by 0.6: a roughness of 1.2
        // gives about 2 pixels.
        jitter = 0.8 * jitter + noise(rng);
        // The sine weights 0.28, 0.15 and 0.07 add up to 0.5, so the sines alone stay within the
        // depth. The jitter comes on top and is not clamped, so a peak can go slightly past it.
        const double y = top +
                         depth * (0.5 + 0.28 * std::sin(t * 5.1 + p1) + 0.15 * std::sin(t * 11.3 + p2) +
                                  0.07 * std::sin(t * 27.0 + p3)) +
                         jitter;
        path.lineTo(x, y);
    }
    path.lineTo(w, h);
    path.closeSubpath();
    return path;
}

// The land is painted into an image of its own, because the lake needs a finished copy of it to
// mirror. Ridges and ripples have separate generators, so a change to the number of ridges leaves
// the water and the pines as they are.
QImage MountainLake(QSize size) {
    const double w = size.width(), h = size.height();
    const double horizon = h * 0.64;
    QImage land(size, QImage::Format_RGB32);
    land.fill(Qt::black); // anti-aliased edges blend with what lies beneath, which must be defined
    {
        // The inner block ends this painter before the land is read below.
        QPainter p(&land);
        SmoothShapes(p);
        QLinearGradient sky(0, 0, 0, horizon);
        sky.setColorAt(0, QColor(0x12, 0x1F, 0x4A));
        sky.setColorAt(0.3, QColor(0x4A, 0x4F, 0x8E));
        sky.setColorAt(0.55, QColor(0xE0, 0x8A, 0x74));
        sky.setColorAt(0.8, QColor(0xFB, 0xCF, 0x8E));
        // Two rows more than needed, so that no dark seam shows where the horizon falls on a
        // fraction of a pixel. The lake covers the surplus later.
        p.fillRect(QRectF(0, 0, w, horizon + 2), sky);
        const QPointF sun(w * 0.66, h * 0.34);
        QRadialGradient halo(sun, h * 0.45);
        halo.setColorAt(0, QColor(255, 236, 190, 200));
        halo.setColorAt(0.25, QColor(255, 190, 130, 70));
        halo.setColorAt(1, QColor(255, 160, 120, 0));
        p.fillRect(QRectF(0, 0, w, horizon), halo);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 247, 225));
        p.drawEllipse(sun, h * 0.045, h * 0.045);

        std::mt19937 rng(1);
        const QColor layers[] = {QColor(0x8C, 0x6F, 0x9E), QColor(0x5E, 0x4B, 0x7F), QColor(0x38, 0x31, 0x5C),
                                 QColor(0x1C, 0x1D, 0x36)};
        const double tops[] = {0.33, 0.41, 0.48, 0.55};
        // From far to near, so each ridge covers the foot of the one behind. They start lower, get
        // flatter and become rougher: depth falls from 0.13 to 0.085 of the height while roughness
        // grows from 1.2 to 3. The nearest one's sines reach 0.635, just above the horizon at
        // 0.64.
        for (int i = 0; i < 4; ++i) {
            QPainterPath ridge = Ridge(rng, w, horizon, h * tops[i], h * (0.13 - i * 0.015), 1.2 + i * 0.6);
            p.setBrush(layers[i]);
            p.drawPath(ridge);
        }
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    SmoothShapes(p);
    p.drawImage(0, 0, land);
    // The lake mirrors the land, darker and bluer, broken by ripples.
    const QImage mirrored = land.copy(0, 0, int(w), int(horizon)).mirrored(false, true);
    // Source and target have the same size, so the reflection is not scaled. The lake is 0.36 of
    // the height and the land 0.64, so at a height of 1000 the lake shows the nearest 360 rows of
    // land, which still include the sun.
    p.drawImage(QRectF(0, horizon, w, h - horizon), mirrored, QRectF(0, 0, w, h - horizon));
    // The tint grows from alpha 90 at the horizon to 210 at the bottom, so the reflection fades
    // towards the viewer.
    QLinearGradient depth(0, horizon, 0, h);
    depth.setColorAt(0, QColor(0x10, 0x24, 0x48, 90));
    depth.setColorAt(1, QColor(0x06, 0x10, 0x24, 210));
    p.fillRect(QRectF(0, horizon, w, h - horizon), depth);
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> ux(0, w), uy(0, 1), ulen(20, 160);
    for (int i = 0; i < 260; ++i) {
        const double t = uy(rng);
        // Squaring t crowds the ripples towards the horizon, as distance would: t = 0.5 lands a
        // quarter of the way down. The same t makes near ripples longer, thicker and fainter, with
        // the width going from 1 to 3 and alpha from 62 to 12.
        const double y = horizon + 4 + t * t * (h - horizon);
        const double len = ulen(rng) * (0.4 + t);
        p.setPen(QPen(QColor(255, 225, 190, int(50 * (1 - t) + 12)), 1 + t * 2));
        const double x = ux(rng);
        p.drawLine(QPointF(x, y), QPointF(x + len, y));
    }
    // A dark shore with pines in front.
    QPainterPath shore;
    shore.moveTo(0, h);
    shore.lineTo(0, h * 0.86);
    shore.cubicTo(w * 0.15, h * 0.83, w * 0.3, h * 0.9, w * 0.42, h * 0.93);
    shore.lineTo(w * 0.42, h);
    shore.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0A, 0x0D, 0x18));
    p.drawPath(shore);
    // The pines draw from the same generator as the ripples, so changing the number of ripples
    // also changes the trees' heights.
    std::uniform_real_distribution<double> tall(0.1, 0.22);
    for (int i = 0; i < 7; ++i) {
        const double x = w * (0.02 + i * 0.05);
        const double base = h * (0.87 + i * 0.006);
        const double height = h * tall(rng);
        QPolygonF tree;
        // Four triangles from the bottom up. Each is 0.3 of the tree's height but sits just 0.23
        // above the last, so they overlap and the outline stays closed, while the half width
        // shrinks from 0.2 to 0.08. The polygon is cleared after each one, or the next would be
        // joined to it.
        for (int k = 0; k < 4; ++k) {
            const double top = base - height * (0.3 + k * 0.23);
            const double half = height * (0.2 - k * 0.04);
            tree << QPointF(x - half, top + height * 0.3) << QPointF(x, top)
                 << QPointF(x + half, top + height * 0.3);
            p.drawPolygon(tree);
            tree.clear();
        }
        p.fillRect(QRectF(x - 2, base - height * 0.3, 4, height * 0.3), QColor(0x0A, 0x0D, 0x18));
    }
    return image;
}

QImage ColorWheel(QSize size) {
    const double w = size.width(), h = size.height();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    SmoothShapes(p);
    QRadialGradient ground(QPointF(w * 0.4, h * 0.42), w * 0.8);
    ground.setColorAt(0, QColor(0x2C, 0x30, 0x3A));
    ground.setColorAt(1, QColor(0x0C, 0x0D, 0x10));
    p.fillRect(image.rect(), ground);

    const QPointF centre(w * 0.36, h * 0.43);
    const double r = h * 0.33;
    // A conical gradient runs counter-clockwise from its start angle, so red is at the top.
    QConicalGradient hue(centre, 90);
    // Thirteen stops for twelve steps of 30 degrees. The fmod turns the last one back into hue 0,
    // so the circle closes on the red it began with and shows no seam.
    for (int i = 0; i <= 12; ++i)
        hue.setColorAt(i / 12.0, QColor::fromHsvF(std::fmod(i / 12.0, 1.0), 1, 1));
    p.setPen(Qt::NoPen);
    p.setBrush(hue);
    p.drawEllipse(centre, r, r);
    // White laid over the hues, solid in the middle and clear at the rim, gives the fall in
    // saturation without setting single pixels.
    QRadialGradient white(centre, r);
    white.setColorAt(0, QColor(255, 255, 255, 255));
    white.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(white);
    p.drawEllipse(centre, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 60), 3));
    p.drawEllipse(centre, r + 6, r + 6);

    // Glossy swatches of the primaries and secondaries.
    const QColor swatches[] = {QColor(0xE5, 0x2B, 0x2B), QColor(0xF2, 0xC4, 0x1B), QColor(0x2F, 0xB3, 0x4A),
                               QColor(0x1E, 0xB5, 0xC9), QColor(0x2A, 0x5C, 0xD8), QColor(0xC2, 0x36, 0xC9)};
    for (int i = 0; i < 6; ++i) {
        // Two columns and three rows: i = 3 gives column 1, row 1. Both distances are taken from
        // the height, so the spacing keeps its shape in a wide picture. Centres 0.17 apart with a
        // radius of 0.075 leave a gap of 0.02.
        const QPointF c(w * 0.74 + (i % 2) * h * 0.17, h * 0.18 + (i / 2) * h * 0.2);
        const double s = h * 0.075;
        // The bright spot is shifted up and left by 0.4 of the radius. The far side of the disc is
        // then about 1.57 radii away, so a gradient of 1.6 just covers it and the darkest tone
        // falls at the lower right rim.
        QRadialGradient gloss(c - QPointF(s * 0.4, s * 0.4), s * 1.6);
        gloss.setColorAt(0, swatches[i].lighter(150));
        gloss.setColorAt(0.5, swatches[i]);
        gloss.setColorAt(1, swatches[i].darker(170));
        p.setPen(Qt::NoPen);
        p.setBrush(gloss);
        p.drawEllipse(c, s, s);
    }

    // A stepped and a smooth gray ramp along the bottom.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF ramp(w * 0.06, h * 0.83, w * 0.88, h * 0.06);
    for (int i = 0; i < 16; ++i) {
        // Sixteen steps of 17 run from 0 to exactly 255.
        const int v = i * 17;
        p.fillRect(
            QRectF(ramp.left() + i * ramp.width() / 16, ramp.top(), ramp.width() / 16 + 0.5, ramp.height()),
            QColor(v, v, v));
    }
    // Takes the same left and right ends as the stepped ramp, so the two can be compared one above
    // the other.
    QLinearGradient smooth(ramp.left(), 0, ramp.right(), 0);
    smooth.setColorAt(0, Qt::black);
    smooth.setColorAt(1, Qt::white);
    p.fillRect(QRectF(ramp.left(), ramp.bottom() + h * 0.015, ramp.width(), ramp.height() * 0.6), smooth);
    return image;
}

QImage CityAtNight(QSize size) {
    const double w = size.width(), h = size.height();
    const double waterline = h * 0.74;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black); // the sky's and the river's anti-aliased seam blends with what lies beneath
    QPainter p(&image);
    SmoothShapes(p);
    QLinearGradient sky(0, 0, 0, waterline);
    sky.setColorAt(0, QColor(0x03, 0x05, 0x12));
    sky.setColorAt(0.6, QColor(0x14, 0x1C, 0x3E));
    sky.setColorAt(1, QColor(0x4A, 0x2F, 0x5A));
    p.fillRect(QRectF(0, 0, w, waterline), sky);

    // One generator serves the stars and then the buildings, so adding or removing a star also
    // changes the whole skyline.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 1);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 420; ++i) {
        const double y = u(rng) * waterline * 0.7;
        p.setBrush(QColor(255, 255, 255, int(60 + 180 * u(rng))));
        // The product of two random numbers is small more often than large, so most stars are near
        // 0.6 in radius and few come close to 1.9.
        const double s = 0.6 + 1.3 * u(rng) * u(rng);
        p.drawEllipse(QPointF(u(rng) * w, y), s, s);
    }
    // A crescent moon.
    QPainterPath moon;
    moon.addEllipse(QPointF(w * 0.8, h * 0.16), h * 0.055, h * 0.055);
    QPainterPath bite;
    // A slightly smaller disc, moved up and to the right, is cut away and leaves a crescent open
    // to that side. Because it is cut and not painted over, the sky and stars behind remain
    // visible.
    bite.addEllipse(QPointF(w * 0.8 + h * 0.025, h * 0.16 - h * 0.015), h * 0.05, h * 0.05);
    p.setBrush(QColor(0xF6, 0xEE, 0xD2));
    p.drawPath(moon.subtracted(bite));

    // Two rows of buildings with lit windows, the far row lighter.
    QImage city(size, QImage::Format_ARGB32_Premultiplied);
    city.fill(Qt::transparent);
    {
        QPainter c(&city);
        for (int row = 0; row < 2; ++row) {
            // Starts left of the picture, so the first building is cut by the edge and the row
            // does not seem to begin there.
            double x = -20;
            while (x < w) {
                // Widths are in pixels: 40 to 100 in the far row, 60 to 150 in the near one.
                // Heights follow the picture instead, 0.18 to 0.48 of it for the far row and 0.1
                // to 0.36 for the near one, so the far buildings mostly rise above those in front.
                const double bw = (row == 0 ? 40 : 60) + u(rng) * (row == 0 ? 60 : 90);
                const double bh = h * (row == 0 ? 0.18 + u(rng) * 0.3 : 0.1 + u(rng) * 0.26);
                const double top = waterline - bh;
                const QColor body = row == 0 ? QColor(0x1C, 0x22, 0x3A) : QColor(0x0D, 0x10, 0x1C);
                c.fillRect(QRectF(x, top, bw, bh), body);
                const double cell = row == 0 ? 9 : 12;
                // Windows stand on a grid of 1.3 by 1.5 cells and fill 0.6 by 0.75 of a cell,
                // which leaves wall between them. The bounds keep a margin at the building's sides
                // and foot.
                for (double wy = top + cell * 0.8; wy < waterline - cell; wy += cell * 1.5) {
                    for (double wx = x + cell * 0.6; wx < x + bw - cell * 0.6; wx += cell * 1.3) {
                        // One draw decides each window: below 0.62 it stays dark, up to 0.9 it is
                        // warm yellow, and the remaining tenth is bluish.
                        const double roll = u(rng);
                        if (roll < 0.62)
                            continue;
                        const QColor lit = roll < 0.9 ? QColor(0xFF, 0xD2, 0x7A) : QColor(0xA8, 0xD8, 0xFF);
                        c.fillRect(QRectF(wx, wy, cell * 0.6, cell * 0.75), row == 0 ? lit.darker(130) : lit);
                    }
                }
                // The step includes the building's width, at least 40 pixels, so the loop always
                // moves on and ends.
                x += bw + (row == 0 ? 4 : 10) * u(rng);
            }
        }
    }
    p.drawImage(0, 0, city);
    // The river reflects the lights in long vertical streaks.
    QLinearGradient water(0, waterline, 0, h);
    water.setColorAt(0, QColor(0x10, 0x14, 0x2A));
    water.setColorAt(1, QColor(0x02, 0x03, 0x08));
    p.fillRect(QRectF(0, waterline, w, h - waterline), water);
    // Cut at the waterline and flipped, so the feet of the buildings come first and meet the
    // water.
    const QImage reflection = city.copy(0, 0, int(w), int(waterline)).mirrored(false, true);
    p.setOpacity(0.45);
    // The water is drawn in 60 strips, each moved sideways by up to 6 pixels along a sine, which
    // breaks the reflection up. One extra pixel of height closes the seams. The source advances
    // 1.4 times as fast as the target, so the buildings appear shortened.
    for (int i = 0; i < 60; ++i) {
        const double y = waterline + i * (h - waterline) / 60;
        const double shift = 6 * std::sin(i * 1.7);
        p.drawImage(QRectF(shift, y, w, (h - waterline) / 60 + 1), reflection,
                    QRectF(0, (y - waterline) * 1.4, w, (h - waterline) / 60 * 1.4));
    }
    p.setOpacity(1);
    return image;
}

QImage TulipField(QSize size) {
    const double w = size.width(), h = size.height();
    const double horizon = h * 0.42;
    QImage image(size, QImage::Format_RGB32);
    // The sky, hills and field leave a thin seam of soft edges near the horizon: it must blend with the
    // hills' green, not with whatever the new image's memory held.
    image.fill(QColor(0x5E, 0x8F, 0x4E));
    QPainter p(&image);
    SmoothShapes(p);
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(0x2E, 0x7B, 0xD6));
    sky.setColorAt(1, QColor(0xB8, 0xDD, 0xF7));
    p.fillRect(QRectF(0, 0, w, horizon + 2), sky);
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> u(0, 1);
    // Soft clouds.
    for (int c = 0; c < 5; ++c) {
        const QPointF at(u(rng) * w, horizon * (0.15 + 0.45 * u(rng)));
        for (int k = 0; k < 7; ++k) {
            const QPointF puff = at + QPointF((u(rng) - 0.5) * w * 0.16, (u(rng) - 0.5) * h * 0.04);
            const double r = h * (0.04 + 0.04 * u(rng));
            // The white has faded to nothing at the radius, so the puffs have no hard rim and
            // seven overlapping ones melt into a cloud.
            QRadialGradient g(puff, r);
            g.setColorAt(0, QColor(255, 255, 255, 170));
            g.setColorAt(1, QColor(255, 255, 255, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(puff, r * 1.6, r);
        }
    }
    // Distant hills and a windmill.
    QPainterPath hills;
    // The shape reaches 20 pixels below the horizon. The field is painted later from 4 pixels
    // below it and covers the rest, so no sky shows between them.
    hills.moveTo(0, horizon + 6);
    hills.cubicTo(w * 0.25, horizon - h * 0.05, w * 0.45, horizon + h * 0.02, w * 0.7, horizon - h * 0.03);
    hills.cubicTo(w * 0.85, horizon - h * 0.05, w * 0.95, horizon, w, horizon);
    hills.lineTo(w, horizon + 20);
    hills.lineTo(0, horizon + 20);
    hills.closeSubpath();
    p.setBrush(QColor(0x5E, 0x8F, 0x4E));
    p.drawPath(hills);
    // The mill stands at the height where the two hill curves meet, close to their joint at 0.7 of
    // the width, so its foot rests on the ridge.
    const QPointF mill(w * 0.72, horizon - h * 0.03);
    QPolygonF tower;
    tower << mill + QPointF(-14, 0) << mill + QPointF(14, 0) << mill + QPointF(8, -h * 0.12)
          << mill + QPointF(-8, -h * 0.12);
    p.setBrush(QColor(0x6B, 0x4A, 0x3A));
    p.drawPolygon(tower);
    const QPointF hub = mill + QPointF(0, -h * 0.12);
    p.setPen(QPen(QColor(0xEF, 0xE8, 0xDC), 4, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 4; ++k) {
        // The blades stand at 20, 110, 200 and 290 degrees. The 20 keeps them from forming an
        // upright cross.
        const double a = (20 + k * 90) * kPi / 180;
        p.drawLine(hub, hub + QPointF(std::cos(a), std::sin(a)) * h * 0.09);
    }
    // Without this the stripes and tulips below would be outlined with the blades' thick pen.
    p.setPen(Qt::NoPen);

    // Rows of tulips running to a vanishing point on the horizon.
    p.fillRect(QRectF(0, horizon + 4, w, h - horizon), QColor(0x3C, 0x6E, 0x2A));
    const QColor colors[] = {QColor(0xE0, 0x1E, 0x2E), QColor(0xF7, 0xC8, 0x1E), QColor(0xF2, 0x6F, 0xA8),
                             QColor(0x8E, 0x3C, 0xC4), QColor(0xF4, 0x7A, 0x1F), QColor(0xF5, 0xF0, 0xE8)};
    const QPointF vanish(w * 0.5, horizon);
    const int rows = 14;
    for (int i = 0; i < rows; ++i) {
        // Fourteen bands divide the bottom edge from -1.2 to 2.2 widths, evenly about the middle.
        // They reach far outside the picture because they narrow to a point, and the outer ones
        // are needed to fill the sides further up. Each band is 0.243 of the width, of which the
        // stripe takes 70 percent and the green path the rest.
        const double x0 = -w * 1.2 + i * (w * 3.4 / rows);
        const double x1 = x0 + w * 3.4 / rows * 0.7;
        QPolygonF stripe;
        stripe << vanish << QPointF(x0, h) << QPointF(x1, h);
        // Darker than the flowers scattered on top, so that these stand out and the gaps between
        // them look like shade.
        p.setBrush(colors[i % 6].darker(140));
        p.drawPolygon(stripe);
    }
    for (int k = 0; k < 9000; ++k) {
        const int row = int(u(rng) * rows);
        // The power pushes the flowers towards the horizon, where the field is seen at a flatter
        // angle: 0.5 becomes about 0.29.
        const double depth = std::pow(u(rng), 1.8);
        const double y = horizon + 6 + depth * (h - horizon);
        const double t = (y - horizon) / (h - horizon);
        // The same band formula as for the stripes above. The two have to be changed together, or
        // the flowers leave their rows.
        const double x0 = -w * 1.2 + row * (w * 3.4 / rows);
        const double across = x0 + u(rng) * (w * 3.4 / rows * 0.7);
        // The spot is chosen on the bottom edge and then drawn towards the vanishing point: t = 1
        // leaves it there, and t = 0.5 puts it halfway. This keeps each flower inside its stripe
        // at any depth.
        const double x = vanish.x() + (across - vanish.x()) * t;
        // The radius grows with nearness, from about 1 pixel at the horizon to about 8 at the
        // bottom.
        const double r = 1 + t * 7;
        const QColor base = colors[row % 6];
        // A factor below 100 makes lighter() darken, so the range from 90 to 130 gives both
        // slightly darker and clearly brighter flowers.
        p.setBrush(base.lighter(int(90 + 40 * u(rng))));
        p.drawEllipse(QPointF(x, y), r * 0.8, r);
    }
    return image;
}

} // namespace

// Numbers 1 to 3 pick the lake, the wheel and the city. Any other number gives the tulip field, so
// there is no failing value.
QImage DrawDefaultPicture(int n, QSize size) {
    switch (n) {
    case 1:
        return MountainLake(size);
    case 2:
        return ColorWheel(size);
    case 3:
        return CityAtNight(size);
    default:
        return TulipField(size);
    }
}

} // namespace AssetArt

} // namespace vistrel
