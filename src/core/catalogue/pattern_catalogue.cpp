#include "catalogue/pattern_catalogue.h"

#include "settings/settings_store.h"

#include <cstring>

namespace vistrel {

namespace {

constexpr QSize kCell(100, 75);

// A category as the tree shows it; its patterns come from the pattern table.
struct CategoryLook {
    const char* label;
    int stripBitmap;
    QSize cell;
};

// The categories in tree order.
const CategoryLook kCategoryLooks[] = {
    {CategoryLabel::kMasterPattern, 147, kCell},
    {CategoryLabel::kBasicAdjustment, 156, kCell},
    {CategoryLabel::kFullScreenColor, 157, kCell},
    {CategoryLabel::kColorBarGrayScale, 141, kCell},
    {CategoryLabel::kColorBalance, 163, kCell},
    {CategoryLabel::kColorScale, 145, kCell},
    {CategoryLabel::kColorScaleVertical, 149, kCell},
    {CategoryLabel::kGrayBalance, 160, kCell},
    {CategoryLabel::kGrayScale, 150, kCell},
    {CategoryLabel::kGrayScaleVertical, 151, kCell},
    {CategoryLabel::kConcentricBox, 152, kCell},
    {CategoryLabel::kScreenRatio, 153, kCell},
    {CategoryLabel::kCheckerBoard, 154, kCell},
    {CategoryLabel::kDot, 155, kCell},
    {CategoryLabel::kLegibility, 161, kCell},
    {CategoryLabel::kResponseTime, 159, kCell},
    {CategoryLabel::kDemonstration, 177, QSize(63, 100)},
};

// The entries that are not patterns; each comes before its category's patterns.
struct ActionEntry {
    const char* category;
    CatalogueEntry entry;
};

const ActionEntry kActionEntries[] = {
    {CategoryLabel::kResponseTime,
     {"Response Time",
      "Flexible test pattern for after images of moving box due to slow response of LC displays.",
      EntryAction::OpenResponseTime, -1}},
    {CategoryLabel::kDemonstration,
     {"DEMONSTRATION",
      "Slide show of all the test patterns in Vistrel V3.\nThis demo function is convinient for automated "
      "visual test and useful for displaying screen quality of multiple monitors.",
      EntryAction::StartSlideShow, -1}},
};

bool InCategory(const char* category, const char* label) {
    return category && std::strcmp(category, label) == 0;
}

std::vector<PatternCategory> MakeCategories() {
    std::vector<PatternCategory> categories;
    for (const CategoryLook& look : kCategoryLooks) {
        PatternCategory category{look.label, look.stripBitmap, look.cell, {}};
        for (const ActionEntry& action : kActionEntries) {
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

bool SameCategory(int pattern, const CPatternRow& row) {
    const CPatternRow* other = FindPatternRow(pattern);
    return other && InCategory(other->category, row.category);
}

} // namespace

const std::vector<PatternCategory>& CPatternCatalogue::Categories() {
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
    return QString::asprintf("\t%s\n\n  ", entry.title) + QString::fromUtf8(entry.description);
}

std::optional<int> CPatternCatalogue::NextInCycle(int pattern) {
    const CPatternRow* row = FindPatternRow(pattern);
    if (!row || !row->category)
        return std::nullopt;
    int first = pattern, last = pattern;
    while (SameCategory(first - 1, *row))
        --first;
    while (SameCategory(last + 1, *row))
        ++last;
    if (first == last)
        return std::nullopt;
    return pattern == last ? first : pattern + 1;
}

bool CPatternCatalogue::IsSlideInterlude(int pattern) {
    const CPatternRow* row = FindPatternRow(pattern);
    return row && row->renderer == RenderSlideInterlude;
}

const PatternCategory* CPatternCatalogue::CategoryOfPattern(int pattern, const CatalogueEntry** entry) {
    for (const PatternCategory& c : Categories()) {
        for (const CatalogueEntry& e : c.entries) {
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
    return QString("Find quality reviews and guides at %1 and %2.")
        .arg(QString::fromLatin1(CSettingsStore::kMakerAddress).toLower(),
             QString::fromLatin1(CSettingsStore::kSisterAddress).toLower());
}

} // namespace vistrel
