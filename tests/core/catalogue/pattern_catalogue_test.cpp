/*
 * Checks the pattern catalogue through the static queries of CPatternCatalogue: the categories in
 * order, lookup by label, the text of an entry, the next pattern in a cycle and the slide
 * interludes. The expected labels, sizes and numbers are literals written here, and the tests
 * share no state, so they can run in any order. The same numbers return in several tests: the run
 * 13 to 29 stands in the category rows, the label lookup and the cycle steps. A pattern added or
 * moved in the catalogue therefore needs matching changes in more than one test.
 */
#include "catalogue/pattern_catalogue.h"

#include <gtest/gtest.h>

#include <set>

using namespace vistrel;

namespace {

TEST(CatalogueTest, CategoriesInTreeOrderWithTheirSizes) {
    struct Row {
        const char* label;
        int bitmap;
        int entries;
        // Pattern number of the category's entry 0. It is -1 where the entries are not one plain
        // run of patterns, and the number check in the loop is then skipped.
        int first;
    };
    // Gaps between the early runs are the slide interludes: Master Pattern holds 0 to 5, number 6
    // belongs to no category and Basic Adjustment starts at 7. From 127 on the runs adjoin, so
    // Color Depth starts at 127 + 11 = 138.
    const Row rows[] = {{"Master Pattern", 147, 6, 0},
                        {"Basic Adjustment", 156, 5, 7},
                        {"Full Screen Color", 157, 17, 13},
                        {"Color Bar + Gray Scale", 141, 1, 31},
                        {"Color Balance", 163, 3, 33},
                        {"Color Scale", 145, 11, 37},
                        {"Color Scale Vertical", 149, 11, 49},
                        {"Gray Balance", 160, 1, 61},
                        {"Gray Scale", 150, 5, 63},
                        {"Gray Scale Vertical", 151, 5, 69},
                        {"Concentric Box", 152, 15, 75},
                        {"Screen Ratio", 153, 13, 91},
                        {"Checker Board", 154, 11, 105},
                        {"Dot", 155, 4, 117},
                        {"Legibility", 161, 3, 122},
                        {"Response Time", 159, 2, -1},
                        {"Demonstration", 186, 4, -1},
                        {"Panel Inspection", 180, 11, 127},
                        {"Color Depth", 181, 2, 138},
                        {"Motion Test", 182, 2, 140},
                        {"Signal Check", 183, 5, 142},
                        {"Panel Type", 184, 4, 147},
                        {"Calibration", 185, 1, -1}};
    const auto& categories = CPatternCatalogue::Categories();
    // Must stop the test on a mismatch, because the loop uses the catalogue's index to read
    // `rows`.
    ASSERT_EQ(categories.size(), std::size(rows));
    for (size_t i = 0; i < categories.size(); ++i) {
        const PatternCategory& c = categories[i];
        EXPECT_STREQ(c.label, rows[i].label) << "category " << i;
        EXPECT_EQ(c.stripBitmap, rows[i].bitmap) << c.label;
        EXPECT_EQ(int(c.entries.size()), rows[i].entries) << c.label;
        // Index 16 is Demonstration, the one category with an upright cell. The test goes by
        // position, so a category inserted before it moves this index.
        EXPECT_EQ(c.cell, i == 16 ? QSize(63, 100) : QSize(100, 75)) << c.label;
        // Pattern categories show first + i for entry i.
        for (size_t e = 0; rows[i].first >= 0 && e < c.entries.size(); ++e) {
            EXPECT_EQ(c.entries[e].action, EntryAction::ShowPattern) << c.label << " entry " << e;
            EXPECT_EQ(c.entries[e].pattern, rows[i].first + int(e)) << c.label << " entry " << e;
        }
    }
}

TEST(CatalogueTest, LabelsMatchExactlyAndCaseSensitively) {
    ASSERT_NE(CPatternCatalogue::FindCategory("Full Screen Color"), nullptr);
    // Entry 16 is the last of 17 entries that start at 13, hence 13 + 16 = 29.
    EXPECT_EQ(CPatternCatalogue::FindCategory("Full Screen Color")->entries[16].pattern, 29);
    // Near misses: the lookup neither folds case nor trims a trailing space or line break, and an
    // empty label finds nothing.
    for (const char* text : {"Vistrel", "full screen color", "Full Screen Color ", "", "Demonstration\n"})
        EXPECT_EQ(CPatternCatalogue::FindCategory(text), nullptr) << text;
}

TEST(CatalogueTest, SpecialEntriesCarryTheirActionsAndTexts) {
    // A mixed category: entry 0 opens something other than a pattern and entry 1 shows 126, which
    // is why its row in the tree test has -1.
    const PatternCategory* response = CPatternCatalogue::FindCategory("Response Time");
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->entries[0].action, EntryAction::OpenResponseTime);
    EXPECT_EQ(response->entries[1].action, EntryAction::ShowPattern);
    EXPECT_EQ(response->entries[1].pattern, 126);

    const PatternCategory* demo = CPatternCatalogue::FindCategory("Demonstration");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->entries[0].action, EntryAction::StartSlideShow);
    EXPECT_EQ(
        CPatternCatalogue::ListText(demo->entries[0]),
        "\tDEMONSTRATION\n\n  Slide show of all the test patterns in Vistrel V3.\nThis demo function is "
        "convinient for automated visual test and useful for displaying screen quality of multiple "
        "monitors.");
    // The checkup's entries follow the slide show's, each with its own action.
    const EntryAction checkups[] = {EntryAction::StartCheckup, EntryAction::ResumeCheckup,
                                    EntryAction::CompareCheckups};
    // Entry 0 is the slide show, so checkup action i belongs to entry i + 1; together they make
    // the category's four entries.
    for (size_t i = 0; i < std::size(checkups); ++i)
        EXPECT_EQ(demo->entries[i + 1].action, checkups[i]) << i;
    EXPECT_STREQ(demo->entries[1].title, "Checkup");

    const PatternCategory* legibility = CPatternCatalogue::FindCategory("Legibility");
    ASSERT_NE(legibility, nullptr);
    EXPECT_STREQ(legibility->entries[1].description, legibility->entries[2].description);

    const PatternCategory* boxes = CPatternCatalogue::FindCategory("Concentric Box");
    ASSERT_NE(boxes, nullptr);
    // The arrow is built from its code point and the description is decoded as UTF-8, so the
    // comparison does not depend on this source file's encoding.
    EXPECT_EQ(QString::fromUtf8(boxes->entries[0].description),
              QString("Gray scale 16 steps (Black%1White).").arg(QChar(0x2192)));

    const PatternCategory* master = CPatternCatalogue::FindCategory("Master Pattern");
    ASSERT_NE(master, nullptr);
    // The list text is a tab, the title, a blank line, two spaces and the description.
    EXPECT_EQ(CPatternCatalogue::ListText(master->entries[2]),
              "\tMy Pattern 1\n\n  You may insert your own picture into test pattern frame.");
    const PatternCategory* checker = CPatternCatalogue::FindCategory("Checker Board");
    ASSERT_NE(checker, nullptr);
    // Only a description that is exactly "3X3" fails here; a longer one that contains it passes.
    for (const CatalogueEntry& e : checker->entries)
        EXPECT_STRNE(e.description, "3X3") << e.title;
}

TEST(CatalogueTest, CycleGroupsWrapAndOthersHaveNoNext) {
    // Pairs of a pattern and its successor. The last of a run returns to its first, as 29 does to
    // 13, while 0 to 1 and 13 to 14 are plain steps inside a run.
    const std::pair<int, int> steps[] = {{29, 13},   {5, 0},     {124, 122}, {0, 1},     {13, 14},
                                         {11, 7},    {35, 33},   {47, 37},   {59, 49},   {67, 63},
                                         {73, 69},   {89, 75},   {103, 91},  {115, 105}, {120, 117},
                                         {127, 128}, {137, 127}, {140, 141}, {141, 140}};
    for (const auto& [from, to] : steps)
        EXPECT_EQ(CPatternCatalogue::NextInCycle(from), to) << from;
    // 31, 61 and 126 are the sole patterns of their categories and so have nothing to cycle to. -1
    // and kPatternCount lie just outside the table, and the others are the interludes.
    for (int p :
         {31, 61, 126, -1, kPatternCount, 6, 12, 30, 32, 36, 48, 60, 62, 68, 74, 90, 104, 116, 121, 125})
        EXPECT_FALSE(CPatternCatalogue::NextInCycle(p).has_value()) << p;
}

TEST(CatalogueTest, EveryPatternNumberIsACategoryEntryOrASlideInterlude) {
    std::set<int> slides;
    for (int p = 0; p <= kLastPattern; ++p) {
        const bool shown = CPatternCatalogue::CategoryOfPattern(p) != nullptr;
        // On two bools "not equal" means exactly one holds: a number that is both entry and
        // interlude fails, and so does one that is neither.
        EXPECT_NE(shown, CPatternCatalogue::IsSlideInterlude(p)) << p;
        if (!shown)
            slides.insert(p);
    }
    // The exact set also catches a pattern that leaves its category and becomes an interlude,
    // which the check in the loop would accept.
    EXPECT_EQ(slides, (std::set<int>{6, 12, 30, 32, 36, 48, 60, 62, 68, 74, 90, 104, 116, 121, 125}));
}

} // namespace
