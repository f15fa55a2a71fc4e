/*
 * Renders the blooming box pattern at two screen sizes and five placements and compares the pixels
 * with the geometry its helpers report. BloomingBoxSide gives one side per size, BloomingBoxRect
 * places it, and the image has to agree with both.
 */
#include "catalogue/pattern_dispatch.h"
#include "catalogue/pattern_table.h"
#include "pattern_pixels.h"
#include "patterns/blooming_box.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

struct SBoxCase {
    int x;
    int y;
    const char* where;
};

// A white square of 1 % of the area, whole on the black wherever it is placed: at 0 it touches the left
// or top edge, at 100 the right or bottom one.
TEST(BloomingBoxTest, BoxIsOnePercentAndPlacedOnItsTravel) {
    const int pattern = PatternTitled("Blooming Box");
    ASSERT_GE(pattern, 0);
    const SBoxCase cases[] = {{50, 50, "middle"},
                              {0, 0, "top left"},
                              {100, 100, "bottom right"},
                              {0, 100, "bottom left"},
                              {25, 75, "inside"}};
    for (const QSize size : {QSize(1920, 1080), QSize(641, 479)}) {
        const int side = BloomingBoxSide(size);
        // A whole-pixel side can miss one percent, so the area may be off by up to one side. At
        // 641x479 the target is 3070.39: a side of 55 gives 3025 and passes, 56 gives 3136 and
        // fails.
        EXPECT_LE(std::abs(side * double(side) - size.width() * double(size.height()) / 100), side)
            << size.width();
        for (const SBoxCase& c : cases) {
            CUserContent content;
            content.boxX = c.x;
            content.boxY = c.y;
            const QImage image = RenderPatternImage(pattern, size, content);
            const QRect box = BloomingBoxRect(size, c.x, c.y);
            EXPECT_EQ(box.size(), QSize(side, side));
            EXPECT_EQ(Colours(image, box), std::set<unsigned>{0xFFFFFFu}) << c.where;
            // The box is all white by now, so exactly side * side non-black pixels in the whole
            // image leaves none outside it.
            EXPECT_EQ(CountOther(image, image.rect(), 0xFF000000), side * side) << c.where;
            if (c.x == 0) {
                EXPECT_EQ(box.left(), 0) << c.where;
            }
            if (c.x == 100) {
                EXPECT_EQ(box.right(), size.width() - 1) << c.where;
            }
            if (c.y == 0) {
                EXPECT_EQ(box.top(), 0) << c.where;
            }
            if (c.y == 100) {
                EXPECT_EQ(box.bottom(), size.height() - 1) << c.where;
            }
            // An odd leftover width cannot split evenly, so the margins may differ by one pixel.
            if (c.x == 50) {
                EXPECT_LE(std::abs(box.left() - (size.width() - box.right() - 1)), 1) << c.where;
            }
        }
    }
}

} // namespace
