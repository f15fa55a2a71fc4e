/*
 * Renders the pattern at three sizes and compares its pixels with the geometry that RangeGrounds
 * gives for the same size. That geometry supplies both the places to sample and the levels to
 * expect, so the levels are also held against a fixed table. A drawing that strays from its layout
 * fails on pixels, and a changed level fails on the table.
 */
#include "catalogue/pattern_dispatch.h"
#include "catalogue/pattern_table.h"
#include "pattern_pixels.h"
#include "patterns/range_marker.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

// A ground at 16 with bars at 0, 8, 18 and 20, a ground at 235 with bars at 230, 232 and 255, each bar
// labelled right under it on its ground.
TEST(RangeMarkerTest, BarsAndGroundsHoldTheirLevels) {
    const int pattern = PatternTitled("Range Marker");
    ASSERT_GE(pattern, 0);
    for (const QSize size : {QSize(1920, 1080), QSize(1023, 767), QSize(641, 479)}) {
        const QImage image = RenderPatternImage(pattern, size, nullptr);
        const std::vector<CRangeGround> grounds = RangeGrounds(size);
        ASSERT_EQ(grounds.size(), 2u);
        const std::vector<int> expected[] = {{0, 8, 18, 20}, {230, 232, 255}};
        EXPECT_EQ(grounds[0].level, 16);
        EXPECT_EQ(grounds[1].level, 235);
        for (size_t g = 0; g < grounds.size(); ++g) {
            const CRangeGround& ground = grounds[g];
            // Multiplying by 0x010101 copies the level into red, green and blue: 16 becomes
            // 0x101010.
            const unsigned groundRgb = unsigned(ground.level) * 0x010101u;
            EXPECT_EQ(Rgb(image, ground.area.left(), ground.area.bottom()), groundRgb);
            ASSERT_EQ(ground.bars.size(), expected[g].size());
            for (size_t b = 0; b < ground.bars.size(); ++b) {
                const CRangeBar& bar = ground.bars[b];
                EXPECT_EQ(bar.level, expected[g][b]);
                EXPECT_TRUE(ground.area.contains(bar.bar));
                // A set of exactly one colour means that the bar is flat up to its edges, with no
                // blended pixels.
                EXPECT_EQ(Colours(image, bar.bar), std::set<unsigned>{unsigned(bar.level) * 0x010101u})
                    << size.width() << " bar " << bar.level;
                // Ground on both sides of the bar.
                EXPECT_EQ(Rgb(image, bar.bar.left() - 1, bar.bar.center().y()), groundRgb);
                EXPECT_EQ(Rgb(image, bar.bar.right() + 1, bar.bar.center().y()), groundRgb);
                // QRect::bottom() is the last row inside the bar, so the label starts on the very
                // next row.
                EXPECT_EQ(bar.label.top(), bar.bar.bottom() + 1);
                EXPECT_TRUE(ground.area.contains(bar.label));
                // More than one colour shows that something is drawn on the ground there.
                EXPECT_GT(Colours(image, bar.label).size(), 1u) << "label of " << bar.level;
            }
        }
        EXPECT_FALSE(RangeReadingRect(size).intersects(grounds[1].area));
    }
}

} // namespace
