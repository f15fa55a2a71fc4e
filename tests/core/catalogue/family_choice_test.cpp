/*
 * Checks the choices that pattern families offer in kPatternTable: how they are declared, stepped
 * by keys, set from text, shown in panels, and copied between contents. A choice points to its
 * value through `field`, a pointer to a member of CUserContent, so one loop can test choices of
 * different families. Most tests look a choice up with FindChoice, let StepChoice or SetChoice act
 * on a CUserContent of their own, and read the field back. No content is shared between tests.
 */
#include "catalogue/family_choice.h"
#include "catalogue/pattern_table.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <set>

using namespace vistrel;

namespace {

// The table's own rules: at most two choices a family, each with its own keys and name, a default that
// the choice takes and that CUserContent starts from, and a help line.
TEST(FamilyChoiceTest, TheTableDeclaresSoundChoices) {
    const CUserContent fresh;
    int families = 0;
    // The loop goes by rows, so a family that several patterns share is checked, and counted in
    // `families`, once for each of them.
    for (const CPatternRow& row : kPatternTable) {
        const CFamilyChoices& choices = row.family->choices;
        ASSERT_LE(choices.count, 2) << row.number;
        std::set<QString> names;
        std::set<int> keys;
        for (const CChoice& choice : choices) {
            ++families;
            // insert() reports false for a value already there. The sets are new for each row, so
            // different families may use the same names and keys.
            EXPECT_TRUE(names.insert(QString::fromUtf8(choice.name)).second) << row.number;
            EXPECT_TRUE(keys.insert(int(choice.keys)).second) << row.number << " " << choice.name;
            EXPECT_TRUE(choice.help && *choice.help) << row.number;
            EXPECT_EQ(fresh.*choice.field, choice.defaultValue) << row.number << " " << choice.name;
            // Every value --set names is one the keys reach, and back.
            for (int i = 0; i < choice.optionCount; ++i) {
                CUserContent content;
                // The text and the stored value need not be the same number: the gray "50" of
                // pattern 136 is stored as 3.
                EXPECT_TRUE(SetChoice(choice, content, QString::fromUtf8(choice.options[i].text)))
                    << row.number;
                EXPECT_EQ(content.*choice.field, choice.options[i].stored) << row.number;
            }
            if (!choice.options) {
                // Without a list of options the values run from low to high. The range has to be a
                // whole number of steps, or stepping up from low would miss high: 4 to 128 in
                // steps of 4 gives 124 % 4 = 0.
                EXPECT_EQ((choice.high - choice.low) % choice.step, 0) << row.number;
                // Only a choice without `effective` needs its default inside the range.
                EXPECT_TRUE(choice.effective ||
                            (choice.defaultValue >= choice.low && choice.defaultValue <= choice.high));
            }
        }
    }
    EXPECT_GT(families, 0);
}

// The existing choices keep their keys, values and defaults.
TEST(FamilyChoiceTest, ExistingChoicesStayAsTheyWere) {
    for (int pattern : {136, 137}) {
        const CChoice* gray = FindChoice(pattern, ChoiceKeys::UpDown);
        ASSERT_NE(gray, nullptr);
        EXPECT_STREQ(gray->name, "gray");
        // Tries both directions from every step, the two ends included.
        for (int step = 0; step < int(kUniformityPercents.size()); ++step) {
            for (int delta : {-1, 1}) {
                CUserContent content;
                content.uniformityStep = step;
                StepChoice(*gray, content, delta);
                EXPECT_EQ(content.uniformityStep, StepUniformity(step, delta)) << step << " " << delta;
            }
        }
    }
    const CChoice* hold = FindChoice(140, "hold");
    ASSERT_NE(hold, nullptr);
    CUserContent content;
    // More steps than there are values, so the choice has to stop at the last one and not wrap
    // round to the first.
    for (int i = 0; i < 10; ++i)
        StepChoice(*hold, content, 1);
    EXPECT_EQ(content.frameSkipChoice, kFrameSkipChoices - 1);
    EXPECT_EQ(ChoiceValueText(*hold, content), "cadence");

    const CChoice* speed = FindChoice(141, ChoiceKeys::UpDown);
    ASSERT_NE(speed, nullptr);
    // The lane speed is left unset here, so a step has to start from the default for the display's
    // rate.
    for (double rate : {60.0, 144.0, 24.0}) {
        for (int delta : {-1, 1}) {
            CUserContent lanes;
            lanes.motionRate = rate;
            StepChoice(*speed, lanes, delta);
            EXPECT_EQ(lanes.laneSpeed, StepLaneSpeed(DefaultLaneSpeed(rate), delta)) << rate;
        }
    }
    // A pattern without choices, and a number that is no pattern, both give null.
    EXPECT_EQ(FindChoice(31, ChoiceKeys::UpDown), nullptr);
    EXPECT_EQ(FindChoice(kPatternCount, "gray"), nullptr);
}

// `from` and `to` are values as stored in the field; `large` asks for the bigger step.
struct SStepCase {
    int pattern;
    const char* name;
    int from;
    int delta;
    bool large;
    int to;
};

// Listed values step to their neighbour, however far: size goes from 10 to 18 or to 5. The box
// moves by 1, or by 10 for a large step, and is cut off at the ends: 95 + 10 gives 100, and 3 - 10
// gives 0. For y a positive step lowers the value, from 50 to 49.
TEST(FamilyChoiceTest, StepsKeepWithinTheValues) {
    const SStepCase cases[] = {
        {148, "size", 10, 1, false, 18},    {148, "size", 10, -1, false, 5},
        {148, "size", 100, 1, false, 100},  {148, "size", 1, -1, false, 1},
        {148, "level", 100, 1, false, 100}, {148, "level", 100, -1, false, 75},
        {149, "x", 50, 1, false, 51},       {149, "x", 50, 1, true, 60},
        {149, "x", 95, 1, true, 100},       {149, "x", 3, -1, true, 0},
        {149, "y", 50, 1, false, 49},       {149, "y", 50, -1, true, 60},
        {150, "hold", 10, 1, false, 30},    {150, "hold", 10, -1, false, 5},
        {150, "gray", 50, -1, false, 15},   {150, "gray", 15, -1, false, 15},
    };
    for (const SStepCase& c : cases) {
        const CChoice* choice = FindChoice(c.pattern, QString::fromLatin1(c.name));
        ASSERT_NE(choice, nullptr) << c.pattern << " " << c.name;
        CUserContent content;
        content.*choice->field = c.from;
        // StepChoice tells whether the value changed, so at an end it returns false and leaves the
        // value alone.
        EXPECT_EQ(StepChoice(*choice, content, c.delta, c.large), c.from != c.to) << c.name << " " << c.from;
        EXPECT_EQ(content.*choice->field, c.to) << c.pattern << " " << c.name << " " << c.from;
    }
}

// `stored` counts only where `taken` is true.
struct SSetCase {
    int pattern;
    const char* name;
    const char* text;
    bool taken;
    int stored;
};

// The text has to be a value the keys can reach, written plainly. For the speed, 26 is no multiple
// of 4 and 132 lies above 128. A sign, a trailing space and empty text are refused, and so is
// 99999999999, which does not fit a 32-bit int.
TEST(FamilyChoiceTest, SetTakesOnlyTheChoicesValues) {
    const SSetCase cases[] = {
        {136, "gray", "50", true, 3},
        {136, "gray", "51", false, 0},
        {140, "hold", "cadence", true, 4},
        {140, "hold", "3", true, 2},
        {140, "hold", "5", false, 0},
        {141, "speed", "24", true, 24},
        {141, "speed", "26", false, 0},
        {141, "speed", "0", false, 0},
        {141, "speed", "132", false, 0},
        {148, "size", "18", true, 18},
        {148, "size", "17", false, 0},
        {148, "level", "25", true, 25},
        {149, "x", "0", true, 0},
        {149, "y", "100", true, 100},
        {149, "x", "101", false, 0},
        {149, "x", "-1", false, 0},
        {149, "x", "+5", false, 0},
        {149, "x", "", false, 0},
        {149, "x", "5 ", false, 0},
        {150, "hold", "30", true, 30},
        {150, "gray", "15", true, 15},
        {150, "gray", "25", false, 0},
        {149, "x", "99999999999", false, 0},
    };
    for (const SSetCase& c : cases) {
        const CChoice* choice = FindChoice(c.pattern, QString::fromLatin1(c.name));
        ASSERT_NE(choice, nullptr) << c.pattern << " " << c.name;
        CUserContent content;
        // A refused text has to leave the field as it was, so the old value is kept for the
        // comparison.
        const int before = content.*choice->field;
        EXPECT_EQ(SetChoice(*choice, content, QString::fromLatin1(c.text)), c.taken)
            << c.name << "=" << c.text;
        EXPECT_EQ(content.*choice->field, c.taken ? c.stored : before) << c.name << "=" << c.text;
    }
}

TEST(FamilyChoiceTest, PanelsNameEachChoice) {
    CUserContent content;
    content.windowPercent = 25;
    content.windowLevel = 50;
    EXPECT_EQ(ChoiceValueLines(148, content), QStringList({"size: 25 %", "level: 50 %"}));
    EXPECT_EQ(ChoiceValueLines(31, content), QStringList());
    const QStringList help = ChoiceHelpLines(148);
    // Asserted before the lines are taken by index. Further down, value(0) gives an empty string
    // for an empty list, so that check fails without a crash.
    ASSERT_EQ(help.size(), 2);
    EXPECT_TRUE(help[0].startsWith("Up, Down  -  size: ")) << help[0].toStdString();
    EXPECT_TRUE(help[0].endsWith("(1, 2, 5, 10, 18, 25, 50, 75 or 100)")) << help[0].toStdString();
    EXPECT_TRUE(help[1].startsWith("Left, Right  -  level: ")) << help[1].toStdString();
    EXPECT_TRUE(ChoiceHelpLines(141).value(0).endsWith("(4 to 128 in steps of 4)"));
    content.motionRate = 60;
    // No speed was set: the 16 is the default that goes with a rate of 60.
    EXPECT_EQ(ChoiceValueLines(141, content), QStringList({"speed: 16 px/frame"}));
}

// Changes one value in each of three families. The legibility text is no choice, so copying leaves
// it alone and the comparison passes over it.
TEST(FamilyChoiceTest, CopiesAndComparesEveryFamilysValues) {
    CUserContent a;
    CUserContent b;
    EXPECT_TRUE(SameChoiceValues(a, b));
    a.boxX = 7;
    a.uniformityStep = 5;
    a.retentionGray = 15;
    EXPECT_FALSE(SameChoiceValues(a, b));
    b.legibilityText = "kept";
    CopyChoiceValues(a, b);
    EXPECT_TRUE(SameChoiceValues(a, b));
    EXPECT_EQ(b.boxX, 7);
    EXPECT_EQ(b.legibilityText, "kept");
}

} // namespace
