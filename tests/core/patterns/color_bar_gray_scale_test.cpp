/*
 * Checks pattern 31 in two ways: whole bars and bands at a size that divides evenly, then column
 * by column at sizes that do not, with the expected colour worked out from each column's centre.
 */
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

TEST(ColourBarTest, EightBarsOverTwoThirdsAndSixteenGraysBelow) {
    const QRgb bars[] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
    const QImage image = Render(31, 1920, 1080);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(CountOther(image, QRect(i * 240, 0, 240, 720), bars[i]), 0) << "bar " << i;
    for (int band = 0; band < 16; ++band) {
        // Steps of 17 take the sixteen bands from 0 to exactly 255 at band 15.
        const int v = band * 17;
        EXPECT_EQ(CountOther(image, QRect(band * 120, 720, 120, 360), qRgb(v, v, v)), 0) << "band " << band;
    }
}

TEST(ColourBarTest, OddSizesAreCoveredWithoutGapsAndEdgesFollowPixelCentres) {
    for (const QSize size : {QSize(1366, 768), QSize(1023, 767), QSize(7, 5), QSize(1, 1)}) {
        const int W = size.width(), H = size.height();
        const QImage image = Render(31, W, H);
        const QRect upper = CQuillon::PixelRect(0, 0, W, H / 3.0 * 2);
        // A centre on an edge goes to the right-hand bar: at width 7, column 3 gives 3.5 * 8 / 7 =
        // 4, the magenta bar.
        for (int x = 0; x < W; ++x) {
            // The bar a column belongs to is the one whose span holds its centre.
            const int bar = qMin(7, int((x + 0.5) * 8 / W));
            const QRgb expected[] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                     0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
            if (!upper.isEmpty()) {
                ASSERT_EQ(Rgb(image, x, upper.top()), expected[bar]) << x << " at " << W;
            }
            const int band = qMin(15, int((x + 0.5) * 16 / W));
            // The bottom row is gray only when the upper part stops short of it.
            if (upper.bottom() + 1 < H) {
                ASSERT_EQ(Rgb(image, x, H - 1), unsigned(qRgb(band * 17, band * 17, band * 17)) & 0xFFFFFF)
                    << x << " at " << W;
            }
        }
    }
}

} // namespace
