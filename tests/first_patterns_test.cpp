/*
 * Renders the solid patterns 13 to 29 and the bar pattern 31 into images and compares their pixels
 * with colours listed here. CountOther has to return 0 when a rectangle holds nothing but the
 * given colour. Image colours are compared without alpha, while the pattern table's own values
 * carry 0xFF in the top byte.
 */
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

TEST(FullScreenColourTest, EveryNumberFillsTheWholeAreaWithItsColour) {
    // Indexed by pattern number minus 13, so 17 entries serve 13 to 29, and pattern 18 takes entry
    // 5, 0x7F7F7F.
    const QRgb colors[] = {0xFFFFFF, 0xE5E5E5, 0xCCCCCC, 0xB2B2B2, 0x999999, 0x7F7F7F,
                           0x666666, 0x4C4C4C, 0x333333, 0x191919, 0x000000, 0xFF0000,
                           0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF};
    for (const QSize size : {QSize(1366, 768), QSize(1023, 767), QSize(1, 1), QSize(3, 1)}) {
        for (int p = 13; p <= 29; ++p) {
            const QImage image = Render(p, size.width(), size.height());
            EXPECT_EQ(CountOther(image, image.rect(), colors[p - 13]), 0) << p << " at " << size.width();
        }
    }
}

TEST(FullScreenColourTest, FiftyPercentGrayIsRoundedDown) {
    // Half of 255 is 127.5, kept as 127 (0x7F); rounding to nearest would give 0x80.
    EXPECT_EQ(FindPatternRow(18)->parameter.color, 0xFF7F7F7Fu);
    EXPECT_EQ(FindPatternRow(14)->parameter.color, 0xFFE5E5E5u);
}

TEST(ColourBarTest, EightBarsOverTwoThirdsAndSixteenGraysBelow) {
    const QRgb bars[] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
    // This size divides evenly: bars are 240 wide, gray bands 120, and the split falls at row 720.
    const QImage image = Render(31, 1920, 1080);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(CountOther(image, QRect(i * 240, 0, 240, 720), bars[i]), 0) << "bar " << i;
    for (int band = 0; band < 16; ++band) {
        const int v = band * 17;
        EXPECT_EQ(CountOther(image, QRect(band * 120, 720, 120, 360), qRgb(v, v, v)), 0) << "band " << band;
    }
}

TEST(ColourBarTest, OddSizesAreCoveredWithoutGapsAndEdgesFollowPixelCentres) {
    for (const QSize size : {QSize(1366, 768), QSize(1023, 767), QSize(7, 5), QSize(1, 1)}) {
        const int W = size.width(), H = size.height();
        const QImage image = Render(31, W, H);
        // Dividing by 3.0 keeps the fraction: H = 767 splits at 511.33, where integer division
        // would give 510.
        const QRect upper = CQuillon::PixelRect(0, 0, W, H / 3.0 * 2);
        for (int x = 0; x < W; ++x) {
            // The bar a column belongs to is the one whose span holds its centre.
            const int bar = qMin(7, int((x + 0.5) * 8 / W));
            const QRgb expected[] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                     0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
            if (!upper.isEmpty()) {
                ASSERT_EQ(Rgb(image, x, upper.top()), expected[bar]) << x << " at " << W;
            }
            // With W = 7, column 3 has 3.5 * 16 / 7 = 8, so band 8 and gray 136.
            const int band = qMin(15, int((x + 0.5) * 16 / W));
            // In a very low image the bars can take the last row, which leaves no gray to check.
            if (upper.bottom() + 1 < H) {
                ASSERT_EQ(Rgb(image, x, H - 1), unsigned(qRgb(band * 17, band * 17, band * 17)) & 0xFFFFFF)
                    << x << " at " << W;
            }
        }
    }
}

} // namespace
