/*
 * Renders the pattern at two sizes and reads it back pixel by pixel against the block and square
 * tables and the rectangles computed for the same size. Blocks are checked for the phase of their
 * three-line cycle, squares for border and fill. The image and the rectangles must come from the
 * same size, or the samples land in the wrong places.
 */
#include "catalogue/pattern_dispatch.h"
#include "catalogue/pattern_table.h"
#include "pattern_pixels.h"
#include "patterns/subpixel_layout.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

// Each block lights one channel per line in its order, counted from its own edge: columns for RGB and
// BGR, rows for V-RGB and V-BGR; its label stands above it. The squares have a one-pixel white border.
TEST(SubpixelLayoutTest, LinesLightSingleChannelsInOrder) {
    const int pattern = PatternTitled("Subpixel Layout");
    ASSERT_GE(pattern, 0);
    EXPECT_STREQ(kSubpixelBlocks[0].label, "RGB");
    // Blue comes first in the second block, which fixes the table's order before the loops below
    // rely on it.
    EXPECT_EQ(kSubpixelBlocks[1].order[0], 0xFF0000FFu);
    for (const QSize size : {QSize(1920, 1080), QSize(1023, 767)}) {
        const QImage image = RenderPatternImage(pattern, size, nullptr);
        for (int i = 0; i < int(kSubpixelBlocks.size()); ++i) {
            const CSubpixelBlock& block = kSubpixelBlocks[size_t(i)];
            const QRect r = SubpixelBlockRect(size, i);
            // More than 30 pixels leaves room for at least ten full cycles of three lines.
            ASSERT_GT(r.width(), 30);
            ASSERT_GT(r.height(), 30);
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    // Counted from the block's own edge, not the screen's. In a block with
                    // vertical lines starting at x = 100, column 104 has k = 4, and 4 % 3 = 1
                    // picks the second channel in the order.
                    const int k = block.vertical ? x - r.left() : y - r.top();
                    // The mask drops the alpha byte of the table's colour, as Rgb gives only the
                    // three channels. ASSERT ends the test at the first wrong pixel instead of
                    // reporting thousands.
                    ASSERT_EQ(Rgb(image, x, y), block.order[size_t(k % 3)] & 0xFFFFFFu)
                        << block.label << " at " << x << "," << y;
                }
            }
            // Black around it, its label above it.
            EXPECT_EQ(Rgb(image, r.left() - 1, r.center().y()), 0u);
            const QRect label = SubpixelLabelRect(size, i);
            EXPECT_LT(label.bottom(), r.top());
            EXPECT_GT(Colours(image, label).size(), 1u) << block.label;
        }
        for (int i = 0; i < int(kSubpixelSquares.size()); ++i) {
            const QRect r = SubpixelSquareRect(size, i);
            ASSERT_GT(r.width(), 10);
            EXPECT_EQ(r.width(), r.height());
            EXPECT_EQ(Rgb(image, r.left(), r.center().y()), 0xFFFFFFu);
            EXPECT_EQ(Rgb(image, r.right(), r.center().y()), 0xFFFFFFu);
            EXPECT_EQ(Rgb(image, r.center().x(), r.top()), 0xFFFFFFu);
            EXPECT_EQ(Rgb(image, r.center().x(), r.bottom()), 0xFFFFFFu);
            // Taking one pixel off each side removes just the border. A single colour in the rest
            // shows that the border is no thicker and the fill is flat.
            EXPECT_EQ(Colours(image, r.adjusted(1, 1, -1, -1)),
                      std::set<unsigned>{kSubpixelSquares[size_t(i)] & 0xFFFFFFu});
            EXPECT_EQ(Rgb(image, r.right() + 1, r.center().y()), 0u);
        }
        const QRect fringe = SubpixelFringeRect(size);
        // Only the presence of white is required here, not its place or amount.
        EXPECT_TRUE(Colours(image, fringe).count(0xFFFFFFu));
    }
}

} // namespace
