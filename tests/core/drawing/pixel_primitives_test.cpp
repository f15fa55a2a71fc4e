/*
 * Checks the drawing primitives pixel by pixel on tiny surfaces: the rounding of edges and spans,
 * row copies, polygons, ellipses and columns. The tests draw through the QPainter that Draw or
 * Shape hands them, then read the pixels back with Rgb or compare the image, written as text, with
 * a literal picture. Part edges, spans and shapes share one rule, by which the centre of a pixel
 * decides where it belongs. Row, shape and column fills also run on another image format and under
 * a clip, where the painter draws in place of a direct write, and both ways must agree.
 */
#include "drawing/pixel_primitives.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRegion>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace vistrel;

namespace {

// Has no alpha byte: Rgb gives a pixel without its alpha, so the two compare equal, and
// QColor::fromRgb ignores alpha and makes an opaque ink.
constexpr QRgb kInk = 0x123456;

// A band whose rows are told apart by their colour: row i is 0x0000ii; column x adds 0x00xx00.
QImage NumberedBand(int width, int rows) {
    QImage band = MakeRowBand(width, rows);
    // Rows count from 1, so no pixel of the band is the black of an untouched surface: row 0,
    // column 3 is 0x000301. This holds apart up to 255 rows; the number 256 would carry into the
    // column's byte.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            band.setPixel(x, y, 0xFF000000u | unsigned(x << 8) | unsigned(y + 1));
    return band;
}

// The image as text, one line per row: '#' for kInk, '.' for anything else.
std::string Picture(const QImage& image) {
    std::string text;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            text += Rgb(image, x, y) == kInk ? '#' : '.';
        text += '\n';
    }
    return text;
}

// A part's first pixel is the first whose centre lies at or past the part's edge, so equal parts tile a
// length with neither gap nor overlap, as filled rectangles do; a line along the edge lands on its floor.
TEST(RoundingTest, PartEdgesFollowPixelCentresAndLinesTheirFloor) {
    // For 1/3 of 767 the edge is at 255.67: pixel 255 has its centre at 255.5, before it, so the
    // part starts at 256, while the line falls to 255. For 1/2 of 5 the centre of pixel 2 lies
    // exactly on 2.5 and counts as past it. With 2000000000 a doubled product no longer fits a
    // signed 32-bit int.
    struct {
        int i, parts, length, edge, line;
    } const cases[] = {
        {0, 3, 767, 0, 0},      {1, 3, 767, 256, 255},  {2, 3, 767, 511, 511},
        {3, 3, 767, 767, 767},  {1, 2, 5, 2, 2},        {1, 4, 6, 1, 1},
        {3, 7, 1366, 585, 585}, {5, 7, 1366, 976, 975}, {1, 3, 2000000000, 666666667, 666666666},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PartEdge(c.i, c.parts, c.length), c.edge) << c.i << "/" << c.parts << " of " << c.length;
        EXPECT_EQ(PartLine(c.i, c.parts, c.length), c.line) << c.i << "/" << c.parts << " of " << c.length;
        // Pixel edge - 1 has its centre before i * length / parts, pixel edge at or past it.
        const double at = double(c.i) * c.length / c.parts;
        if (c.edge > 0)
            EXPECT_LT(c.edge - 1 + 0.5, at);
        EXPECT_GE(c.edge + 0.5, at);
    }
    // The parts of a grid over an area tile it exactly.
    const QRect area(3, -2, 101, 37);
    // Neither 101 / 7 nor 37 / 5 is whole, so part sizes vary: the first column ends at 14.43 and
    // takes 14 pixels, the second ends at 28.86 and takes 15. The region would show a gap, while
    // the pixel sum would exceed the area if parts overlapped.
    QRegion covered;
    int pixels = 0;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 7; ++column) {
            const QRect part = PartRect(column, 7, row, 5, area);
            EXPECT_FALSE(covered.intersects(part)) << column << "," << row;
            covered += part;
            pixels += part.width() * part.height();
        }
    }
    EXPECT_EQ(covered, QRegion(area));
    EXPECT_EQ(pixels, area.width() * area.height());
}

TEST(RoundingTest, FloorAndTruncateDifferOnlyBelowZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double v;
        int floor;
        int truncate;
    };
    // Huge values are held at 2^30 on either side and NaN becomes 0, as converting them to int
    // directly would be undefined. -0.5 shows the difference between the two functions: floor
    // gives -1, truncation 0.
    const Case cases[] = {
        {0.0, 0, 0},
        {2.7, 2, 2},
        {5.0, 5, 5},
        {-0.5, -1, 0},
        {-2.3, -3, -2},
        {-4.0, -4, -4},
        {nan, 0, 0},
        {1e300, 1 << 30, 1 << 30},
        {-1e300, -(1 << 30), -(1 << 30)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloorToPixel(c.v), c.floor) << c.v;
        EXPECT_EQ(TruncateToPixel(c.v), c.truncate) << c.v;
    }
}

TEST(RoundingTest, SpansHoldThePixelsWhoseCentresLieInside) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double a, b;
        int first, end;
    };
    // A span is half open: it takes pixel p when a <= p + 0.5 < b. From 0.5 to 1.5 that is pixel 0
    // alone, as the centre of pixel 1 lies on the end. Equal or reversed ends and NaN give 0..0,
    // but an empty span need not look like that: 0.6 to 1.5 gives 1..1, so compare first with end.
    const Case cases[] = {
        {0.0, 1.0, 0, 1},   {0.5, 1.5, 0, 1},
        {0.6, 1.5, 1, 1},   {0.6, 1.6, 1, 2},
        {-2.2, 0.2, -2, 0}, {3.0, 3.0, 0, 0},
        {4.0, 2.0, 0, 0},   {nan, 2.0, 0, 0},
        {1.0, nan, 0, 0},   {-1e300, 1e300, -(1 << 30), 1 << 30},
    };
    for (const Case& c : cases) {
        const CPixelSpan span = PixelSpan(c.a, c.b);
        EXPECT_EQ(span.first, c.first) << c.a << ".." << c.b;
        EXPECT_EQ(span.end, c.end) << c.a << ".." << c.b;
    }
}

TEST(FillRowsTest, CopiesBandAfterBandAndCutsTheLastShort) {
    const QImage band = NumberedBand(5, 3);
    // Rows 2 to 8 are seven, so the band of three goes in twice and then gives one row, which is
    // why row 8 reads 1 again. Rows 0, 1 and 9 keep the background.
    const QImage image = Draw(
        5, 10, [&](CQuillon&, QPainter& p) { FillRows(p, band, 0, 2, 9); }, 0xFFABCDEF);
    const unsigned expected[10] = {0xABCDEF, 0xABCDEF, 1, 2, 3, 1, 2, 3, 1, 0xABCDEF};
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(Rgb(image, 0, y), expected[y]) << y;
        EXPECT_EQ(Rgb(image, 4, y), expected[y] == 0xABCDEF ? expected[y] : expected[y] | 0x400) << y;
    }
}

TEST(FillRowsTest, RowsOutsideTheTargetAndEmptyRangesAreSkipped) {
    const QImage band = NumberedBand(4, 2);
    const QImage image = Draw(4, 3, [&](CQuillon&, QPainter& p) {
        // Counted from row -5, surface row 0 would get band row 5 % 2 = 1 and read 2; the 1
        // expected below shows that the band starts afresh at the cut range.
        FillRows(p, band, 0, -5, 100);
        FillRows(p, band, 0, 2, 2);
        FillRows(p, band, 0, 3, 1);
        FillRows(p, QImage(), 0, 0, 3);
    });
    // Copies start at the first row inside the target.
    EXPECT_EQ(Rgb(image, 0, 0), 1u);
    EXPECT_EQ(Rgb(image, 0, 1), 2u);
    EXPECT_EQ(Rgb(image, 0, 2), 1u);
    EXPECT_TRUE(MakeRowBand(0, 5).isNull());
    EXPECT_TRUE(MakeRowBand(5, 0).isNull());
}

TEST(FillRowsTest, ColumnsOffTheSurfaceAreSkipped) {
    const QImage band = NumberedBand(4, 1);
    struct Case {
        int left;
        std::array<unsigned, 5> row; // the first surface row afterwards
    };
    // The band is 4 wide and the surface 5. At left -2 the first two band columns are lost and
    // column 2 lands at x 0, hence 0x201; 5 and -4 are the first positions at which no column is
    // left on the surface.
    const Case cases[] = {
        {0, {0x001, 0x101, 0x201, 0x301, 0}},
        {2, {0, 0, 0x001, 0x101, 0x201}},
        {-2, {0x201, 0x301, 0, 0, 0}},
        {5, {0, 0, 0, 0, 0}},
        {-4, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const QImage image = Draw(5, 2, [&](CQuillon&, QPainter& p) { FillRows(p, band, c.left, 0, 1); });
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(Rgb(image, x, 0), c.row[size_t(x)]) << "left " << c.left << ", x " << x;
            EXPECT_EQ(Rgb(image, x, 1), 0u) << "left " << c.left << ", x " << x;
        }
    }
}

// Surfaces the rows cannot simply be copied onto: another pixel format, a clip or a transform. The
// painter draws them instead, to the same pixels inside the clip.
TEST(FillRowsTest, OtherSurfacesGetTheSamePixelsThroughThePainter) {
    const QImage band = NumberedBand(6, 2);
    const QImage plain = Draw(6, 5, [&](CQuillon&, QPainter& p) { FillRows(p, band, 1, 1, 4); });

    QImage premultiplied(6, 5, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(0xFF000000);
    {
        QPainter p(&premultiplied);
        FillRows(p, band, 1, 1, 4);
    }
    EXPECT_EQ(premultiplied.convertToFormat(QImage::Format_RGB32), plain);

    const QImage clipped = Draw(6, 5, [&](CQuillon&, QPainter& p) {
        p.setClipRect(QRect(0, 0, 6, 2));
        FillRows(p, band, 1, 1, 4);
    });
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Rgb(clipped, x, y), y < 2 ? Rgb(plain, x, y) : 0u) << x << "," << y;
}

// Under a transform the rows go where the painter maps them, wholly, even from off the surface.
TEST(FillRowsTest, FollowsThePaintersTransform) {
    const QImage band = NumberedBand(4, 1);
    const QImage image = Draw(5, 3, [&](CQuillon&, QPainter& p) {
        // The translation takes left 2 to x 0 and rows -1 and 0 to surface rows 0 and 1. Row -1
        // would be lost if the range were cut to the surface before the painter maps it.
        p.translate(-2, 1);
        FillRows(p, band, 2, -1, 1);
    });
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(Rgb(image, x, 0), x < 4 ? unsigned(x << 8) | 1u : 0u) << x;
        EXPECT_EQ(Rgb(image, x, 1), x < 4 ? unsigned(x << 8) | 1u : 0u) << x;
        EXPECT_EQ(Rgb(image, x, 2), 0u) << x;
    }
}

TEST(FillRowsTest, OnePixelSurface) {
    const QImage band = NumberedBand(3, 3);
    const QImage image = Draw(1, 1, [&](CQuillon&, QPainter& p) { FillRows(p, band, 0, 0, 5); });
    EXPECT_EQ(Rgb(image, 0, 0), 1u);
}

TEST(FillRowsFromTest, CopiesOneRowOverARange) {
    struct Case {
        const char* name;
        int source, first, end;
        std::array<unsigned, 5> rows; // column 0 of each row afterwards; row y starts as y + 1
    };
    // Row y starts as y + 1, so a copy of row s shows as s + 1: in the case "up", row 3 makes rows
    // 0 and 1 read 4. The range is cut to the image, -3 to 99 becoming rows 0 to 4, whereas a
    // source row off the image makes the call do nothing. The source may lie inside the range and
    // then keeps its pixels.
    const Case cases[] = {
        {"down", 1, 2, 5, {1, 2, 2, 2, 2}},
        {"up", 3, 0, 2, {4, 4, 3, 4, 5}},
        {"over itself", 2, 1, 4, {1, 3, 3, 3, 5}},
        {"empty", 0, 3, 3, {1, 2, 3, 4, 5}},
        {"reversed", 0, 4, 2, {1, 2, 3, 4, 5}},
        {"past the image", 4, -3, 99, {5, 5, 5, 5, 5}},
        {"source off the image", 7, 0, 5, {1, 2, 3, 4, 5}},
        {"source above the image", -1, 0, 5, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        QImage image(3, 5, QImage::Format_RGB32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3; ++x)
                image.setPixel(x, y, 0xFF000000u | unsigned(y + 1));
        FillRowsFrom(image, c.source, c.first, c.end);
        for (int y = 0; y < 5; ++y) {
            EXPECT_EQ(Rgb(image, 0, y), c.rows[size_t(y)]) << c.name << ", row " << y;
            EXPECT_EQ(Rgb(image, 2, y), c.rows[size_t(y)]) << c.name << ", row " << y;
        }
    }
    // After the range is cut, the single row is both source and target, and must survive being
    // copied onto itself.
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(0xFF010203);
    FillRowsFrom(one, 0, -1, 2);
    EXPECT_EQ(Rgb(one, 0, 0), 0x010203u);
}

QImage Shape(int w, int h, const std::function<void(QPainter&)>& draw) {
    return Draw(w, h, [&](CQuillon&, QPainter& p) { draw(p); });
}

TEST(PixelPolygonTest, CoversThePixelsWhoseCentresLieInside) {
    const QRect all(0, 0, 6, 5);
    struct Case {
        const char* name;
        QPolygon corners;
        QRect clip;
        const char* picture;
    };
    // Corners are points on the lines between pixels: the rectangle from 1 to 4 covers columns 1
    // to 3. The triangle's slanted side is at x = 5.4 at the height of row 0's centres, so the
    // centres 0.5 to 4.5 give five pixels. In the bow tie a row holds two separate spans. Shapes
    // without an inside draw nothing, even the line that runs through pixel centres.
    const Case cases[] = {
        {"rectangle", QPolygon({QPoint(1, 1), QPoint(4, 1), QPoint(4, 3), QPoint(1, 3)}), all,
         "......\n.###..\n.###..\n......\n......\n"},
        {"triangle", QPolygon({QPoint(0, 0), QPoint(6, 0), QPoint(0, 5)}), all,
         "#####.\n####..\n###...\n##....\n#.....\n"},
        {"past the surface", QPolygon({QPoint(-9, -9), QPoint(20, -9), QPoint(20, 20), QPoint(-9, 20)}), all,
         "######\n######\n######\n######\n######\n"},
        {"clipped to rows", QPolygon({QPoint(0, 0), QPoint(6, 0), QPoint(6, 5), QPoint(0, 5)}),
         QRect(0, 1, 6, 2), "......\n######\n######\n......\n......\n"},
        {"clipped to columns", QPolygon({QPoint(0, 0), QPoint(6, 0), QPoint(6, 5), QPoint(0, 5)}),
         QRect(2, 0, 2, 5), "..##..\n..##..\n..##..\n..##..\n..##..\n"},
        // Crossing edges: two triangles that meet at a point.
        {"bow tie", QPolygon({QPoint(0, 0), QPoint(6, 4), QPoint(6, 0), QPoint(0, 4)}), all,
         "#....#\n##..##\n##..##\n#....#\n......\n"},
        {"two corners", QPolygon({QPoint(0, 0), QPoint(6, 5)}), all,
         "......\n......\n......\n......\n......\n"},
        {"a line", QPolygon({QPoint(0, 0), QPoint(3, 3), QPoint(6, 6)}), all,
         "......\n......\n......\n......\n......\n"},
        {"a point", QPolygon({QPoint(2, 2), QPoint(2, 2), QPoint(2, 2)}), all,
         "......\n......\n......\n......\n......\n"},
        {"flat", QPolygon({QPoint(0, 2), QPoint(6, 2), QPoint(3, 2)}), all,
         "......\n......\n......\n......\n......\n"},
        {"empty clip", QPolygon({QPoint(0, 0), QPoint(6, 0), QPoint(6, 5), QPoint(0, 5)}), QRect(),
         "......\n......\n......\n......\n......\n"},
    };
    for (const Case& c : cases) {
        const QImage image = Shape(6, 5, [&](QPainter& p) { FillPixelPolygon(p, c.corners, kInk, c.clip); });
        EXPECT_EQ(Picture(image), c.picture) << c.name;
    }
}

TEST(PixelEllipseTest, CoversThePixelsWhoseCentresLieInside) {
    const QRect all(0, 0, 6, 5);
    struct Case {
        const char* name;
        QRect box; // corners (left, top) and (left + width, top + height)
        bool reversed;
        EllipseChord chord;
        QRect clip;
        const char* picture;
    };
    // In the circle of radius 2, row 0 has its centres 1.5 above the middle, where half the width
    // is sqrt(4 - 2.25) = 1.32: x runs from 0.68 to 3.32 and holds the centres 1.5 and 2.5. The
    // chords are cut along the diagonal from left top to right bottom, and a centre right on it
    // belongs to UpperRight, as pixel (1, 1) shows.
    const Case cases[] = {
        {"circle", QRect(0, 0, 4, 4), false, EllipseChord::Whole, all,
         ".##...\n####..\n####..\n.##...\n......\n"},
        {"corners reversed", QRect(0, 0, 4, 4), true, EllipseChord::Whole, all,
         ".##...\n####..\n####..\n.##...\n......\n"},
        {"upper right", QRect(0, 0, 4, 4), false, EllipseChord::UpperRight, all,
         ".##...\n.###..\n..##..\n......\n......\n"},
        {"lower left", QRect(0, 0, 4, 4), false, EllipseChord::LowerLeft, all,
         "......\n#.....\n##....\n.##...\n......\n"},
        {"one pixel", QRect(2, 3, 1, 1), false, EllipseChord::Whole, all,
         "......\n......\n......\n..#...\n......\n"},
        {"past the surface", QRect(-20, -20, 46, 45), false, EllipseChord::Whole, all,
         "######\n######\n######\n######\n######\n"},
        {"clipped", QRect(0, 0, 4, 4), false, EllipseChord::Whole, QRect(0, 1, 2, 2),
         "......\n##....\n##....\n......\n......\n"},
        {"no width", QRect(2, 0, 0, 4), false, EllipseChord::Whole, all,
         "......\n......\n......\n......\n......\n"},
        {"no height", QRect(0, 2, 4, 0), false, EllipseChord::Whole, all,
         "......\n......\n......\n......\n......\n"},
    };
    for (const Case& c : cases) {
        // QRect::right() and bottom() name the last pixel, one less than the corner that the fill
        // takes, so the corners are computed from the size.
        const int l = c.box.x(), t = c.box.y(), r = c.box.x() + c.box.width(), b = c.box.y() + c.box.height();
        const QImage image = Shape(6, 5, [&](QPainter& p) {
            if (c.reversed)
                FillPixelEllipse(p, r, b, l, t, c.chord, kInk, c.clip);
            else
                FillPixelEllipse(p, l, t, r, b, c.chord, kInk, c.clip);
        });
        EXPECT_EQ(Picture(image), c.picture) << c.name;
    }
}

// The two chords share the diagonal without a gap or an overlap, at any box.
TEST(PixelEllipseTest, ChordsTogetherMakeTheWholeEllipse) {
    // In the square box the diagonal runs through a row of pixel centres, where a doubled or
    // missing pixel would show first; in the other two its slope is not one to one.
    for (const QRect& box : {QRect(0, 0, 17, 11), QRect(3, 1, 10, 13), QRect(1, 2, 5, 5)}) {
        const QRect all(0, 0, 20, 16);
        int whole = 0, parts = 0, both = 0;
        QImage upper(20, 16, QImage::Format_RGB32), lower(20, 16, QImage::Format_RGB32),
            full(20, 16, QImage::Format_RGB32);
        for (QImage* image : {&upper, &lower, &full})
            image->fill(0xFF000000);
        const auto fill = [&](QImage& image, EllipseChord chord) {
            QPainter p(&image);
            FillPixelEllipse(p, box.x(), box.y(), box.x() + box.width(), box.y() + box.height(), chord, kInk,
                             all);
        };
        fill(upper, EllipseChord::UpperRight);
        fill(lower, EllipseChord::LowerLeft);
        fill(full, EllipseChord::Whole);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 20; ++x) {
                const bool u = Rgb(upper, x, y) == kInk, d = Rgb(lower, x, y) == kInk;
                whole += Rgb(full, x, y) == kInk;
                parts += u || d;
                both += u && d;
                EXPECT_EQ(u || d, Rgb(full, x, y) == kInk) << x << "," << y;
            }
        }
        // Without this the two checks below would also pass on empty images.
        EXPECT_GT(whole, 0);
        EXPECT_EQ(parts, whole);
        EXPECT_EQ(both, 0);
    }
}

// Straight onto an RGB32 image the runs are written into memory; any other painter state sends them
// through the painter, which must then give the pixels its own rules give.
TEST(PixelShapesTest, FollowThePaintersStateWhereTheyCannotWriteStraightIntoTheImage) {
    const QPolygon square({QPoint(1, 1), QPoint(4, 1), QPoint(4, 4), QPoint(1, 4)});
    const QRect all(0, 0, 6, 5);
    struct Case {
        const char* name;
        std::function<void(QPainter&)> setUp;
        const char* picture;
    };
    // A '.' in the last two pictures does not mean that nothing was drawn: half opacity mixes the
    // ink with black, and multiplying by black gives black. A direct write that ignored these
    // states would leave full ink and show as '#'.
    const Case cases[] = {
        {"plain", [](QPainter&) {}, "......\n.###..\n.###..\n.###..\n......\n"},
        {"clipped", [](QPainter& p) { p.setClipRect(QRect(0, 0, 6, 2)); },
         "......\n.###..\n......\n......\n......\n"},
        {"translated", [](QPainter& p) { p.translate(2, 0); }, "......\n...###\n...###\n...###\n......\n"},
        {"half opaque", [](QPainter& p) { p.setOpacity(0.5); }, "......\n......\n......\n......\n......\n"},
        {"not replacing", [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); },
         "......\n......\n......\n......\n......\n"},
    };
    for (const Case& c : cases) {
        for (const bool ellipse : {false, true}) {
            const QImage image = Shape(6, 5, [&](QPainter& p) {
                c.setUp(p);
                // The corner pixels' centres lie 1 across and 1 down from the middle, at a
                // distance of 1.41, inside the radius of 1.5.
                if (ellipse)
                    FillPixelEllipse(p, 1, 1, 4, 4, EllipseChord::Whole, kInk, all);
                else
                    FillPixelPolygon(p, square, kInk, all);
            });
            // A 3x3 box's inscribed ellipse holds the same nine pixel centres.
            EXPECT_EQ(Picture(image), c.picture) << c.name << (ellipse ? " ellipse" : " polygon");
        }
    }
    QImage premultiplied(6, 5, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(0xFF000000);
    {
        QPainter p(&premultiplied);
        FillPixelPolygon(p, square, kInk, all);
    }
    // On a surface of two device pixels per unit the square covers device pixels 2 to 7.
    QImage doubled(12, 10, QImage::Format_RGB32);
    doubled.fill(0xFF000000);
    // The square from 1 to 4 units becomes device pixels 2 up to 8, with 8 left out. The clip is
    // in the same units: taken as device pixels, its width of 6 would cut off pixel 7.
    doubled.setDevicePixelRatio(2);
    {
        QPainter p(&doubled);
        FillPixelPolygon(p, square, kInk, all);
    }
    EXPECT_EQ(Rgb(doubled, 1, 1), 0u);
    EXPECT_EQ(Rgb(doubled, 2, 2), kInk);
    EXPECT_EQ(Rgb(doubled, 7, 7), kInk);
    EXPECT_EQ(Rgb(doubled, 8, 8), 0u);
    EXPECT_EQ(Picture(premultiplied.convertToFormat(QImage::Format_RGB32)),
              Picture(Shape(6, 5, [&](QPainter& p) { FillPixelPolygon(p, square, kInk, all); })));
}

// Two columns side by side, one shorter and one reaching past the bottom of the surface's rows drawn.
TEST(FillColumnsTest, EachRowOfAColumnTakesItsColourOnAnySurface) {
    // A column is a rectangle with one colour per row: the first starts at row 1, so its three
    // colours fall on rows 1 to 3. The second repeats 0x10, so two neighbouring rows share a
    // colour.
    const std::vector<CColorColumn> columns{
        {QRect(0, 1, 2, 3), {0xFF000001, 0xFF000002, 0xFF000003}},
        {QRect(3, 0, 1, 4), {0xFF000010, 0xFF000010, 0xFF000020, 0xFF000030}},
    };
    const char* const expected[] = {
        "0,0,0,10,0", "1,1,0,10,0", "2,2,0,20,0", "3,3,0,30,0", "0,0,0,0,0",
    };
    // Writes an image as one line of hexadecimal colours per row, so that a mismatch prints
    // readable rows.
    const auto rows = [](const QImage& image) {
        std::vector<std::string> text;
        for (int y = 0; y < image.height(); ++y) {
            std::string line;
            for (int x = 0; x < image.width(); ++x)
                line += (x ? "," : "") + QString::number(Rgb(image, x, y), 16).toStdString();
            text.push_back(line);
        }
        return text;
    };
    const std::vector<std::string> want(std::begin(expected), std::end(expected));
    EXPECT_EQ(rows(Shape(5, 5, [&](QPainter& p) { FillColumns(p, columns); })), want) << "into the image";

    QImage premultiplied(5, 5, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(0xFF000000);
    {
        QPainter p(&premultiplied);
        FillColumns(p, columns);
    }
    EXPECT_EQ(rows(premultiplied.convertToFormat(QImage::Format_RGB32)), want) << "through the painter";

    const std::vector<std::string> clipped = rows(Shape(5, 5, [&](QPainter& p) {
        p.setClipRect(QRect(0, 0, 5, 2));
        FillColumns(p, columns);
    }));
    // Row 1 is the last one inside the clip and row 2 the first outside it.
    EXPECT_EQ(clipped[1], want[1]);
    EXPECT_EQ(clipped[2], "0,0,0,0,0");

    EXPECT_EQ(rows(Shape(5, 5, [&](QPainter& p) { FillColumns(p, {}); }))[0], "0,0,0,0,0");
}

// A shape fill leaves the painter without a pen and with the fill's colour as its brush, so that a
// run of shapes does not set them back and forth.
TEST(PixelShapesTest, LeaveThePainterWithoutPenAndWithTheirBrush) {
    const QImage image = Shape(4, 4, [&](QPainter& p) {
        // A pen left on would draw an outline around the triangle. The caller gets neither its pen
        // nor its brush back, so code that strokes after a fill must set its pen again.
        p.setPen(QColor(Qt::green));
        FillPixelPolygon(p, QPolygon({QPoint(0, 0), QPoint(4, 0), QPoint(0, 4)}), kInk, QRect(0, 0, 4, 4));
        EXPECT_EQ(p.pen().style(), Qt::NoPen);
        EXPECT_EQ(p.brush().color(), QColor::fromRgb(kInk));
    });
    EXPECT_EQ(Rgb(image, 0, 0), kInk);
}

} // namespace
