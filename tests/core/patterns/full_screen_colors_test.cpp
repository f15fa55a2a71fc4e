/*
 * Renders patterns 13 to 29 at several sizes, down to a single pixel, and counts the pixels that
 * differ from the expected flat colour; two table rows are also checked directly.
 */
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

TEST(FullScreenColourTest, EveryNumberFillsTheWholeAreaWithItsColour) {
    // Indexed by p - 13, so the order must follow the pattern numbers.
    const QRgb colours[] = {0xFFFFFF, 0xE5E5E5, 0xCCCCCC, 0xB2B2B2, 0x999999, 0x7F7F7F,
                            0x666666, 0x4C4C4C, 0x333333, 0x191919, 0x000000, 0xFF0000,
                            0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF};
    for (const QSize size : {QSize(1366, 768), QSize(1023, 767), QSize(1, 1), QSize(3, 1)}) {
        for (int p = 13; p <= 29; ++p) {
            const QImage image = Render(p, size.width(), size.height());
            EXPECT_EQ(CountOther(image, image.rect(), colours[p - 13]), 0) << p << " at " << size.width();
        }
    }
}

// Half of 255 is 127.5, kept as 0x7F.
TEST(FullScreenColourTest, FiftyPercentGrayIsRoundedDown) {
    EXPECT_EQ(FindPatternRow(18)->parameter.color, 0xFF7F7F7Fu);
    EXPECT_EQ(FindPatternRow(14)->parameter.color, 0xFFE5E5E5u);
}

} // namespace
