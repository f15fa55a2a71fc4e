#include "catalogue/pattern_dispatch.h"
#include "catalogue/pattern_table.h"
#include "pattern_pixels.h"
#include "patterns/level_steps.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

struct SStepsCase {
    const char* title;
    int first;
    unsigned ground;
};

// 32 patches at their levels in reading order on their ground, each with its level written right under
// it on the ground and clear of every patch.
TEST(LevelStepsTest, PatchesHoldTheirLevelsInOrderWithLabelsBelow) {
    const SStepsCase cases[] = {{"Near-Black Steps", 0, 0x000000}, {"Near-White Steps", 224, 0xFFFFFF}};
    for (const SStepsCase& c : cases) {
        const int pattern = PatternTitled(c.title);
        ASSERT_GE(pattern, 0) << c.title;
        for (const QSize size : {QSize(1920, 1080), QSize(641, 479), QSize(3840, 2160)}) {
            const QImage image = RenderPatternImage(pattern, size, nullptr);
            EXPECT_EQ(Rgb(image, 0, 0), c.ground);
            EXPECT_EQ(Rgb(image, size.width() - 1, size.height() - 1), c.ground);
            for (int i = 0; i < kLevelPatches; ++i) {
                const QRect patch = LevelPatchRect(size, i);
                ASSERT_GT(patch.width(), 10) << i;
                ASSERT_GT(patch.height(), 10) << i;
                const unsigned level = unsigned(c.first + i);
                EXPECT_EQ(Colours(image, patch), std::set<unsigned>{level * 0x010101u})
                    << c.title << " " << i;
                // The label: right below its patch, as wide, with text in it, on the ground.
                const QRect label = LevelLabelRect(size, i);
                EXPECT_EQ(label.top(), patch.bottom() + 1);
                EXPECT_EQ(label.left(), patch.left());
                EXPECT_GT(Colours(image, label).size(), 1u) << c.title << " label " << i;
                EXPECT_TRUE(Colours(image, label).count(c.ground)) << i;
                for (int j = 0; j < kLevelPatches; ++j)
                    EXPECT_FALSE(label.intersects(LevelPatchRect(size, j))) << i << " " << j;
                // Reading order: along a row of eight, then down.
                if (i % kLevelColumns != 0) {
                    EXPECT_GT(patch.left(), LevelPatchRect(size, i - 1).right()) << i;
                    EXPECT_EQ(patch.top(), LevelPatchRect(size, i - 1).top()) << i;
                } else if (i > 0) {
                    EXPECT_GT(patch.top(), LevelLabelRect(size, i - 1).bottom()) << i;
                }
            }
        }
    }
}

} // namespace
