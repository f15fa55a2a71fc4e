/*
 * Builds the category tree from three tables and answers questions about it. MakeCategories joins
 * the looks, the action entries and the pattern table by category label; the result is made once,
 * and the lookups hand out pointers into it. NextInCycle and the interlude test bypass the tree
 * and ask the pattern table by number. PrintPatternList goes through all pattern numbers and uses
 * the tree to describe each one.
 */
#include "catalogue/pattern_catalogue.h"

#include "resources/built_in_pictures.h"
#include "settings/settings_store.h"

#include <QTextStream>

#include <cstring>

namespace vistrel {

namespace {

constexpr QSize kCell(100, 75);

// A category as the tree shows it; its patterns come from the pattern table.
struct CCategoryLook {
    // The key that joins the tables: action entries and pattern rows are attached by comparing
    // their category with this text.
    const char* label;
    int stripBitmap;
    QSize cell;
};

// The categories in tree order.
const CCategoryLook kCategoryLooks[] = {
    {CategoryLabel::kMasterPattern, CBuiltInPictures::kMasterPatternStripBitmap, kCell},
    {CategoryLabel::kBasicAdjustment, CBuiltInPictures::kBasicAdjustmentStripBitmap, kCell},
    {CategoryLabel::kFullScreenColor, CBuiltInPictures::kFullScreenColorStripBitmap, kCell},
    {CategoryLabel::kColorBarGrayScale, CBuiltInPictures::kColorBarGrayScaleStripBitmap, kCell},
    {CategoryLabel::kColorBalance, CBuiltInPictures::kColorBalanceStripBitmap, kCell},
    {CategoryLabel::kColorScale, CBuiltInPictures::kColorScaleStripBitmap, kCell},
    {CategoryLabel::kColorScaleVertical, CBuiltInPictures::kColorScaleVerticalStripBitmap, kCell},
    {CategoryLabel::kGrayBalance, CBuiltInPictures::kGrayBalanceStripBitmap, kCell},
    {CategoryLabel::kGrayScale, CBuiltInPictures::kGrayScaleStripBitmap, kCell},
    {CategoryLabel::kGrayScaleVertical, CBuiltInPictures::kGrayScaleVerticalStripBitmap, kCell},
    {CategoryLabel::kConcentricBox, CBuiltInPictures::kConcentricBoxStripBitmap, kCell},
    {CategoryLabel::kScreenRatio, CBuiltInPictures::kScreenRatioStripBitmap, kCell},
    {CategoryLabel::kCheckerBoard, CBuiltInPictures::kCheckerBoardStripBitmap, kCell},
    {CategoryLabel::kDot, CBuiltInPictures::kDotStripBitmap, kCell},
    {CategoryLabel::kLegibility, CBuiltInPictures::kLegibilityStripBitmap, kCell},
    {CategoryLabel::kResponseTime, CBuiltInPictures::kResponseTimeStripBitmap, kCell},
    {CategoryLabel::kDemonstration, CBuiltInPictures::kDemonstrationStripBitmap, QSize(63, 100)},
    {CategoryLabel::kPanelInspection, CBuiltInPictures::kPanelInspectionStripBitmap, kCell},
    {CategoryLabel::kColorDepth, CBuiltInPictures::kColorDepthStripBitmap, kCell},
    {CategoryLabel::kMotionTest, CBuiltInPictures::kMotionTestStripBitmap, kCell},
    {CategoryLabel::kSignalCheck, CBuiltInPictures::kSignalCheckStripBitmap, kCell},
    {CategoryLabel::kPanelType, CBuiltInPictures::kPanelTypeStripBitmap, kCell},
    {CategoryLabel::kCalibration, CBuiltInPictures::kCalibrationStripBitmap, kCell},
};

// The entries that are not patterns; each comes before its category's patterns.
struct CActionEntry {
    // Has to equal the label of a category look; an entry with any other text would appear nowhere
    // in the tree.
    const char* category;
    CatalogueEntry entry;
};

// Entries of the same category keep this order in the tree. The slide show has to stay first in
// its category: the slide art reads the first entry's description and splits it at the newline.
// The pattern number -1 marks an entry without a pattern.
const CActionEntry kActionEntries[] = {
    {CategoryLabel::kResponseTime,
     {"Response Time",
      "Flexible test pattern for after images of moving box due to slow response of LC displays.",
      EntryAction::OpenResponseTime, -1}},
    {CategoryLabel::kDemonstration,
     {"DEMONSTRATION",
      "Slide show of all the test patterns in Vistrel V3.\nThis demo function is convinient for automated "
      "visual test and useful for displaying screen quality of multiple monitors.",
      EntryAction::StartSlideShow, -1}},
    {CategoryLabel::kDemonstration,
     {"Checkup",
      "A guided checkup of a new monitor in twelve steps, from the signal to the pixels, motion and the "
      "case, saved as a report to keep with the receipt or send to the seller.",
      EntryAction::StartCheckup, -1}},
    {CategoryLabel::kDemonstration,
     {"Resume Checkup",
      "Goes on with a saved checkup at its first step without a result, on a screen of the same size.",
      EntryAction::ResumeCheckup, -1}},
    {CategoryLabel::kDemonstration,
     {"Compare Checkups",
      "Sets two saved checkups side by side, step by step: two monitors, or one monitor over time.",
      EntryAction::CompareCheckups, -1}},
    {CategoryLabel::kCalibration,
     {"Patch Generator",
      "Shows the colour patches calibration software asks for over the network, exactly, at 8 or 10 bits "
      "per colour: connects to the software (XML protocol) or lets it connect (line protocol).",
      EntryAction::OpenPatchGenerator, -1}},
};

// Compares the characters, not the pointers. `category` may be null, which matches nothing, so a
// pattern row without a category stays out of the tree; `label` must not be null.
bool InCategory(const char* category, const char* label) {
    return category && std::strcmp(category, label) == 0;
}

std::vector<PatternCategory> MakeCategories() {
    std::vector<PatternCategory> categories;
    // The looks decide the order of the categories, and the pattern table the order of the
    // patterns within each. Both tables are searched in full for each category, which is
    // affordable because it happens once.
    for (const CCategoryLook& look : kCategoryLooks) {
        PatternCategory category{look.label, look.stripBitmap, look.cell, {}};
        for (const CActionEntry& action : kActionEntries) {
            if (InCategory(action.category, look.label))
                category.entries.push_back(action.entry);
        }
        for (const CPatternRow& row : kPatternTable) {
            if (InCategory(row.category, look.label))
                category.entries.push_back(
                    {row.title, row.description, EntryAction::ShowPattern, row.number});
        }
        categories.push_back(std::move(category));
    }
    return categories;
}

// False for a number without a row as well, which is what ends the scans in NextInCycle. The
// category of `row` must not be null.
bool SameCategory(int pattern, const CPatternRow& row) {
    const CPatternRow* other = FindPatternRow(pattern);
    return other && InCategory(other->category, row.category);
}

} // namespace

const std::vector<PatternCategory>& CPatternCatalogue::Categories() {
    // Not changed after it is built, so pointers to its categories and entries stay valid while
    // the program runs.
    static const std::vector<PatternCategory> categories = MakeCategories();
    return categories;
}

const PatternCategory* CPatternCatalogue::FindCategory(const QString& label) {
    for (const PatternCategory& c : Categories()) {
        if (label == QLatin1String(c.label))
            return &c;
    }
    return nullptr;
}

QString CPatternCatalogue::ListText(const CatalogueEntry& entry) {
    // The description is appended after formatting; both parts are read as UTF-8, since asprintf
    // treats %s that way.
    return QString::asprintf("\t%s\n\n  ", entry.title) + QString::fromUtf8(entry.description);
}

std::optional<int> CPatternCatalogue::NextInCycle(int pattern) {
    const CPatternRow* row = FindPatternRow(pattern);
    // A row without a category belongs to no cycle, and SameCategory could not compare with it.
    if (!row || !row->category)
        return std::nullopt;
    // Widens from the pattern in both directions to the run of neighbouring numbers with the same
    // category. If 5, 6 and 7 share one, 6 leads to 7 and 7 back to 5. Numbers of that category
    // beyond a gap are not part of the run.
    int first = pattern, last = pattern;
    while (SameCategory(first - 1, *row))
        --first;
    while (SameCategory(last + 1, *row))
        ++last;
    // A pattern alone in its run has nothing to move on to.
    if (first == last)
        return std::nullopt;
    return pattern == last ? first : pattern + 1;
}

bool CPatternCatalogue::IsSlideInterlude(int pattern) {
    return IsPatternOfKind(pattern, PatternKind::Interlude);
}

// `entry` may be null when only the category is wanted; it is written only when the pattern is
// found. Patterns without a category, such as slide interludes, give null.
const PatternCategory* CPatternCatalogue::CategoryOfPattern(int pattern, const CatalogueEntry** entry) {
    for (const PatternCategory& c : Categories()) {
        for (const CatalogueEntry& e : c.entries) {
            // The action is checked too, because entries that are not patterns carry a number of
            // -1 that must not match.
            if (e.action == EntryAction::ShowPattern && e.pattern == pattern) {
                if (entry)
                    *entry = &e;
                return &c;
            }
        }
    }
    return nullptr;
}

QString CInformationPage::GuidesSentence() {
    // Lower-cased for running text; the footer of the slides shows the same addresses as they are
    // stored.
    return QString("Find quality reviews and guides at %1 and %2.")
        .arg(QString::fromLatin1(CSettingsStore::kMakerAddress).toLower(),
             QString::fromLatin1(CSettingsStore::kSisterAddress).toLower());
}

namespace {

// The category, title and description of a pattern number as the listing shows them.
QString ListingLine(int pattern) {
    const CatalogueEntry* entry = nullptr;
    const PatternCategory* category = CPatternCatalogue::CategoryOfPattern(pattern, &entry);
    // Has to come before any use of `entry`, which is still null when no category was found.
    if (!category)
        return CPatternCatalogue::IsSlideInterlude(pattern) ? QStringLiteral("Slide interlude\tslide")
                                                            : QString();
    // The title always, even where it repeats the category; the description tells such entries apart.
    return QString::fromUtf8(category->label) + '\t' + QString::fromUtf8(entry->title) + '\t' +
           QString::fromUtf8(entry->description).replace('\n', ' ');
}

} // namespace

// Numbers are padded to three places, so 7 is printed with two spaces before it. A number that is
// neither in a category nor an interlude still gets its line, with nothing after the tab.
void PrintPatternList(QTextStream& out) {
    for (int p = 0; p <= kLastPattern; ++p)
        out << QString("%1").arg(p, 3) << '\t' << ListingLine(p) << '\n';
}

} // namespace vistrel
