/*
 * Holds the one table from which a pattern number gets its category, texts, renderer and
 * parameter, built wholly at compile time. The definitions build on each other in order: the
 * families refer to the adjustable choices, and each row keeps the address of its family and
 * copies the family's renderer, kind and choices. Callers start from a number: FindPatternRow
 * gives the row or null, and the questions about a pattern's kind build on that. The lookup is a
 * plain index, so it holds only while each row stands at the position its number names, and a
 * compile-time check keeps that rule.
 */
#pragma once

#include "catalogue/pattern_row.h"
#include "patterns/basic_adjustment.h"
#include "patterns/blended_colors.h"
#include "patterns/blooming_box.h"
#include "patterns/checker_board_dots.h"
#include "patterns/chroma_check.h"
#include "patterns/color_balance_patches.h"
#include "patterns/color_bar_gray_scale.h"
#include "patterns/color_depth.h"
#include "patterns/concentric_boxes.h"
#include "patterns/full_screen_colors.h"
#include "patterns/gray_color_scales.h"
#include "patterns/image_retention.h"
#include "patterns/legibility.h"
#include "patterns/level_steps.h"
#include "patterns/light_window.h"
#include "patterns/marquee.h"
#include "patterns/master_pattern.h"
#include "patterns/motion_tests.h"
#include "patterns/overscan_ruler.h"
#include "patterns/panel_checks.h"
#include "patterns/range_marker.h"
#include "patterns/screen_ratio.h"
#include "patterns/slide_interlude.h"
#include "patterns/subpixel_layout.h"
#include "patterns/user_pictures.h"

#include <iterator>

namespace vistrel {

// The browser's category labels that pattern rows name.
namespace CategoryLabel {
// Rows 0 to 5 carry this label. They form one cycle group, so pattern 5 leads back to 0 and the
// interlude at 6 stays outside. FindCategory matches a label as exact text, so a change of wording
// here must also reach the callers that look the category up by name.
constexpr const char* kMasterPattern = "Master Pattern";
// Two literals with the same text need not share an address, so labels have to be compared by
// their characters and not by their pointers.
constexpr const char* kBasicAdjustment = "Basic Adjustment";
// Rows 13 to 29 use this as both category and title, so the 17 fields look alike in a listing of
// titles, and only the description, such as "50% Gray.", tells them apart.
constexpr const char* kFullScreenColor = "Full Screen Color";
// Row 31 alone carries it. A cycle group needs at least two consecutive numbers, so NextInCycle
// gives none for this pattern; the same holds for rows 61 and 126, each alone in its category.
constexpr const char* kColorBarGrayScale = "Color Bar + Gray Scale";
constexpr const char* kColorBalance = "Color Balance";
constexpr const char* kColorScale = "Color Scale";
// A category apart from the horizontal scales, so the two form separate cycle groups: 47 wraps to
// 37, and 59 wraps to 49.
constexpr const char* kColorScaleVertical = "Color Scale Vertical";
constexpr const char* kGrayBalance = "Gray Balance";
constexpr const char* kGrayScale = "Gray Scale";
constexpr const char* kGrayScaleVertical = "Gray Scale Vertical";
constexpr const char* kConcentricBox = "Concentric Box";
constexpr const char* kScreenRatio = "Screen Ratio";
constexpr const char* kCheckerBoard = "Checker Board";
constexpr const char* kDot = "Dot";
constexpr const char* kLegibility = "Legibility";
// The marquee is its one row. Row 127 follows without an interlude between them, so it is the
// change of label that keeps the marquee out of the next cycle group.
constexpr const char* kResponseTime = "Response Time";
constexpr const char* kDemonstration = "Demonstration";
// Rows 127 to 137, where the gamma charts, the inversion checkers and the uniformity fields share
// one label. A cycle group follows the category and not the family, so stepping goes from the last
// gamma chart at 130 to the first checker at 131, and from 137 back to 127.
constexpr const char* kPanelInspection = "Panel Inspection";
// From row 138 on no interludes stand between the categories, so the labels alone mark where one
// cycle group ends and the next begins: 139 wraps to 138, 141 to 140, 146 to 142 and 150 to 147.
// Giving two neighbouring categories the same label would join their groups.
constexpr const char* kColorDepth = "Color Depth";
constexpr const char* kMotionTest = "Motion Test";
constexpr const char* kSignalCheck = "Signal Check";
constexpr const char* kPanelType = "Panel Type";
constexpr const char* kCalibration = "Calibration";
} // namespace CategoryLabel

// The marquee's number. The display window runs the marquee itself, in a form of its own; the slide show
// never reaches it.
constexpr int kMarqueePattern = 126;

// The families' adjustable choices, in the order the help lists them.
namespace FamilyChoice {
// The number in each pair is a step and the text is the gray in percent, so the option shown as
// "25" is held in uniformityStep as 2. Putting a new gray in the middle shifts the meaning of the
// steps after it.
inline constexpr CChoiceOption kUniformityGrays[] = {{0, "5"},  {1, "10"}, {2, "25"},
                                                     {3, "50"}, {4, "75"}, {5, "100"}};
// Each step needs its entry in kUniformityPercents, and this stops the build when only one of the
// two lists grows. It compares the sizes alone: the order and the percentages themselves have to
// be kept alike by hand.
static_assert(std::size(kUniformityGrays) == kUniformityPercents.size());
// The choice names its field through a pointer to member, so one constant description serves
// whichever CUserContent is being drawn or changed. The default is a step, like the numbers in the
// list above, and not a percentage.
inline constexpr CChoice kUniformity[] = {ListChoice("gray", ChoiceKeys::UpDown,
                                                     &CUserContent::uniformityStep, kUniformityGrays,
                                                     kDefaultUniformityStep, "%", "the fields' gray")};

// The first four numbers are one less than the hold they stand for: 0 is a hold of one frame and 3
// a hold of four. The cadence is no hold length, so it has a named value of its own.
inline constexpr CChoiceOption kFrameSkipHolds[] = {
    {0, "1"}, {1, "2"}, {2, "3"}, {3, "4"}, {kFrameSkipCadence, "cadence"}};
// Ties the list to the count declared with the frame-skip pattern, so an option added on one side
// only does not compile.
static_assert(std::size(kFrameSkipHolds) == kFrameSkipChoices);
// The default 0 is the first option, a hold of one frame, in which the lit cell moves on with each
// display frame. The unit is null, and since one of the options is a word, a unit added here would
// have to read well after "cadence" too.
inline constexpr CChoice kFrameSkip[] = {
    ListChoice("hold", ChoiceKeys::UpDown, &CUserContent::frameSkipChoice, kFrameSkipHolds, 0, nullptr,
               "hold each cell 1-4 frames or follow a 24-fps cadence")};

// Passes the content's own motionRate to LaneSpeed, which takes the rate as a separate argument.
// That leaves a function of the content alone, the form in which the lane choice below stores it.
inline int EffectiveLaneSpeed(const CUserContent& content) {
    return LaneSpeed(content, content.motionRate);
}
// The range starts at one kLaneSpeedStep, yet the default is 0, which lies outside it and means
// that no speed has been picked. EffectiveLaneSpeed is given along with it because the raw 0 says
// nothing of the speed in use. Near 960 px/s comes to 16 px/frame at 60 frames a second and to 8
// at 120, so the default in pixels per frame depends on the rate. The plain and the large step are
// the same here.
inline constexpr CChoice kMotionLanes[] = {RangeChoice(
    "speed", ChoiceKeys::UpDown, &CUserContent::laneSpeed, kLaneSpeedStep, kMaxLaneSpeed, kLaneSpeedStep,
    kLaneSpeedStep, 0, "px/frame", "the speed v (by default near 960 px/s)", 1, EffectiveLaneSpeed)};

// Unlike the uniformity steps, the numbers here are the percentages themselves, so the default 10
// below means 10 % and not the option at position 10. The share is one of area: a window shaped
// like the screen measures half its width and half its height at 25 %, not at 50 %.
inline constexpr CChoiceOption kWindowSizes[] = {{1, "1"},   {2, "2"},   {5, "5"},   {10, "10"},  {18, "18"},
                                                 {25, "25"}, {50, "50"}, {75, "75"}, {100, "100"}};
// Also plain percentages, with the number and its text alike. The default 100 is the last option,
// so the level can at first only be lowered or wrap.
inline constexpr CChoiceOption kWindowLevels[] = {{25, "25"}, {50, "50"}, {75, "75"}, {100, "100"}};
// Two choices on one pattern, each with a pair of arrow keys to itself. A third would need keys
// other than these, since both pairs are taken.
inline constexpr CChoice kLightWindow[] = {
    ListChoice("size", ChoiceKeys::UpDown, &CUserContent::windowPercent, kWindowSizes, 10, "%",
               "the window's share of the screen's area"),
    ListChoice("level", ChoiceKeys::LeftRight, &CUserContent::windowLevel, kWindowLevels, 100, "%",
               "the window's level")};

// The position is kept in percent, so it does not depend on the size of the client, and 50 and 50
// is the middle. A key press moves it by 1 and a press with Shift by 10, so the box gets from the
// middle to an edge in 50 plain presses or 5 large ones. The two choices differ in their field and
// keys, and y alone has the trailing -1.
inline constexpr CChoice kBloomingBox[] = {
    RangeChoice("x", ChoiceKeys::LeftRight, &CUserContent::boxX, 0, 100, 1, 10, 50, "%",
                "the box across the screen (Shift: 10 times as far)"),
    RangeChoice("y", ChoiceKeys::UpDown, &CUserContent::boxY, 0, 100, 1, 10, 50, "%",
                "the box up or down the screen (Shift: 10 times as far)", -1)};

// The numbers are minutes, as the unit of the choice below says, so the default 10 stands for ten
// minutes and has to remain one of the listed values.
inline constexpr CChoiceOption kRetentionHolds[] = {{1, "1"}, {5, "5"}, {10, "10"}, {30, "30"}};
// Percentages again, and only two of them, so Left and Right move between the same pair.
inline constexpr CChoiceOption kRetentionGrays[] = {{15, "15"}, {50, "50"}};
// Hold and gray belong to successive stages of one test: the checker stands for the chosen
// minutes, and then the chosen gray takes its place. Both are listed because an operator can set
// the second stage before the first has ended.
inline constexpr CChoice kImageRetention[] = {
    ListChoice("hold", ChoiceKeys::UpDown, &CUserContent::retentionMinutes, kRetentionHolds, 10, "min",
               "how long the checker is held"),
    ListChoice("gray", ChoiceKeys::LeftRight, &CUserContent::retentionGray, kRetentionGrays, 50, "%",
               "the gray that follows it")};
} // namespace FamilyChoice

// Every renderer with what holds for all the patterns it draws. A thumbnail scale above 1 draws a layout
// meant for a whole screen larger than its cell: its labels and titles would cover it at the cell size
// (the marquee's text is read at 12), a screen-ratio frame's name stays small beside its circles as on a
// screen (4), and the overscan ruler draws its ladders and checker only on a larger client (4).
namespace Family {
// These short names keep each family on one line of the table below. With kNoText,
// PatternDrawsText answers false for each row of the family, whatever the row's parameter holds.
constexpr FamilyText kNoText = FamilyText::None;
constexpr FamilyText kText = FamilyText::Always;
// Moves the decision from the family to the row: PatternDrawsText then looks at the row's label
// and counts a null or empty one as no text.
constexpr FamilyText kLabelText = FamilyText::WithLabel;
constexpr FamilyLevels k8 = FamilyLevels::EightBit;
// More than a remark on the pattern: RenderPatternImage reads it through PatternHasTenBitLevels
// and makes a surface with 16 bits per colour instead of 8.
constexpr FamilyLevels k10 = FamilyLevels::TenBit;
// Only the still and the moving kind have a short name, since several families share them; the
// marquee and the interlude kinds are written out in the one family that has each.
constexpr PatternKind kStill = PatternKind::Still;
constexpr PatternKind kMotion = PatternKind::Motion;
// clang-format off
//                                                          renderer                     text        levels thumbnail kind                    choices                                                                    frame change
inline constexpr CPatternFamily kMasterPattern             {RenderMasterPattern,         kText,      k8,    10,       kStill,                 {},                                                                        nullptr};
// Serves rows 1 to 5, where the variant picks the layout: 0 is the frame for four pictures, and 1
// to 4 each show one. The rows must keep these variants, since their titles count the same way,
// "My Pattern 1" with variant 1.
inline constexpr CPatternFamily kUserPictures              {RenderUserPictures,          kNoText,    k8,    1,        kStill,                 {},                                                                        nullptr};
// Rows 7 to 10 are one drawing in four variants, the flag itself and three adjustment patterns.
// Row 11 looks like the next of the series by its title but has a renderer of its own, kGrayBars,
// and takes no variant.
inline constexpr CPatternFamily kTaegeukgi                 {RenderTaegeukgi,             kNoText,    k8,    1,        kStill,                 {},                                                                        nullptr};
inline constexpr CPatternFamily kGrayBars                  {RenderGrayBars,              kNoText,    k8,    1,        kStill,                 {},                                                                        nullptr};
// The colour in the row's parameter is all that sets rows 13 to 29 apart. It is written as
// 0xAARRGGBB with the opacity byte at FF. The 90 % gray shows the rounding: 255 * 90 / 100 is
// 229.5, which becomes 229, or E5 in each channel.
inline constexpr CPatternFamily kFullScreenColor           {RenderFullScreenColor,       kNoText,    k8,    1,        kStill,                 {},                                                                        nullptr};
inline constexpr CPatternFamily kColorBarGrayScale         {RenderColorBarGrayScale,     kNoText,    k8,    1,        kStill,                 {},                                                                        nullptr};
// The scale multiplies both sides of the thumbnail cell: with a cell of, say, 80 by 60 pixels this
// layout is drawn at 800 by 600 and then shrunk tenfold. That costs a hundred times the pixels of
// a family with scale 1.
inline constexpr CPatternFamily kColorBalance              {RenderColorBalance,          kText,      k8,    10,       kStill,                 {},                                                                        nullptr};
// The number of colours is fixed by the renderer and the number of steps comes from the row, so
// rows 37 to 41 and 42 to 46 go through the same five step counts, 16 to 256, with one family
// each.
inline constexpr CPatternFamily kHorizontalColorScale4     {RenderHorizontalColorScale4, kNoText,    k8,    1,        kStill,                 {},                                                                        nullptr};
inline constexpr CPatternFamily kHorizontalColorScale7     {RenderHorizontalColorScale7, kNoText,    k8,    1,        kStill,                 {},                                                                        nullptr};
// The blended patterns stand in the same category as the stepped scales but take no step count, so
// their rows have an empty parameter. They also write text, which the stepped scales do not, and
// so have the larger thumbnail scale.
inline constexpr CPatternFamily kBlendedColors             {RenderBlendedColors,         kText,      k8,    10,       kStill,                 {},                                                                        nullptr};
inline constexpr CPatternFamily kVerticalColorScale4       {RenderVerticalColorScale4,   kNoText,    k8,    1,        kStill,                 {},                                                                        nullptr};
// The vertical families repeat the horizontal ones with renderers of their own: direction is not
// part of the row's parameter, so a change to one direction has to be made in the other as well.
inline constexpr CPatternFamily kVerticalColorScale7       {RenderVerticalColorScale7,   kNoText,    k8,    1,        kStill,                 {},                                                                        nullptr};
inline constexpr CPatternFamily kBlendedColorsVertical     {RenderBlendedColorsVertical, kText,      k8,    10,       kStill,                 {},                                                                        nullptr};
inline constexpr CPatternFamily kGrayBalance               {RenderGrayBalance,           kNoText,    k8,    1,        kStill,                 {},                                                                        nullptr};
// With 16 steps over the 256 levels of an 8-bit channel, neighbouring bands lie about 17 levels
// apart (255 / 15); with 256 steps they lie one level apart, the finest that k8 surfaces hold.
inline constexpr CPatternFamily kGrayScale                 {RenderGrayScale,             kNoText,    k8,    1,        kStill,                 {},                                                                        nullptr};
inline constexpr CPatternFamily kVerticalGrayScale         {RenderVerticalGrayScale,     kNoText,    k8,    1,        kStill,                 {},                                                                        nullptr};
// Each row passes two things, a step count and an arrangement. Five counts times three
// arrangements make the 15 rows 75 to 89, in order of arrangement first: black outside, white
// outside, then the dual boxes.
inline constexpr CPatternFamily kConcentricBoxes           {RenderConcentricBoxes,       kNoText,    k8,    1,        kStill,                 {},                                                                        nullptr};
// The only family whose text depends on the row. Ratio carries the name to write and the two sides
// as whole numbers, 235 and 100 for 2.35:1, which avoids fractions in the table. Rows may share a
// shape and differ in name alone, as 93 and 95 do with 133 to 100.
inline constexpr CPatternFamily kScreenRatio               {RenderScreenRatio,           kLabelText, k8,    4,        kStill,                 {},                                                                        nullptr};
// The cells are given as columns and then rows, which shows only in row 105, where 2 and 1 make
// the two halves side by side. The other boards have as many columns as rows.
inline constexpr CPatternFamily kCheckerBoard              {RenderCheckerBoard,          kNoText,    k8,    1,        kStill,                 {},                                                                        nullptr};
// The parameter is the size of a dot in pixels, and the rows go from coarse to fine: 117 has 4
// pixels and 120 has 1. One-pixel detail survives only where the image is shown without scaling.
inline constexpr CPatternFamily kDots                      {RenderDots,                  kNoText,    k8,    1,        kStill,                 {},                                                                        nullptr};
// Rows 122 and 123 are the same tiles in a white and a black variant.
inline constexpr CPatternFamily kLegibilityTiles           {RenderLegibilityTiles,       kText,      k8,    1,        kStill,                 {},                                                                        nullptr};
// Row 124 shares the category and title of the tiles but not their renderer, so a change to the
// tiles does not reach it. All three still form one cycle group, as that depends on the category.
inline constexpr CPatternFamily kLegibilityLadder          {RenderLegibilityLadder,      kText,      k8,    1,        kStill,                 {},                                                                        nullptr};
// The renderer draws the marquee's still frame; the display window moves it.
inline constexpr CPatternFamily kMarqueeStill              {RenderMarqueeStill,          kText,      k8,    12,       PatternKind::Marquee,   {},                                                                        nullptr};
// The variant selects the channels: 0 for gray, and 1, 2 and 3 for red, green and blue alone. A
// panel can have a different gamma in each channel, which the gray chart by itself cannot show.
inline constexpr CPatternFamily kGamma                     {RenderGamma,                 kText,      k8,    1,        kStill,                 {},                                                                        nullptr};
// Rows 131 to 135 turn an InversionWalk value into their variant with a cast, so the enumerators
// may be given other numbers without touching the table, as long as the renderer goes by the same
// enumeration.
inline constexpr CPatternFamily kInversion                 {RenderInversion,             kText,      k8,    1,        kStill,                 {},                                                                        nullptr};
// The field count comes from the row, 3 by 3 or 5 by 5, and the gray from the content. Both rows
// share the one uniformityStep, so a gray set on one pattern is a property of the content and not
// of the pattern number.
inline constexpr CPatternFamily kUniformity                {RenderUniformity,            kNoText,    k8,    1,        kStill,                 Choices(FamilyChoice::kUniformity),                                        nullptr};
// The one family with ten-bit levels. Its upper ramp has 1024 steps and its lower one 256, so four
// fine steps fall on each coarse one. On an 8-bit surface those four would become equal, both
// ramps would look alike, and the pattern would report a fault in the chain that lies in the
// image.
inline constexpr CPatternFamily kDepthRamps                {RenderDepthRamps,            kText,      k10,   1,        kStill,                 {},                                                                        nullptr};
// The only family to give both functions for motion tests: FrameSkipChange limits what has to be
// redrawn between two frames, and FrameSkipPace words the status line, as a cell that jumps from
// place to place has no speed in pixels per frame.
inline constexpr CPatternFamily kFrameSkip                 {RenderFrameSkip,             kText,      k8,    1,        kMotion,                Choices(FamilyChoice::kFrameSkip),                                         FrameSkipChange, FrameSkipPace};
// A motion test too, but with a null frame change, so the whole client counts as changed from
// frame to frame. The pace is left at its default null, which makes the status line give the speed
// in pixels per frame.
inline constexpr CPatternFamily kMotionLanes               {RenderMotionLanes,           kText,      k8,    1,        kMotion,                Choices(FamilyChoice::kMotionLanes),                                       nullptr};
// The pattern depends on coloured lines one pixel wide, and shrinking to a thumbnail blends them.
// The small picture therefore shows the layout only, and the test itself needs the pattern at full
// size.
inline constexpr CPatternFamily kChromaCheck               {RenderChromaCheck,           kText,      k8,    10,       kStill,                 {},                                                                        nullptr};
// Two rows share the renderer: variant 0 draws levels 0 to 31 on black and variant 1 draws 224 to
// 255 on white. Both cover 32 levels, one eighth of the 8-bit range, one level to a patch.
inline constexpr CPatternFamily kLevelSteps                {RenderLevelSteps,            kText,      k8,    8,        kStill,                 {},                                                                        nullptr};
// Stands apart from kLevelSteps because it has grounds at 16 and 235, the ends of the limited
// range, in one picture, so its row needs no variant.
inline constexpr CPatternFamily kRangeMarker               {RenderRangeMarker,           kText,      k8,    8,        kStill,                 {},                                                                        nullptr};
// The edge lines have to fall on the outermost pixels of the client, so the reading is right only
// when the client covers the whole screen; a window that leaves a margin would hide the loss being
// measured.
inline constexpr CPatternFamily kOverscanRuler             {RenderOverscanRuler,         kText,      k8,    4,        kStill,                 {},                                                                        nullptr};
inline constexpr CPatternFamily kSubpixelLayout            {RenderSubpixelLayout,        kText,      k8,    1,        kStill,                 {},                                                                        nullptr};
// Gives LightWindowMeasured along with its choices. No family passes a function in this place
// besides this one; kImageRetention has to fill it with null to reach the argument after it.
inline constexpr CPatternFamily kLightWindow               {RenderLightWindow,           kNoText,    k8,    1,        kStill,                 Choices(FamilyChoice::kLightWindow, LightWindowMeasured),                  nullptr};
// Moved by keys and not by time, so it counts as a still pattern and IsMovingPattern is false for
// it.
inline constexpr CPatternFamily kBloomingBox               {RenderBloomingBox,           kNoText,    k8,    1,        kStill,                 Choices(FamilyChoice::kBloomingBox),                                       nullptr};
// The picture changes by itself as the countdown runs, yet the family is a still one: the motion
// kind is for tests whose frame follows the display frames. RetentionSecondChange is therefore
// given with the choices, and the frame change column, which belongs to motion tests, stays null.
inline constexpr CPatternFamily kImageRetention            {RenderImageRetention,        kText,      k8,    1,        kStill,                 Choices(FamilyChoice::kImageRetention, nullptr, RetentionSecondChange),    nullptr};
// Shared by each row that Interlude makes. Its kind is what sets those numbers apart from
// patterns, since they have a renderer and a place in the table like the others.
inline constexpr CPatternFamily kSlideInterlude            {RenderSlideInterlude,        kNoText,    k8,    1,        PatternKind::Interlude, {},                                                                        nullptr};
// clang-format on
} // namespace Family

// The pattern between two groups that shows the next built-in slide.
constexpr CPatternRow Interlude(int number) {
    // The category and the texts are null, not empty, so code that walks the table has to test
    // them before use. The row is still a full one with a renderer: FindPatternRow finds it and
    // RenderPattern draws it. Like any row it keeps only the address of its family, so the family
    // must be a constant that outlives it, as those at namespace scope do.
    return {number, nullptr, nullptr, nullptr, Family::kSlideInterlude, {}};
}

// Every pattern number in order, with its place in the browser, its texts, its family and what the
// family's renderer draws. The browser's categories, the cycle groups, the slide interludes, the dispatch,
// the listing and the thumbnails all come from here.
// clang-format off
inline constexpr CPatternRow kPatternTable[] = {
    {0, CategoryLabel::kMasterPattern, "Master Pattern", "Shows overall picture quality and color characteristics.", Family::kMasterPattern, {}},
    {1, CategoryLabel::kMasterPattern, "My Pattern List", "You may insert 4 pictures into the test pattern frame.", Family::kUserPictures, Variant(0)},
    {2, CategoryLabel::kMasterPattern, "My Pattern 1", "You may insert your own picture into test pattern frame.", Family::kUserPictures, Variant(1)},
    {3, CategoryLabel::kMasterPattern, "My Pattern 2", "You may insert your own picture into test pattern frame.", Family::kUserPictures, Variant(2)},
    {4, CategoryLabel::kMasterPattern, "My Pattern 3", "You may insert your own picture into test pattern frame.", Family::kUserPictures, Variant(3)},
    {5, CategoryLabel::kMasterPattern, "My Pattern 4", "You may insert your own picture into test pattern frame.", Family::kUserPictures, Variant(4)},
    Interlude(6),
    {7, CategoryLabel::kBasicAdjustment, "Taegeukgi", "Korean national flag is a good pattern for picture adjustment.", Family::kTaegeukgi, Variant(0)},
    {8, CategoryLabel::kBasicAdjustment, "Black Level Adjust", "Adjust brightness until most of the corner bars appear.", Family::kTaegeukgi, Variant(1)},
    {9, CategoryLabel::kBasicAdjustment, "White Level Adjust", "Adjust contrast until most of the corner bars appear.", Family::kTaegeukgi, Variant(2)},
    {10, CategoryLabel::kBasicAdjustment, "Brightness & Contrast I", "Adjustment pattern for brightness & contrast (LCDs only).", Family::kTaegeukgi, Variant(3)},
    {11, CategoryLabel::kBasicAdjustment, "Brightness & Contrast II", "Adjustment pattern for brightness & contrast (all displays).", Family::kGrayBars, {}},
    Interlude(12),
    // Grays are 255 * N / 100 rounded down, so 50 % is 127.
    {13, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "White.", Family::kFullScreenColor, Color(0xFFFFFFFF)},
    {14, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "90% Gray.", Family::kFullScreenColor, Color(0xFFE5E5E5)},
    {15, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "80% Gray.", Family::kFullScreenColor, Color(0xFFCCCCCC)},
    {16, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "70% Gray.", Family::kFullScreenColor, Color(0xFFB2B2B2)},
    {17, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "60% Gray.", Family::kFullScreenColor, Color(0xFF999999)},
    {18, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "50% Gray.", Family::kFullScreenColor, Color(0xFF7F7F7F)},
    {19, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "40% Gray.", Family::kFullScreenColor, Color(0xFF666666)},
    {20, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "30% Gray.", Family::kFullScreenColor, Color(0xFF4C4C4C)},
    {21, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "20% Gray.", Family::kFullScreenColor, Color(0xFF333333)},
    {22, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "10% Gray.", Family::kFullScreenColor, Color(0xFF191919)},
    {23, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "Black.", Family::kFullScreenColor, Color(0xFF000000)},
    {24, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "Primary Color - Red.", Family::kFullScreenColor, Color(0xFFFF0000)},
    {25, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "Secondary Color - Yellow.", Family::kFullScreenColor, Color(0xFFFFFF00)},
    {26, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "Primary Color - Green.", Family::kFullScreenColor, Color(0xFF00FF00)},
    {27, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "Secondary Color - Cyan.", Family::kFullScreenColor, Color(0xFF00FFFF)},
    {28, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "Primary color - Blue.", Family::kFullScreenColor, Color(0xFF0000FF)},
    {29, CategoryLabel::kFullScreenColor, CategoryLabel::kFullScreenColor, "Secondary Color - Magenta.", Family::kFullScreenColor, Color(0xFFFF00FF)},
    Interlude(30),
    {31, CategoryLabel::kColorBarGrayScale, CategoryLabel::kColorBarGrayScale, "White, black, primary colors, secondary colors, and gray scale (16 steps).", Family::kColorBarGrayScale, {}},
    Interlude(32),
    {33, CategoryLabel::kColorBalance, "Standard Colors", "Primary colors with dim, low and dark variations.", Family::kColorBalance, Variant(0)},
    {34, CategoryLabel::kColorBalance, "Primary Colors", "Primary and secondary colors with dim and low variations.", Family::kColorBalance, Variant(1)},
    {35, CategoryLabel::kColorBalance, "Internet Colors", "36 colors commonly used in the world wide web graphics.", Family::kColorBalance, Variant(2)},
    Interlude(36),
    {37, CategoryLabel::kColorScale, CategoryLabel::kColorScale, "4 colors in horizontal scale with 16 steps.", Family::kHorizontalColorScale4, Steps(16)},
    {38, CategoryLabel::kColorScale, CategoryLabel::kColorScale, "4 colors in horizontal scale with 32 steps.", Family::kHorizontalColorScale4, Steps(32)},
    {39, CategoryLabel::kColorScale, CategoryLabel::kColorScale, "4 colors in horizontal scale with 64 steps.", Family::kHorizontalColorScale4, Steps(64)},
    {40, CategoryLabel::kColorScale, CategoryLabel::kColorScale, "4 colors in horizontal scale with 128 steps.", Family::kHorizontalColorScale4, Steps(128)},
    {41, CategoryLabel::kColorScale, CategoryLabel::kColorScale, "4 colors in horizontal scale with 256 steps.", Family::kHorizontalColorScale4, Steps(256)},
    {42, CategoryLabel::kColorScale, CategoryLabel::kColorScale, "7 colors in horizontal scale with 16 steps.", Family::kHorizontalColorScale7, Steps(16)},
    {43, CategoryLabel::kColorScale, CategoryLabel::kColorScale, "7 colors in horizontal scale with 32 steps.", Family::kHorizontalColorScale7, Steps(32)},
    {44, CategoryLabel::kColorScale, CategoryLabel::kColorScale, "7 colors in horizontal scale with 64 steps.", Family::kHorizontalColorScale7, Steps(64)},
    {45, CategoryLabel::kColorScale, CategoryLabel::kColorScale, "7 colors in horizontal scale with 128 steps.", Family::kHorizontalColorScale7, Steps(128)},
    {46, CategoryLabel::kColorScale, CategoryLabel::kColorScale, "7 colors in horizontal scale with 256 steps.", Family::kHorizontalColorScale7, Steps(256)},
    {47, CategoryLabel::kColorScale, CategoryLabel::kColorScale, "Blended Horizontal Colors.", Family::kBlendedColors, {}},
    Interlude(48),
    {49, CategoryLabel::kColorScaleVertical, CategoryLabel::kColorScaleVertical, "4 colors in vertical scale with 16 steps.", Family::kVerticalColorScale4, Steps(16)},
    {50, CategoryLabel::kColorScaleVertical, CategoryLabel::kColorScaleVertical, "4 colors in vertical scale with 32 steps.", Family::kVerticalColorScale4, Steps(32)},
    {51, CategoryLabel::kColorScaleVertical, CategoryLabel::kColorScaleVertical, "4 colors in vertical scale with 64 steps.", Family::kVerticalColorScale4, Steps(64)},
    {52, CategoryLabel::kColorScaleVertical, CategoryLabel::kColorScaleVertical, "4 colors in vertical scale with 128 steps.", Family::kVerticalColorScale4, Steps(128)},
    {53, CategoryLabel::kColorScaleVertical, CategoryLabel::kColorScaleVertical, "4 colors in vertical scale with 256 steps.", Family::kVerticalColorScale4, Steps(256)},
    {54, CategoryLabel::kColorScaleVertical, CategoryLabel::kColorScaleVertical, "7 colors in vertical scale with 16 steps.", Family::kVerticalColorScale7, Steps(16)},
    {55, CategoryLabel::kColorScaleVertical, CategoryLabel::kColorScaleVertical, "7 colors in vertical scale with 32 steps.", Family::kVerticalColorScale7, Steps(32)},
    {56, CategoryLabel::kColorScaleVertical, CategoryLabel::kColorScaleVertical, "7 colors in vertical scale with 64 steps.", Family::kVerticalColorScale7, Steps(64)},
    {57, CategoryLabel::kColorScaleVertical, CategoryLabel::kColorScaleVertical, "7 colors in vertical scale with 128 steps.", Family::kVerticalColorScale7, Steps(128)},
    {58, CategoryLabel::kColorScaleVertical, CategoryLabel::kColorScaleVertical, "7 colors in vertical scale with 256 steps.", Family::kVerticalColorScale7, Steps(256)},
    {59, CategoryLabel::kColorScaleVertical, CategoryLabel::kColorScaleVertical, "Blended Vertical Colors.", Family::kBlendedColorsVertical, {}},
    Interlude(60),
    {61, CategoryLabel::kGrayBalance, CategoryLabel::kGrayBalance, "Adjust white balance with the gray tones stay constant.", Family::kGrayBalance, {}},
    Interlude(62),
    {63, CategoryLabel::kGrayScale, CategoryLabel::kGrayScale, "Neutral grays in horizontal scale with 16 steps.", Family::kGrayScale, Steps(16)},
    {64, CategoryLabel::kGrayScale, CategoryLabel::kGrayScale, "Neutral grays in horizontal scale with 32 steps.", Family::kGrayScale, Steps(32)},
    {65, CategoryLabel::kGrayScale, CategoryLabel::kGrayScale, "Neutral grays in horizontal scale with 64 steps.", Family::kGrayScale, Steps(64)},
    {66, CategoryLabel::kGrayScale, CategoryLabel::kGrayScale, "Neutral grays in horizontal scale with 128 steps.", Family::kGrayScale, Steps(128)},
    {67, CategoryLabel::kGrayScale, CategoryLabel::kGrayScale, "Neutral grays in horizontal scale with 256 steps.", Family::kGrayScale, Steps(256)},
    Interlude(68),
    {69, CategoryLabel::kGrayScaleVertical, CategoryLabel::kGrayScaleVertical, "Neutral grays in vertical scale with 16 steps.", Family::kVerticalGrayScale, Steps(16)},
    {70, CategoryLabel::kGrayScaleVertical, CategoryLabel::kGrayScaleVertical, "Neutral grays in vertical scale with 32 steps.", Family::kVerticalGrayScale, Steps(32)},
    {71, CategoryLabel::kGrayScaleVertical, CategoryLabel::kGrayScaleVertical, "Neutral grays in vertical scale with 64 steps.", Family::kVerticalGrayScale, Steps(64)},
    {72, CategoryLabel::kGrayScaleVertical, CategoryLabel::kGrayScaleVertical, "Neutral grays in vertical scale with 128 steps.", Family::kVerticalGrayScale, Steps(128)},
    {73, CategoryLabel::kGrayScaleVertical, CategoryLabel::kGrayScaleVertical, "Neutral grays in vertical scale with 256 steps.", Family::kVerticalGrayScale, Steps(256)},
    Interlude(74),
    {75, CategoryLabel::kConcentricBox, CategoryLabel::kConcentricBox, "Gray scale 16 steps (Black\u2192White).", Family::kConcentricBoxes, Boxes(16, kBlackOutside)},
    {76, CategoryLabel::kConcentricBox, CategoryLabel::kConcentricBox, "Gray scale 32 steps (Black\u2192White).", Family::kConcentricBoxes, Boxes(32, kBlackOutside)},
    {77, CategoryLabel::kConcentricBox, CategoryLabel::kConcentricBox, "Gray scale 64 steps (Black\u2192White).", Family::kConcentricBoxes, Boxes(64, kBlackOutside)},
    {78, CategoryLabel::kConcentricBox, CategoryLabel::kConcentricBox, "Gray scale 128 steps (Black\u2192White).", Family::kConcentricBoxes, Boxes(128, kBlackOutside)},
    {79, CategoryLabel::kConcentricBox, CategoryLabel::kConcentricBox, "Gray scale 256 steps (Black\u2192White).", Family::kConcentricBoxes, Boxes(256, kBlackOutside)},
    {80, CategoryLabel::kConcentricBox, CategoryLabel::kConcentricBox, "Gray scale 16 steps (White\u2192Black).", Family::kConcentricBoxes, Boxes(16, kWhiteOutside)},
    {81, CategoryLabel::kConcentricBox, CategoryLabel::kConcentricBox, "Gray scale 32 steps (White\u2192Black).", Family::kConcentricBoxes, Boxes(32, kWhiteOutside)},
    {82, CategoryLabel::kConcentricBox, CategoryLabel::kConcentricBox, "Gray scale 64 steps (White\u2192Black).", Family::kConcentricBoxes, Boxes(64, kWhiteOutside)},
    {83, CategoryLabel::kConcentricBox, CategoryLabel::kConcentricBox, "Gray scale 128 steps (White\u2192Black).", Family::kConcentricBoxes, Boxes(128, kWhiteOutside)},
    {84, CategoryLabel::kConcentricBox, CategoryLabel::kConcentricBox, "Gray scale 256 steps (White\u2192Black).", Family::kConcentricBoxes, Boxes(256, kWhiteOutside)},
    {85, CategoryLabel::kConcentricBox, CategoryLabel::kConcentricBox, "Dual concentric box 16 steps.", Family::kConcentricBoxes, Boxes(16, kDualBoxes)},
    {86, CategoryLabel::kConcentricBox, CategoryLabel::kConcentricBox, "Dual concentric box 32 steps.", Family::kConcentricBoxes, Boxes(32, kDualBoxes)},
    {87, CategoryLabel::kConcentricBox, CategoryLabel::kConcentricBox, "Dual concentric box 64 steps.", Family::kConcentricBoxes, Boxes(64, kDualBoxes)},
    {88, CategoryLabel::kConcentricBox, CategoryLabel::kConcentricBox, "Dual concentric box 128 steps.", Family::kConcentricBoxes, Boxes(128, kDualBoxes)},
    {89, CategoryLabel::kConcentricBox, CategoryLabel::kConcentricBox, "Dual concentric box 256 steps.", Family::kConcentricBoxes, Boxes(256, kDualBoxes)},
    Interlude(90),
    {91, CategoryLabel::kScreenRatio, CategoryLabel::kScreenRatio, "Aspect Ratio of Full Screen", Family::kScreenRatio, Ratio("", 0, 0)},
    {92, CategoryLabel::kScreenRatio, CategoryLabel::kScreenRatio, "Aspect Ratio of TV 1.78:1", Family::kScreenRatio, Ratio("TV 1.78:1", 178, 100)},
    {93, CategoryLabel::kScreenRatio, CategoryLabel::kScreenRatio, "Aspect Ratio of TV 1.33:1", Family::kScreenRatio, Ratio("TV 1.33:1", 133, 100)},
    {94, CategoryLabel::kScreenRatio, CategoryLabel::kScreenRatio, "Aspect Ratio of Monitor 1.60:1", Family::kScreenRatio, Ratio("Monitor 1.60:1", 160, 100)},
    {95, CategoryLabel::kScreenRatio, CategoryLabel::kScreenRatio, "Aspect Ratio of Monitor 1.33:1", Family::kScreenRatio, Ratio("Monitor 1.33:1", 133, 100)},
    {96, CategoryLabel::kScreenRatio, CategoryLabel::kScreenRatio, "Aspect Ratio of Monitor 1.25:1", Family::kScreenRatio, Ratio("Monitor 1.25:1", 125, 100)},
    {97, CategoryLabel::kScreenRatio, CategoryLabel::kScreenRatio, "Aspect Ratio of Theatre 2.70:1", Family::kScreenRatio, Ratio("Theatre 2.70:1", 270, 100)},
    {98, CategoryLabel::kScreenRatio, CategoryLabel::kScreenRatio, "Aspect Ratio of Theatre 2.55:1", Family::kScreenRatio, Ratio("Theatre 2.55:1", 255, 100)},
    {99, CategoryLabel::kScreenRatio, CategoryLabel::kScreenRatio, "Aspect Ratio of Theatre 2.35:1", Family::kScreenRatio, Ratio("Theatre 2.35:1", 235, 100)},
    {100, CategoryLabel::kScreenRatio, CategoryLabel::kScreenRatio, "Aspect Ratio of Theatre 2.20:1", Family::kScreenRatio, Ratio("Theatre 2.20:1", 220, 100)},
    {101, CategoryLabel::kScreenRatio, CategoryLabel::kScreenRatio, "Aspect Ratio of Theatre 2.00:1", Family::kScreenRatio, Ratio("Theatre 2.00:1", 200, 100)},
    {102, CategoryLabel::kScreenRatio, CategoryLabel::kScreenRatio, "Aspect Ratio of Theatre 1.85:1", Family::kScreenRatio, Ratio("Theatre 1.85:1", 185, 100)},
    {103, CategoryLabel::kScreenRatio, CategoryLabel::kScreenRatio, "Aspect Ratio of Theatre 1.33:1", Family::kScreenRatio, Ratio("Theatre 1.33:1", 133, 100)},
    Interlude(104),
    // There is no 3 x 3 board; "1X1" is two halves side by side.
    {105, CategoryLabel::kCheckerBoard, CategoryLabel::kCheckerBoard, "1X1", Family::kCheckerBoard, Cells(2, 1)},
    {106, CategoryLabel::kCheckerBoard, CategoryLabel::kCheckerBoard, "2X2", Family::kCheckerBoard, Cells(2, 2)},
    {107, CategoryLabel::kCheckerBoard, CategoryLabel::kCheckerBoard, "4X4", Family::kCheckerBoard, Cells(4, 4)},
    {108, CategoryLabel::kCheckerBoard, CategoryLabel::kCheckerBoard, "5X5", Family::kCheckerBoard, Cells(5, 5)},
    {109, CategoryLabel::kCheckerBoard, CategoryLabel::kCheckerBoard, "6X6", Family::kCheckerBoard, Cells(6, 6)},
    {110, CategoryLabel::kCheckerBoard, CategoryLabel::kCheckerBoard, "7X7", Family::kCheckerBoard, Cells(7, 7)},
    {111, CategoryLabel::kCheckerBoard, CategoryLabel::kCheckerBoard, "8X8", Family::kCheckerBoard, Cells(8, 8)},
    {112, CategoryLabel::kCheckerBoard, CategoryLabel::kCheckerBoard, "12X12", Family::kCheckerBoard, Cells(12, 12)},
    {113, CategoryLabel::kCheckerBoard, CategoryLabel::kCheckerBoard, "16X16", Family::kCheckerBoard, Cells(16, 16)},
    {114, CategoryLabel::kCheckerBoard, CategoryLabel::kCheckerBoard, "24X24", Family::kCheckerBoard, Cells(24, 24)},
    {115, CategoryLabel::kCheckerBoard, CategoryLabel::kCheckerBoard, "32X32", Family::kCheckerBoard, Cells(32, 32)},
    Interlude(116),
    {117, CategoryLabel::kDot, CategoryLabel::kDot, "4 pixels per dot.", Family::kDots, Dot(4)},
    {118, CategoryLabel::kDot, CategoryLabel::kDot, "3 pixels per dot.", Family::kDots, Dot(3)},
    {119, CategoryLabel::kDot, CategoryLabel::kDot, "2 pixels per dot.", Family::kDots, Dot(2)},
    {120, CategoryLabel::kDot, CategoryLabel::kDot, "1 pixels per dot.", Family::kDots, Dot(1)},
    Interlude(121),
    {122, CategoryLabel::kLegibility, CategoryLabel::kLegibility, "You may insert your own text into the legibility test pattern(White)", Family::kLegibilityTiles, Variant(0)},
    {123, CategoryLabel::kLegibility, CategoryLabel::kLegibility, "You may insert your own text into the legibility test pattern(Black)", Family::kLegibilityTiles, Variant(1)},
    {124, CategoryLabel::kLegibility, CategoryLabel::kLegibility, "You may insert your own text into the legibility test pattern(Black)", Family::kLegibilityLadder, {}},
    Interlude(125),
    {kMarqueePattern, CategoryLabel::kResponseTime, CategoryLabel::kResponseTime, "Marquee.", Family::kMarqueeStill, {}},
    {127, CategoryLabel::kPanelInspection, "Gamma", "Where a striped patch and the solid patch beside it look alike, the panel has the gamma written below them.", Family::kGamma, Variant(0)},
    {128, CategoryLabel::kPanelInspection, "Gamma Red", "The gamma chart in red alone.", Family::kGamma, Variant(1)},
    {129, CategoryLabel::kPanelInspection, "Gamma Green", "The gamma chart in green alone.", Family::kGamma, Variant(2)},
    {130, CategoryLabel::kPanelInspection, "Gamma Blue", "The gamma chart in blue alone.", Family::kGamma, Variant(3)},
    {131, CategoryLabel::kPanelInspection, "Inversion Pixel Checker", "A one-pixel checker: flicker or crawling shows the panel's polarity inversion.", Family::kInversion, Variant(int(InversionWalk::PixelChecker))},
    {132, CategoryLabel::kPanelInspection, "Inversion 2x1 Pairs", "A checker of two-pixel-wide pairs: flicker shows the panel's polarity inversion.", Family::kInversion, Variant(int(InversionWalk::HorizontalPairs))},
    {133, CategoryLabel::kPanelInspection, "Inversion 1x2 Pairs", "A checker of two-pixel-high pairs: flicker shows the panel's polarity inversion.", Family::kInversion, Variant(int(InversionWalk::VerticalPairs))},
    {134, CategoryLabel::kPanelInspection, "Inversion 2x2 Blocks", "A checker of 2 x 2 blocks: flicker shows the panel's polarity inversion.", Family::kInversion, Variant(int(InversionWalk::Blocks))},
    {135, CategoryLabel::kPanelInspection, "Inversion Line Pairs", "Alternate one-pixel lines: flicker shows the panel's row inversion.", Family::kInversion, Variant(int(InversionWalk::Lines))},
    {136, CategoryLabel::kPanelInspection, "Uniformity 3x3", "Nine equal gray fields for backlight bleed and clouding, in a dark room; Up and Down step the gray.", Family::kUniformity, Cells(3, 3)},
    {137, CategoryLabel::kPanelInspection, "Uniformity 5x5", "Twenty-five equal gray fields for backlight bleed and clouding, in a dark room; Up and Down step the gray.", Family::kUniformity, Cells(5, 5)},
    {138, CategoryLabel::kColorDepth, "10-bit Gray Ramp", "A gray ramp of 1024 steps above the same ramp in 256 steps: where both band alike, the chain to the panel carries 8 bits per colour.", Family::kDepthRamps, Variant(0)},
    {139, CategoryLabel::kColorDepth, "10-bit Color Ramps", "Red, green and blue ramps of 1024 steps, each above the same ramp in 256 steps: where both band alike, the chain to the panel carries 8 bits per colour.", Family::kDepthRamps, Variant(1)},
    {140, CategoryLabel::kMotionTest, "Frame Skip", "Cells lit one per display frame: a long exposure shows a gap for each dropped frame and a brighter cell for each repeated one. Up and Down: hold or 24-fps cadence.", Family::kFrameSkip, {}},
    {141, CategoryLabel::kMotionTest, "Motion Lanes", "Four lanes of moving objects over dark, mid-gray and light ground, at v, v/2, v/4 and v every second frame. Up and Down change v.", Family::kMotionLanes, {}},
    {142, CategoryLabel::kSignalCheck, "Chroma 4:4:4", "Coloured text and one-pixel line pairs beside white on black: every row as sharp as the white one means 4:4:4; coloured vertical lines merging mean 4:2:2, both ways 4:2:0.", Family::kChromaCheck, {}},
    {143, CategoryLabel::kSignalCheck, "Near-Black Steps", "32 labelled patches at levels 0-31 on black: a full-range chain shows every patch apart from its neighbours; one that expects limited range merges 0-16 into black.", Family::kLevelSteps, Variant(0)},
    {144, CategoryLabel::kSignalCheck, "Near-White Steps", "32 labelled patches at levels 224-255 on white: a full-range chain shows every patch apart from its neighbours; one that expects limited range merges 235-255 into white.", Family::kLevelSteps, Variant(1)},
    {145, CategoryLabel::kSignalCheck, "Range Marker", "Bars below and above black on a ground at 16, and near white on a ground at 235: which bars vanish tells a full or limited range mismatch.", Family::kRangeMarker, {}},
    {146, CategoryLabel::kSignalCheck, "Overscan Ruler", "A one-pixel line on every edge with ticks and numbers inward: read how many pixels each edge loses; a one-pixel checker in the middle for 1:1 mapping.", Family::kOverscanRuler, {}},
    {147, CategoryLabel::kPanelType, "Subpixel Layout", "Coloured squares and one-pixel lines lit in RGB, BGR, V-RGB and V-BGR order: the block that looks most neutral names the panel's layout.", Family::kSubpixelLayout, {}},
    {148, CategoryLabel::kPanelType, "Window", "A white window of N % of the area centred on black, for local-dimming blooming and OLED brightness limits. Up and Down: size; Left and Right: level.", Family::kLightWindow, {}},
    {149, CategoryLabel::kPanelType, "Blooming Box", "A small white box (1 % of the area) on black for the halo of local-dimming zones. The arrows move it, Shift in larger steps.", Family::kBloomingBox, {}},
    {150, CategoryLabel::kPanelType, "Image Retention", "A static checker held 1, 5, 10 or 30 minutes with a countdown, then a uniform gray with the time since: watch for a ghost of the checker. Up and Down: time; Left and Right: gray.", Family::kImageRetention, {}},
};
// clang-format on

constexpr int kPatternCount = int(std::size(kPatternTable));
// The highest valid number, not a count: with rows 0 to 150 there are 151 of them and this is 150.
// Both follow the table, so a row added at the end needs no change here.
constexpr int kLastPattern = kPatternCount - 1;

// Each row stands at its own number, so a number finds its row directly.
constexpr bool RowsStandAtTheirNumbers() {
    // Runs in the compiler, so the check costs nothing when the program runs.
    for (int i = 0; i < kPatternCount; ++i) {
        // A row left out or entered twice shows at once: without row 12, row 13 would stand at
        // index 12 and the comparison would fail there. One wrong number is enough to reject the
        // table.
        if (kPatternTable[i].number != i)
            return false;
    }
    // Reached only when each index has met its own number, which also rules out duplicates and
    // gaps.
    return true;
}
// Without this a misplaced row would compile, and FindPatternRow would quietly give a neighbour's
// texts and renderer. It also guards kMarqueePattern, which row 126 uses as its number: changing
// the constant alone breaks the build. A row put in the middle means renumbering those after it,
// so new patterns are easiest to add at the end.
static_assert(RowsStandAtTheirNumbers());

// The row of a pattern number; null outside the table.
constexpr const CPatternRow* FindPatternRow(int pattern) {
    // Both bounds are tested before the table is indexed: 150 gives the last row, while 151 and -1
    // give null. The pointer leads into the constant table, so it stays valid for the whole run
    // and is not the caller's to free.
    return pattern >= 0 && pattern < kPatternCount ? &kPatternTable[pattern] : nullptr;
}

// Whether `pattern` is a row of kind `kind`; false outside the table.
constexpr bool IsPatternOfKind(int pattern, PatternKind kind) {
    // Takes the range check from FindPatternRow, so callers may ask about numbers that have no
    // row.
    const CPatternRow* row = FindPatternRow(pattern);
    // The null test has to come first, as the family is reached through the row. The kind is read
    // from the family; the copy in the row was taken from there when the row was built, so the two
    // agree.
    return row && row->family->kind == kind;
}

// Whether `pattern` moves: the photosensitivity notice comes before the first of a run.
constexpr bool IsMovingPattern(int pattern) {
    // Two kinds count as moving, the marquee and the motion tests, which makes this true for 126,
    // 140 and 141 alone. A new kind of moving pattern has to be added here, or it would be shown
    // without the notice.
    return IsPatternOfKind(pattern, PatternKind::Marquee) || IsPatternOfKind(pattern, PatternKind::Motion);
}

} // namespace vistrel
