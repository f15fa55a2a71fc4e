/*
 * Paints with CQuillon on small images and checks the pixels, so a shift of one column or a wrong
 * colour level fails a test. Most cases hand Draw a lambda that gets a CQuillon and a QPainter,
 * then examine the returned image. Untouched pixels are expected to be opaque black, so counting
 * those that differ from 0xFF000000 measures what was painted. PixelRect carries the rounding rule
 * for fractional rectangles, and the hatch test takes its expected area from it. The picture tests
 * first write their files to a temporary folder and then draw them by path.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <set>

using namespace vistrel;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

// A rectangle in fractional coordinates with the whole pixels it should cover. Pixel i is covered
// when x <= i + 0.5 < x + w, and the same holds for rows.
struct RectCase {
    double x, y, w, h;
    QRect expected; // the covered pixels; empty when none
};

// GoogleTest finds this by argument lookup and shows the input rectangle when a case fails, where
// it would otherwise print raw bytes.
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.x << "," << c.y << " " << c.w << "x" << c.h;
}

class PixelRectTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(PixelRectTest, CoversPixelsWhoseCentresLieInside) {
    const RectCase c = GetParam();
    // QRect equality compares coordinates, so an uncovered rectangle must come back as the default
    // QRect(), not as just any rectangle without area.
    EXPECT_EQ(CQuillon::PixelRect(c.x, c.y, c.w, c.h), c.expected);
    // The same pixels come out of a real fill on a surface.
    const QImage image =
        Draw(20, 20, [&](CQuillon& q, QPainter& dc) { q.FillRectangle(dc, c.x, c.y, c.w, c.h, kWhite); });
    // Some cases reach past the 20x20 surface, so only the visible part can be counted: QRect(18,
    // 18, 10, 10) leaves 2x2 pixels, and QRect(-3, -1, 4, 2) leaves the single pixel (0, 0).
    const QRect inside = c.expected & image.rect();
    EXPECT_EQ(CountOther(image, image.rect(), 0xFF000000),
              inside.isEmpty() ? 0 : inside.width() * inside.height());
    // The count above fixes how many pixels were painted and this check fixes where. Together they
    // leave no room for a painted pixel outside the expected area.
    if (!inside.isEmpty()) {
        EXPECT_EQ(CountOther(image, inside, kWhite), 0);
    }
}

// The cases cover edges on and beside a pixel centre, slivers, zero and negative widths, and
// positions off the surface. For x = 1.2 and w = 2.6 the span is 1.2 to 3.8, which holds the
// centres 1.5, 2.5 and 3.5, hence columns 1 to 3. The sliver from 2.4 to 2.5 stops at the centre
// and covers nothing. A width of 1e12 is cut to 1 << 30, which still fits an int.
INSTANTIATE_TEST_SUITE_P(
    FractionalEdges, PixelRectTest,
    ::testing::Values(RectCase{0, 0, 3, 2, QRect(0, 0, 3, 2)},
                      // centre 0.5 lies on the left edge: covered; the right edge excludes its own centre
                      RectCase{0.5, 0, 2, 1, QRect(0, 0, 2, 1)}, RectCase{0.51, 0, 2, 1, QRect(1, 0, 2, 1)},
                      RectCase{1.2, 1.7, 2.6, 1.1, QRect(1, 2, 3, 1)}, RectCase{2.4, 2.4, 0.1, 0.1, QRect()},
                      RectCase{5, 5, 0, 4, QRect()}, RectCase{5, 5, -3, 4, QRect()},
                      RectCase{-3.2, -1, 4, 2, QRect(-3, -1, 4, 2)},
                      RectCase{18.5, 18.5, 10, 10, QRect(18, 18, 10, 10)},
                      RectCase{0, 0, 1e12, 1, QRect(0, 0, (1 << 30), 1)}));

TEST(PixelRectTest, AdjacentFractionalRectanglesTileWithoutGapOrOverlap) {
    // Eight bars across 1023 pixels, as the colour bar draws them.
    const double w = 1023;
    int covered = 0;
    // One past the last column of the bar before, which is where the next bar has to start.
    int previousEnd = 0;
    for (int i = 0; i < 8; ++i) {
        // A bar is 127.875 wide, so the edges fall at changing fractions. Bars 3 and 4 meet at
        // 511.5, exactly the centre of column 511: the half-open rule gives that column to bar 4
        // alone.
        const QRect r = CQuillon::PixelRect(i * w / 8, 0, w * 0.125, 1);
        EXPECT_EQ(r.left(), previousEnd) << "bar " << i;
        // QRect::right() is the last column inside the rectangle, hence the + 1.
        previousEnd = r.right() + 1;
        covered += r.width();
    }
    // The loop compares neighbours only, so the total is what shows that the last bar ends at
    // column 1023.
    EXPECT_EQ(covered, 1023);
}

TEST(GradationBarTest, SixteenStepsGiveSixteenBandsOfRoundedLevels) {
    const QImage image = Draw(1920, 4, [](CQuillon& q, QPainter& dc) {
        q.GradationBar(dc, 0, 0, 1920, 4, 16, GRAY_RISING, GradationOrientation::Horizontal);
    });
    for (int band = 0; band < 16; ++band) {
        // The last of 16 bands must reach 255, so the levels are 255 / 15 = 17 apart: band 0 is 0,
        // band 1 is 17 and band 15 is 255.
        const unsigned v = band * 17;
        const QRect r(band * 120, 0, 120, 4);
        EXPECT_EQ(CountOther(image, r, qRgb(v, v, v)), 0) << "band " << band;
    }
}

// A band is 1023 / 256, a little under four pixels wide, so band edges drift against the pixel
// grid and a rounding slip could drop or swap a level.
TEST(GradationBarTest, TwoHundredFiftySixStepsOnAnOddLengthKeepEveryLevelInOrder) {
    const QImage image = Draw(1023, 1, [](CQuillon& q, QPainter& dc) {
        q.GradationBar(dc, 0, 0, 1023, 1, 256, GRAY_RISING, GradationOrientation::Horizontal);
    });
    std::set<int> levels;
    // Below any level, so that a first column of 0 passes.
    int previous = -1;
    for (int x = 0; x < 1023; ++x) {
        const int v = qRed(image.pixel(x, 0));
        EXPECT_GE(v, previous);
        previous = v;
        levels.insert(v);
    }
    // A channel has just 256 values, so 256 distinct ones mean none was skipped. With the rising
    // order checked above, the ramp must run from 0 to 255.
    EXPECT_EQ(levels.size(), 256u);
}

TEST(GradationBarTest, VerticalFallingRampRunsTopToBottom) {
    const QImage image = Draw(3, 7, [](CQuillon& q, QPainter& dc) {
        q.GradationBar(dc, 0, 0, 3, 7, 7, RED_FALLING, GradationOrientation::Vertical);
    });
    // Seven bands on seven rows give one level per row, in steps of 255 / 6 = 42.5. The rounding
    // applies to the drop, not to the result: row 3 drops by 127.5, rounded to 128, and so has red
    // 127. The mask removes the alpha that qRgb sets.
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(Rgb(image, 1, y), unsigned(qRgb(255 - qRound(y * 255.0 / 6), 0, 0)) & 0xFFFFFF) << y;
}

// A ramp with its colours at both ends, written without alpha; the test masks the computed colours
// to match.
struct RampCase {
    GRADIATIONCOLOR ramp;
    QRgb first;
    QRgb last;
};

TEST(GradationBarTest, EveryRampHasItsChannelsAndDirection) {
    const RampCase cases[] = {
        {GRAY_RISING, 0x000000, 0xFFFFFF},    {GRAY_FALLING, 0xFFFFFF, 0x000000},
        {RED_FALLING, 0xFF0000, 0x000000},    {GREEN_FALLING, 0x00FF00, 0x000000},
        {BLUE_FALLING, 0x0000FF, 0x000000},   {RED_RISING, 0x000000, 0xFF0000},
        {GREEN_RISING, 0x000000, 0x00FF00},   {BLUE_RISING, 0x000000, 0x0000FF},
        {CYAN_FALLING, 0x00FFFF, 0x000000},   {MAGENTA_FALLING, 0xFF00FF, 0x000000},
        {YELLOW_FALLING, 0xFFFF00, 0x000000}, {YELLOW_RISING, 0x000000, 0xFFFF00},
        {MAGENTA_RISING, 0x000000, 0xFF00FF}, {CYAN_RISING, 0x000000, 0x00FFFF},
    };
    for (const RampCase& c : cases) {
        EXPECT_EQ(CQuillon::RampColor(c.ramp, 0, 32) & 0xFFFFFF, c.first) << c.ramp;
        // Bands count from 0, so the last of 32 is 31, and it must have the full end colour.
        EXPECT_EQ(CQuillon::RampColor(c.ramp, 31, 32) & 0xFFFFFF, c.last) << c.ramp;
    }
}

TEST(GradationBarTest, DegenerateStepsAndSizesDrawNothingOrOneBand) {
    // Tells whether a bar left the surface black. The falling gray ramp is used because its first
    // band is white; a rising one starts with black, and a wrongly drawn band could go unseen.
    const auto nothing = [](int steps, double w) {
        const QImage image = Draw(4, 4, [&](CQuillon& q, QPainter& dc) {
            q.GradationBar(dc, 0, 0, w, 4, steps, GRAY_FALLING, GradationOrientation::Horizontal);
        });
        return CountOther(image, image.rect(), 0xFF000000) == 0;
    };
    EXPECT_TRUE(nothing(0, 4));
    EXPECT_TRUE(nothing(-5, 4));
    EXPECT_TRUE(nothing(16, 0));
    // More bands than pixels: every pixel still gets one band, in order.
    const QImage tiny = Draw(3, 1, [](CQuillon& q, QPainter& dc) {
        q.GradationBar(dc, 0, 0, 3, 1, 256, GRAY_RISING, GradationOrientation::Horizontal);
    });
    // Three pixels share 256 levels, so neighbours must differ strictly, not merely keep their
    // order.
    EXPECT_LT(qRed(tiny.pixel(0, 0)), qRed(tiny.pixel(1, 0)));
    EXPECT_LT(qRed(tiny.pixel(1, 0)), qRed(tiny.pixel(2, 0)));
}

// Bars drawn in a batch wait for its end and then give the pixels they give one by one.
TEST(ColumnBatchTest, BarsInABatchAreFilledAtItsEndWithTheSamePixels) {
    // The same four shapes serve the direct and the batched drawing. Two bars share the edge 7.5,
    // the centre of column 7, where different rounding in the two ways would show.
    const auto bars = [](CQuillon& q, QPainter& dc) {
        q.GradationBar(dc, 0, 0, 7.5, 40, 16, RED_FALLING, GradationOrientation::Vertical);
        q.GradationBar(dc, 7.5, 0, 7.5, 40, 16, GRAY_RISING, GradationOrientation::Vertical);
        q.LinearGradient(dc, 15, 3, 4, 30.5, 0xFF0000FF, 0xFFFFFF00, 1, LinearGradientModeVertical);
        q.GradationBar(dc, 0, 40, 20, 3, 4, GREEN_RISING,
                       GradationOrientation::Horizontal); // horizontal: drawn at once
    };
    const QImage oneByOne = Draw(20, 45, bars);
    const QImage batched = Draw(20, 45, [&](CQuillon& q, QPainter& dc) {
        {
            // The batch lasts as long as this object, and the enclosing braces end it before the
            // last bar is drawn. It needs a name: a temporary would be destroyed within its own
            // statement.
            const CQuillon::CColumnBatch batch(q, dc);
            bars(q, dc);
            // Looks at the surface while the batch is still open, which the finished image could
            // not show.
            const QImage& surface = *static_cast<QImage*>(dc.device());
            // This pixel lies in the first band of the falling red ramp, which is full red once
            // drawn, so black means the bar is still waiting.
            EXPECT_EQ(Rgb(surface, 0, 0), 0u) << "a vertical bar drew before the batch ended";
            EXPECT_EQ(Rgb(surface, 19, 42), Rgb(oneByOne, 19, 42)) << "a horizontal bar waited";
        }
        // Overlaps the red bar's top left corner. If the batch were filled later than its end, the
        // red would cover this bar and the comparison below would fail.
        q.GradationBar(dc, 0, 0, 3, 3, 2, BLUE_RISING,
                       GradationOrientation::Vertical); // after the batch: drawn at once
    });
    const QImage expected = Draw(20, 45, [&](CQuillon& q, QPainter& dc) {
        bars(q, dc);
        q.GradationBar(dc, 0, 0, 3, 3, 2, BLUE_RISING, GradationOrientation::Vertical);
    });
    EXPECT_EQ(batched, expected);
    // The late blue bar is the one difference between the two images, so this shows that it
    // reached the surface and that the equality above really tests it.
    EXPECT_NE(oneByOne, expected);
}

TEST(LinearGradientTest, HorizontalAndVerticalAreMonotoneAndHitBothEnds) {
    for (const auto mode : {LinearGradientModeHorizontal, LinearGradientModeVertical}) {
        const QImage image = Draw(301, 211, [&](CQuillon& q, QPainter& dc) {
            q.LinearGradient(dc, 0, 0, 301, 211, 0xFFFF0000, 0xFF0000FF, mode, mode);
        });
        const bool horizontal = mode == LinearGradientModeHorizontal;
        const int n = horizontal ? 301 : 211;
        // One more than the largest red value, so the first pixel passes.
        int previousRed = 256;
        for (int i = 0; i < n; ++i) {
            const QRgb c = horizontal ? image.pixel(i, 100) : image.pixel(150, i);
            EXPECT_LE(qRed(c), previousRed);
            previousRed = qRed(c);
            // No dithering: the whole column (or row) is one colour.
            const QRgb other = horizontal ? image.pixel(i, 0) : image.pixel(0, i);
            EXPECT_EQ(c, other);
        }
        // The top left pixel lies in the first column and the first row, the bottom right one in
        // the last of both, so the same two pixels are the ends of the gradient in either mode.
        const QRgb first = image.pixel(0, 0), last = image.pixel(300, 210);
        EXPECT_EQ(first & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(last & 0xFFFFFF, 0x0000FFu);
    }
}

// A hatch style with a rule that tells, from surface coordinates, whether a pixel has the
// foreground colour. The rules capture nothing, so they convert to plain function pointers.
struct HatchCase {
    HatchStyle style;
    bool (*isFore)(int px, int py);
};

TEST(FillHatchRectangleTest, HatchesAreAnchoredToTheClientOrigin) {
    const HatchCase cases[] = {
        {HatchStyleNarrowHorizontal, [](int, int py) { return py % 2 == 0; }},
        {HatchStyleNarrowVertical, [](int px, int) { return px % 2 == 0; }},
        {HatchStyleDarkHorizontal, [](int, int py) { return py % 4 < 2; }},
        {HatchStyleDarkVertical, [](int px, int) { return px % 4 < 2; }},
    };
    for (const HatchCase& c : cases) {
        // An odd offset shows the hatch does not start at the rectangle.
        const QImage image = Draw(40, 40, [&](CQuillon& q, QPainter& dc) {
            q.FillHatchRectangle(dc, 3.2, 5.6, 30, 27, c.style, 0xFFFF0000, 0xFF00FF00);
        });
        // The area starts at column 3 and row 6, since the centre 5.5 lies above 5.6. A dark
        // horizontal hatch has background there, as 6 % 4 is 2; one counted from the rectangle
        // would begin with foreground.
        const QRect r = CQuillon::PixelRect(3.2, 5.6, 30, 27);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const unsigned expected = !r.contains(x, y) ? 0x000000 : c.isFore(x, y) ? 0xFF0000 : 0x00FF00;
                // ASSERT stops at the first wrong pixel; a shifted hatch would otherwise report
                // hundreds of them.
                ASSERT_EQ(Rgb(image, x, y), expected) << "style " << c.style << " at " << x << "," << y;
            }
        }
    }
}

TEST(DrawLineTest, ThinLinesLandOnTheFloorOfTheirCoordinate) {
    const QImage image = Draw(20, 20, [](CQuillon& q, QPainter& dc) {
        q.DrawLine(dc, 2.7, 5.2, 15.9, 5.9, 1, DashStyleSolid, kWhite);  // row 5, columns 2..15
        q.DrawLine(dc, 10.5, 8, 10.5, 17.99, 1, DashStyleSolid, kWhite); // column 10, rows 8..17
    });
    // Both end pixels belong to the line: 2.7 and 15.9 floor to 2 and 15, which makes 14 columns.
    // The pixels on either side must stay black.
    EXPECT_EQ(CountOther(image, QRect(2, 5, 14, 1), kWhite), 0);
    EXPECT_EQ(Rgb(image, 1, 5), 0u);
    EXPECT_EQ(Rgb(image, 16, 5), 0u);
    EXPECT_EQ(CountOther(image, QRect(10, 8, 1, 10), kWhite), 0);
    EXPECT_EQ(Rgb(image, 10, 18), 0u);
    // The lines do not meet, as the vertical one starts at row 8, so their lengths simply add up.
    EXPECT_EQ(CountOther(image, image.rect(), 0xFF000000), 14 + 10);
}

TEST(DrawLineTest, EndPointOrderAndDashesDoNotChangeWhereAStraightLineLands) {
    const auto line = [](double x1, double y1, double x2, double y2, DashStyle dash) {
        return Draw(30, 30,
                    [&](CQuillon& q, QPainter& dc) { q.DrawLine(dc, x1, y1, x2, y2, 1, dash, 0xFFFFFFFF); });
    };
    // The ends differ in height, 7.2 and 7.9, but both floor to row 7, so the line is straight in
    // either direction.
    EXPECT_EQ(line(3.5, 7.2, 25.1, 7.9, DashStyleSolid), line(25.1, 7.9, 3.5, 7.2, DashStyleSolid));
    EXPECT_EQ(line(9, 28.5, 9, 1, DashStyleSolid), line(9, 1, 9, 28.5, DashStyleSolid));
    // A dashed line keeps to the same row, with gaps.
    const QImage dashed = line(0, 4, 29, 4, DashStyleDash);
    // Some pixels must not be black, which proves the dashes, and some must not be white, which
    // proves the gaps. A solid or an empty row would pass one of these checks but not both.
    EXPECT_GT(CountOther(dashed, QRect(0, 4, 30, 1), 0xFF000000), 0);
    EXPECT_GT(CountOther(dashed, QRect(0, 4, 30, 1), 0xFFFFFFFF), 0);
    EXPECT_EQ(CountOther(dashed, QRect(0, 0, 30, 4), 0xFF000000), 0);
    EXPECT_EQ(CountOther(dashed, QRect(0, 5, 30, 25), 0xFF000000), 0);
}

// Smoothing would leave gray levels along the slope, so just black and white are accepted.
TEST(DrawLineTest, DiagonalLinesAreAliased) {
    const QImage image = Draw(
        50, 50, [](CQuillon& q, QPainter& dc) { q.DrawLine(dc, 0, 0, 49, 31, 1, DashStyleSolid, kWhite); });
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_TRUE(Rgb(image, x, y) == 0 || Rgb(image, x, y) == 0xFFFFFF) << x << "," << y;
}

TEST(DrawRectangleTest, OutlineCoversBothEdgeColumnsAndRows) {
    const QImage image = Draw(20, 20, [](CQuillon& q, QPainter& dc) {
        q.DrawRectangle(dc, 2, 3, 10, 5, 1, DashStyleSolid, kWhite);
    });
    // columns 2 and 12, rows 3 and 8
    EXPECT_EQ(CountOther(image, QRect(2, 3, 11, 1), kWhite), 0);
    EXPECT_EQ(CountOther(image, QRect(2, 8, 11, 1), kWhite), 0);
    EXPECT_EQ(CountOther(image, QRect(2, 3, 1, 6), kWhite), 0);
    EXPECT_EQ(CountOther(image, QRect(12, 3, 1, 6), kWhite), 0);
    // The inside, columns 3 to 11 and rows 4 to 7, stays unfilled.
    EXPECT_EQ(CountOther(image, QRect(3, 4, 9, 4), 0xFF000000), 0);
    // Two rows of 11 pixels and, between them, two columns of 4, so that the corners are counted
    // once: 30 in all.
    EXPECT_EQ(CountOther(image, image.rect(), 0xFF000000), 2 * 11 + 2 * 4);
}

TEST(DrawStringTest, TextLandsInsideItsRectangleAndTwelvePointsIsSixteenPixels) {
    const QImage image = Draw(300, 100, [](CQuillon& q, QPainter& dc) {
        q.DrawString(dc, 50, 20, 200, 60, "HHHH", "Arial", 12, FontStyleBold, kWhite, StringAlignmentCenter,
                     StringAlignmentCenter, TextRenderingHintSystemDefault);
    });
    // Grows to the smallest rectangle around the painted pixels. Uniting a null QRect with a pixel
    // gives that pixel, so no special start is needed.
    QRect ink;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x)
            if (Rgb(image, x, y) != 0)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(50, 20, 200, 60).contains(ink));
    // Centred both ways, within a pixel or two.
    EXPECT_NEAR(ink.center().x(), 150, 2);
    EXPECT_NEAR(ink.center().y(), 50, 2);
    // A capital H of a 16-pixel Arial is about 11.5 pixels high.
    EXPECT_NEAR(ink.height(), 12, 1);
    // A point is 1/72 inch, so at 96 pixels per inch 12 points make 12 * 96 / 72 = 16 pixels.
    EXPECT_EQ(CQuillon::PointsToPixels(12), 16);
}

// The first call has no text and the second no width; neither may leave a mark.
TEST(DrawStringTest, EmptyTextOrRectangleDrawsNothing) {
    const QImage image = Draw(50, 50, [](CQuillon& q, QPainter& dc) {
        q.DrawString(dc, 0, 0, 50, 50, "", "Arial", 12, FontStyleRegular, kWhite, StringAlignmentNear,
                     StringAlignmentNear, TextRenderingHintSystemDefault);
        q.DrawString(dc, 0, 0, 0, 50, "x", "Arial", 12, FontStyleRegular, kWhite, StringAlignmentNear,
                     StringAlignmentNear, TextRenderingHintSystemDefault);
    });
    EXPECT_EQ(CountOther(image, image.rect(), 0xFF000000), 0);
}

// GoogleTest builds a new fixture for each test, so each gets its own folder, which QTemporaryDir
// removes afterwards.
class DrawImageTest : public ::testing::Test {
protected:
    // Saves a picture of one colour and returns its path; QImage picks the file format from the
    // name's suffix. EXPECT is used because ASSERT needs a function that returns void.
    QString Make(const QString& name, QSize size, QRgb color) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(color);
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(picture.save(path));
        return path;
    }
    // In mode 1 x and y are the top left corner of the target; in mode 0 they are its centre, and
    // w and h are upper limits.
    QImage DrawPicture(const QString& path, double x, double y, double w, double h, int mode) {
        return Draw(100, 80, [&](CQuillon& q, QPainter& dc) { q.DrawImage(dc, path, x, y, w, h, mode); });
    }
    QTemporaryDir m_dir;
};

TEST_F(DrawImageTest, ModeOneStretchesToTheRectangle) {
    const QString path = Make("red.png", QSize(7, 3), 0xFFFF0000);
    const QImage image = DrawPicture(path, 10, 20, 50, 40, 1);
    EXPECT_EQ(CountOther(image, QRect(10, 20, 50, 40), 0xFFFF0000), 0);
    EXPECT_EQ(CountOther(image, image.rect(), 0xFF000000), 50 * 40);
}

// The 20x10 picture is not enlarged to 80x60. Centred on (50, 40), it starts at 50 - 10 = 40 and
// 40 - 5 = 35.
TEST_F(DrawImageTest, ModeZeroCentresSmallPicturesAtTheirOwnSize) {
    const QString path = Make("small.bmp", QSize(20, 10), 0xFF00FF00);
    const QImage image = DrawPicture(path, 50, 40, 80, 60, 0);
    EXPECT_EQ(CountOther(image, QRect(40, 35, 20, 10), 0xFF00FF00), 0);
    EXPECT_EQ(CountOther(image, image.rect(), 0xFF000000), 20 * 10);
}

TEST_F(DrawImageTest, ModeZeroScalesLargePicturesDownKeepingProportions) {
    const QString path = Make("large.jpg", QSize(400, 100), 0xFF0000FF);
    const QImage image = DrawPicture(path, 50, 40, 80, 60, 0);
    // 400x100 fits 80 wide as 80x20, centred on (50, 40).
    int inked = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            inked += Rgb(image, x, y) != 0;
    EXPECT_EQ(inked, 80 * 20);
    // JPEG is lossy, so the blue is checked loosely and the size by counting pixels that are not
    // black.
    EXPECT_GT(qBlue(image.pixel(50, 40)), 200);
    // The 20 rows centred on 40 are 30 to 49, so row 29 is the first one above the picture.
    EXPECT_EQ(Rgb(image, 50, 29), 0u);
}

TEST_F(DrawImageTest, BadPathsDrawNothing) {
    QFile empty(m_dir.filePath("empty.jpg"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile garbage(m_dir.filePath("garbage.png"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // Starts with the PNG signature, so a check of the first bytes alone would accept it and the
    // failure comes only in decoding.
    garbage.write("\x89PNG\r\n\x1a\n this is not a picture");
    garbage.close();
    // The paths are an empty name, a missing file, a folder, a file without content, a broken
    // picture and a device whose data never ends, where reading to the end would hang the test.
    for (const QString& path : {QString(), m_dir.filePath("missing.png"), m_dir.path(), empty.fileName(),
                                garbage.fileName(), QString("/dev/zero")}) {
        const QImage image = DrawPicture(path, 0, 0, 100, 80, 1);
        EXPECT_EQ(CountOther(image, image.rect(), 0xFF000000), 0) << path.toStdString();
    }
}

TEST_F(DrawImageTest, AChangedFileIsReadAgain) {
    const QString path = Make("changing.png", QSize(4, 4), 0xFFFF0000);
    // One CQuillon serves both draws, so a picture kept from the first could wrongly be used again
    // for the second.
    CQuillon quillon;
    QImage image(10, 10, QImage::Format_RGB32);
    {
        // The inner scope ends the painter before the pixel is read.
        QPainter dc(&image);
        quillon.DrawImage(dc, path, 0, 0, 10, 10, 1);
    }
    EXPECT_EQ(Rgb(image, 5, 5), 0xFF0000u);
    Make("changing.png", QSize(5, 4), 0xFF00FF00); // another size, so the change shows whatever the clock
    {
        QPainter dc(&image);
        quillon.DrawImage(dc, path, 0, 0, 10, 10, 1);
    }
    EXPECT_EQ(Rgb(image, 5, 5), 0x00FF00u);
}

} // namespace
