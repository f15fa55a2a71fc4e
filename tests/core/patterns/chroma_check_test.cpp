#include "catalogue/pattern_dispatch.h"
#include "catalogue/pattern_table.h"
#include "pattern_pixels.h"
#include "patterns/chroma_check.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

const int kChroma = PatternTitled("Chroma 4:4:4");

// The rows of text stand on their pair's ground with text in the pair's colour, the references last;
// the line blocks alternate their pair's colours one pixel at a time, the first line in the first colour,
// across for the vertical blocks and down for the horizontal ones.
TEST(ChromaCheckTest, RowsAndLinePairsAreExact) {
    ASSERT_GE(kChroma, 0);
    for (const QSize size : {QSize(1920, 1080), QSize(1366, 768), QSize(1023, 767)}) {
        const QImage image = RenderPatternImage(kChroma, size, nullptr);
        const CChromaLayout layout = ChromaLayout(size);
        const auto& text = ChromaTextPairs();
        ASSERT_EQ(layout.textRows.size(), text.size());
        EXPECT_STREQ(text[text.size() - 2].label, "White on black");
        EXPECT_STREQ(text.back().label, "Black on white");
        for (size_t i = 0; i < text.size(); ++i) {
            const QRect& row = layout.textRows[i];
            ASSERT_FALSE(row.isEmpty());
            EXPECT_EQ(Rgb(image, row.left(), row.top()), text[i].back & 0xFFFFFFu) << i;
            EXPECT_EQ(Rgb(image, row.right(), row.bottom()), text[i].back & 0xFFFFFFu) << i;
            // Each third of the row holds text; the largest reaches the full foreground colour.
            for (int k = 0; k < 3; ++k) {
                const QRect third(row.left() + PartEdge(k, 3, row.width()), row.top(), row.width() / 3,
                                  row.height());
                EXPECT_GT(Colours(image, third).size(), 1u) << size.width() << " row " << i << " third " << k;
                if (k == 2) {
                    EXPECT_TRUE(Colours(image, third).count(text[i].fore & 0xFFFFFFu))
                        << size.width() << " row " << i;
                }
            }
            if (i + 1 < text.size()) {
                EXPECT_LT(row.bottom(), layout.textRows[i + 1].top());
            }
        }
        const auto& lines = ChromaLinePairs();
        ASSERT_EQ(layout.verticalLines.size(), lines.size());
        EXPECT_EQ(lines.back().fore, kOpaqueWhite);
        EXPECT_EQ(lines.back().back, kOpaqueBlack);
        for (size_t i = 0; i < lines.size(); ++i) {
            for (const bool vertical : {true, false}) {
                const QRect& block = vertical ? layout.verticalLines[i] : layout.horizontalLines[i];
                ASSERT_GT(block.width(), 8);
                ASSERT_GT(block.height(), 8);
                for (int y = block.top(); y <= block.bottom(); y += 3) {
                    for (int x = block.left(); x <= block.right(); ++x) {
                        const int k = vertical ? x - block.left() : y - block.top();
                        ASSERT_EQ(Rgb(image, x, y), (k % 2 == 0 ? lines[i].fore : lines[i].back) & 0xFFFFFFu)
                            << size.width() << " block " << i << " at " << x << "," << y;
                    }
                }
                EXPECT_FALSE(block.intersects(layout.reading));
            }
        }
    }
}

TEST(ChromaCheckTest, SmallestTextIsEightPixels) {
    EXPECT_EQ(ChromaTextPixels(QSize(1920, 1080)).front(), 8);
    EXPECT_EQ(ChromaTextPixels(QSize(640, 480)).front(), 8);
    const std::vector<int> sizes = ChromaTextPixels(QSize(3840, 2160));
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_LT(sizes[0], sizes[1]);
    EXPECT_LT(sizes[1], sizes[2]);
    // The largest fits its row.
    EXPECT_LT(sizes[2], ChromaLayout(QSize(3840, 2160)).textRows[0].height());
}

} // namespace
