#include "catalogue/pattern_catalogue.h"

#include "settings/settings_store.h"

#include <algorithm>
#include <array>

namespace {

constexpr QSize kCell(100, 75);

// Entries that each show the next pattern number and carry the category label as their title.
std::vector<CatalogueEntry> Run(const char* title, int first,
                                std::initializer_list<const char*> descriptions) {
    std::vector<CatalogueEntry> entries;
    int pattern = first;
    for (const char* d : descriptions)
        entries.push_back({title, d, EntryAction::ShowPattern, pattern++});
    return entries;
}

std::vector<CatalogueEntry> Titled(int first,
                                   std::initializer_list<std::pair<const char*, const char*>> rows) {
    std::vector<CatalogueEntry> entries;
    int pattern = first;
    for (const auto& [title, description] : rows)
        entries.push_back({title, description, EntryAction::ShowPattern, pattern++});
    return entries;
}

const char* const kMyPicture = "You may insert your own picture into test pattern frame.";

std::vector<PatternCategory> MakeCategories() {
    return {
        {"Master Pattern", 147, kCell,
         Titled(0, {{"Master Pattern", "Shows overall picture quality and color characteristics."},
                    {"My Pattern List", "You may insert 4 pictures into the test pattern frame."},
                    {"My Pattern 1", kMyPicture},
                    {"My Pattern 2", kMyPicture},
                    {"My Pattern 3", kMyPicture},
                    {"My Pattern 4", kMyPicture}}),
         0},
        {"Basic Adjustment", 156, kCell,
         Titled(7, {{"Taegeukgi", "Korean national flag is a good pattern for picture adjustment."},
                    {"Black Level Adjust", "Adjust brightness until most of the corner bars appear."},
                    {"White Level Adjust", "Adjust contrast until most of the corner bars appear."},
                    {"Brightness & Contrast I", "Adjustment pattern for brightness & contrast (LCDs only)."},
                    {"Brightness & Contrast II",
                     "Adjustment pattern for brightness & contrast (all displays)."}}),
         7},
        {"Full Screen Color", 157, kCell,
         Run("Full Screen Color", 13,
             {"White.", "90% Gray.", "80% Gray.", "70% Gray.", "60% Gray.", "50% Gray.", "40% Gray.",
              "30% Gray.", "20% Gray.", "10% Gray.", "Black.", "Primary Color - Red.",
              "Secondary Color - Yellow.", "Primary Color - Green.", "Secondary Color - Cyan.",
              "Primary color - Blue.", "Secondary Color - Magenta."}),
         13},
        {"Color Bar + Gray Scale", 141, kCell,
         Run("Color Bar + Gray Scale", 31,
             {"White, black, primary colors, secondary colors, and gray scale (16 steps)."}),
         31},
        {"Color Balance", 163, kCell,
         Titled(33, {{"Standard Colors", "Primary colors with dim, low and dark variations."},
                     {"Primary Colors", "Primary and secondary colors with dim and low variations."},
                     {"Internet Colors", "36 colors commonly used in the world wide web graphics."}}),
         33},
        {"Color Scale", 145, kCell,
         Run("Color Scale", 37,
             {"4 colors in horizontal scale with 16 steps.", "4 colors in horizontal scale with 32 steps.",
              "4 colors in horizontal scale with 64 steps.", "4 colors in horizontal scale with 128 steps.",
              "4 colors in horizontal scale with 256 steps.", "7 colors in horizontal scale with 16 steps.",
              "7 colors in horizontal scale with 32 steps.", "7 colors in horizontal scale with 64 steps.",
              "7 colors in horizontal scale with 128 steps.", "7 colors in horizontal scale with 256 steps.",
              "Blended Horizontal Colors."}),
         37},
        {"Color Scale Vertical", 149, kCell,
         Run("Color Scale Vertical", 49,
             {"4 colors in vertical scale with 16 steps.", "4 colors in vertical scale with 32 steps.",
              "4 colors in vertical scale with 64 steps.", "4 colors in vertical scale with 128 steps.",
              "4 colors in vertical scale with 256 steps.", "7 colors in vertical scale with 16 steps.",
              "7 colors in vertical scale with 32 steps.", "7 colors in vertical scale with 64 steps.",
              "7 colors in vertical scale with 128 steps.", "7 colors in vertical scale with 256 steps.",
              "Blended Vertical Colors."}),
         49},
        {"Gray Balance", 160, kCell,
         Run("Gray Balance", 61, {"Adjust white balance with the gray tones stay constant."}), 61},
        {"Gray Scale", 150, kCell,
         Run("Gray Scale", 63,
             {"Neutral grays in horizontal scale with 16 steps.",
              "Neutral grays in horizontal scale with 32 steps.",
              "Neutral grays in horizontal scale with 64 steps.",
              "Neutral grays in horizontal scale with 128 steps.",
              "Neutral grays in horizontal scale with 256 steps."}),
         63},
        {"Gray Scale Vertical", 151, kCell,
         Run("Gray Scale Vertical", 69,
             {"Neutral grays in vertical scale with 16 steps.",
              "Neutral grays in vertical scale with 32 steps.",
              "Neutral grays in vertical scale with 64 steps.",
              "Neutral grays in vertical scale with 128 steps.",
              "Neutral grays in vertical scale with 256 steps."}),
         69},
        {"Concentric Box", 152, kCell,
         Run("Concentric Box", 75,
             {"Gray scale 16 steps (Black\u2192White).", "Gray scale 32 steps (Black\u2192White).",
              "Gray scale 64 steps (Black\u2192White).", "Gray scale 128 steps (Black\u2192White).",
              "Gray scale 256 steps (Black\u2192White).", "Gray scale 16 steps (White\u2192Black).",
              "Gray scale 32 steps (White\u2192Black).", "Gray scale 64 steps (White\u2192Black).",
              "Gray scale 128 steps (White\u2192Black).", "Gray scale 256 steps (White\u2192Black).",
              "Dual concentric box 16 steps.", "Dual concentric box 32 steps.",
              "Dual concentric box 64 steps.", "Dual concentric box 128 steps.",
              "Dual concentric box 256 steps."}),
         75},
        {"Screen Ratio", 153, kCell,
         Run("Screen Ratio", 91,
             {"Aspect Ratio of Full Screen", "Aspect Ratio of TV 1.78:1", "Aspect Ratio of TV 1.33:1",
              "Aspect Ratio of Monitor 1.60:1", "Aspect Ratio of Monitor 1.33:1",
              "Aspect Ratio of Monitor 1.25:1", "Aspect Ratio of Theatre 2.70:1",
              "Aspect Ratio of Theatre 2.55:1", "Aspect Ratio of Theatre 2.35:1",
              "Aspect Ratio of Theatre 2.20:1", "Aspect Ratio of Theatre 2.00:1",
              "Aspect Ratio of Theatre 1.85:1", "Aspect Ratio of Theatre 1.33:1"}),
         91},
        {"Checker Board", 154, kCell,
         Run("Checker Board", 105,
             {"1X1", "2X2", "4X4", "5X5", "6X6", "7X7", "8X8", "12X12", "16X16", "24X24", "32X32"}),
         105},
        {"Dot", 155, kCell,
         Run("Dot", 117,
             {"4 pixels per dot.", "3 pixels per dot.", "2 pixels per dot.", "1 pixels per dot."}),
         117},
        {"Legibility", 161, kCell,
         Run("Legibility", 122,
             {"You may insert your own text into the legibility test pattern(White)",
              "You may insert your own text into the legibility test pattern(Black)",
              "You may insert your own text into the legibility test pattern(Black)"}),
         122},
        {"Response Time",
         159,
         kCell,
         {{"Response Time",
           "Flexible test pattern for after images of moving box due to slow response of LC displays.",
           EntryAction::OpenResponseTime, -1},
          {"Response Time", "Marquee.", EntryAction::ShowPattern, kMarqueePattern}},
         -1},
        {"Demonstration",
         177,
         QSize(63, 100),
         {{"DEMONSTRATION",
           "Slide show of all the test patterns in Vistrel V3.\nThis demo function is convinient for "
           "automated "
           "visual test and useful for displaying screen quality of multiple monitors.",
           EntryAction::StartSlideShow, -1}},
         -1},
    };
}

struct CycleGroup {
    int first;
    int last;
};

constexpr std::array<CycleGroup, 13> kCycleGroups{{{0, 5},
                                                   {7, 11},
                                                   {13, 29},
                                                   {33, 35},
                                                   {37, 47},
                                                   {49, 59},
                                                   {63, 67},
                                                   {69, 73},
                                                   {75, 89},
                                                   {91, 103},
                                                   {105, 115},
                                                   {117, 120},
                                                   {122, 124}}};

constexpr std::array<int, 15> kSlideInterludes{6, 12, 30, 32, 36, 48, 60, 62, 68, 74, 90, 104, 116, 121, 125};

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
    for (const CycleGroup& g : kCycleGroups) {
        if (pattern >= g.first && pattern <= g.last)
            return pattern == g.last ? g.first : pattern + 1;
    }
    return std::nullopt;
}

bool CPatternCatalogue::IsSlideInterlude(int pattern) {
    return std::find(kSlideInterludes.begin(), kSlideInterludes.end(), pattern) != kSlideInterludes.end();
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
