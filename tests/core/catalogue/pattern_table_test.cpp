#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "pattern_pixels.h"

#include <gtest/gtest.h>

#include <QSize>

#include <cstring>
#include <map>
#include <set>
#include <string>

using namespace vistrel;

namespace {

bool SameText(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

// Every category's patterns are one run of numbers, and exactly one slide interlude stands between two
// runs: none at either end of the table.
TEST(PatternTableTest, CategoriesAreRunsSeparatedByOneInterlude) {
    std::set<std::string> seen;
    for (int p = 0; p < kPatternCount; ++p) {
        const CPatternRow& row = kPatternTable[p];
        EXPECT_EQ(row.number, p);
        if (!row.category) {
            ASSERT_GT(p, 0) << "an interlude opens the table";
            ASSERT_LT(p, kLastPattern) << "an interlude closes the table";
            EXPECT_TRUE(kPatternTable[p - 1].category) << p << " follows another interlude";
            EXPECT_TRUE(kPatternTable[p + 1].category) << p;
            EXPECT_FALSE(SameText(kPatternTable[p - 1].category, kPatternTable[p + 1].category)) << p;
            continue;
        }
        if (p == 0 || !SameText(kPatternTable[p - 1].category, row.category)) {
            EXPECT_TRUE(seen.insert(row.category).second) << row.category << " starts again at " << p;
        }
    }
}

// Interludes have no texts and draw a slide; every other row has a category of the browser, a title and
// a description.
TEST(PatternTableTest, RowsHaveTheirTextsAndCategoriesExist) {
    for (const CPatternRow& row : kPatternTable) {
        if (!row.category) {
            EXPECT_EQ(row.title, nullptr) << row.number;
            EXPECT_EQ(row.description, nullptr) << row.number;
            EXPECT_EQ(row.renderer, RenderSlideInterlude) << row.number;
            continue;
        }
        EXPECT_NE(CPatternCatalogue::FindCategory(row.category), nullptr) << row.number;
        ASSERT_NE(row.title, nullptr) << row.number;
        ASSERT_NE(row.description, nullptr) << row.number;
        EXPECT_GT(std::strlen(row.title), 0u) << row.number;
        EXPECT_GT(std::strlen(row.description), 0u) << row.number;
        EXPECT_NE(row.renderer, nullptr) << row.number;
        EXPECT_NE(row.renderer, RenderSlideInterlude) << row.number;
    }
}

// Each renderer gets the parameter it reads, within the range its family knows.
TEST(PatternTableTest, RenderersGetTheParametersTheyRead) {
    const std::set<PatternRenderer> stepped{RenderHorizontalColorScale4,
                                            RenderHorizontalColorScale7,
                                            RenderVerticalColorScale4,
                                            RenderVerticalColorScale7,
                                            RenderGrayScale,
                                            RenderVerticalGrayScale,
                                            RenderConcentricBoxes};
    struct Variants {
        PatternRenderer renderer;
        int first;
        int last;
    };
    const Variants variants[] = {{RenderUserPictures, 0, 4},
                                 {RenderTaegeukgi, 0, 3},
                                 {RenderColorBalance, 0, 2},
                                 {RenderConcentricBoxes, 0, 2},
                                 {RenderLegibilityTiles, 0, 1}};
    for (const CPatternRow& row : kPatternTable) {
        const CPatternParameter& parameter = row.parameter;
        if (stepped.count(row.renderer)) {
            EXPECT_TRUE(parameter.steps == 16 || parameter.steps == 32 || parameter.steps == 64 ||
                        parameter.steps == 128 || parameter.steps == 256)
                << row.number;
        }
        for (const Variants& v : variants) {
            if (row.renderer == v.renderer) {
                EXPECT_GE(parameter.variant, v.first) << row.number;
                EXPECT_LE(parameter.variant, v.last) << row.number;
            }
        }
        if (row.renderer == RenderFullScreenColor) {
            EXPECT_EQ(qAlpha(parameter.color), 255) << row.number;
        }
        if (row.renderer == RenderCheckerBoard) {
            EXPECT_FALSE(parameter.size.isEmpty()) << row.number;
        }
        if (row.renderer == RenderDots) {
            EXPECT_GT(parameter.size.width(), 0) << row.number;
        }
        if (row.renderer == RenderScreenRatio) {
            ASSERT_NE(parameter.label, nullptr) << row.number;
            // The frame's name ends the description.
            EXPECT_TRUE(QString::fromUtf8(row.description).endsWith(QString::fromUtf8(parameter.label)))
                << row.number;
        }
    }
}

// Numbers outside the table have no row and no renderer.
TEST(PatternTableTest, NumbersOutsideTheTableHaveNoRow) {
    for (int p : {-1, kPatternCount, 1000}) {
        EXPECT_EQ(FindPatternRow(p), nullptr) << p;
        EXPECT_EQ(FindRenderer(p), nullptr) << p;
    }
    // The newest families close the table.
    EXPECT_STREQ(kPatternTable[kLastPattern].category, CategoryLabel::kPanelType);
    EXPECT_EQ(FindPatternRow(kMarqueePattern)->renderer, RenderMarqueeStill);
}

// Each row says how it is shown: the interludes are the rows without a category, and the marquee, the
// one moving pattern, is the only row drawn by the marquee's renderer.
TEST(PatternTableTest, RowsSayTheirKind) {
    for (const CPatternRow& row : kPatternTable) {
        EXPECT_EQ(row.family->kind == PatternKind::Interlude, row.category == nullptr) << row.number;
        EXPECT_EQ(row.family->kind == PatternKind::Marquee, row.renderer == RenderMarqueeStill) << row.number;
        EXPECT_EQ(row.family->kind == PatternKind::Motion,
                  row.renderer == RenderFrameSkip || row.renderer == RenderMotionLanes)
            << row.number;
        EXPECT_TRUE(IsPatternOfKind(row.number, row.family->kind)) << row.number;
    }
    EXPECT_TRUE(IsPatternOfKind(kMarqueePattern, PatternKind::Marquee));
    for (PatternKind kind :
         {PatternKind::Still, PatternKind::Marquee, PatternKind::Interlude, PatternKind::Motion})
        EXPECT_FALSE(IsPatternOfKind(kPatternCount, kind));
}

// A renderer is one family: every row it draws names the same family, so what holds for the family
// (its text, its levels, its thumbnail, its kind and choices) is said once. A thumbnail is drawn at a
// whole multiple of its cell, and only the text that a parameter may leave out depends on the row.
TEST(PatternTableTest, EachRendererIsOneFamily) {
    std::map<PatternRenderer, const CPatternFamily*> families;
    for (const CPatternRow& row : kPatternTable) {
        ASSERT_NE(row.family, nullptr) << row.number;
        EXPECT_EQ(row.renderer, row.family->renderer) << row.number;
        const auto [it, added] = families.emplace(row.renderer, row.family);
        EXPECT_EQ(it->second, row.family) << row.number << " names a second family for its renderer";
        EXPECT_GE(row.family->thumbnailScale, 1) << row.number;
        if (row.family->text == FamilyText::WithLabel)
            EXPECT_NE(row.parameter.label, nullptr) << row.number;
    }
    // A screen-ratio frame of the screen's own shape has no name and writes nothing.
    EXPECT_FALSE(PatternDrawsText(91));
    EXPECT_TRUE(PatternDrawsText(92));
    EXPECT_FALSE(PatternDrawsText(-1));
    EXPECT_FALSE(PatternDrawsText(kPatternCount));
}

// The display window keeps its surface between paints: any pixel a pattern leaves alone would show
// the pattern before it.
TEST(PatternTableTest, EveryPatternPaintsEveryPixel) {
    const QSize sizes[] = {{1, 1}, {7, 5}, {97, 61}, {1023, 767}};
    for (int pattern = 0; pattern <= kLastPattern; ++pattern) {
        for (const QSize& size : sizes)
            EXPECT_TRUE(PaintsEveryPixel(pattern, size.width(), size.height()))
                << pattern << " at " << size.width() << "x" << size.height();
    }
}

} // namespace
