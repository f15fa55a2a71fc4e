#pragma once

#include "catalogue/pattern_table.h"

#include <QSize>
#include <QString>

#include <optional>
#include <vector>

class QTextStream;

namespace vistrel {

// What choosing a catalogue entry does.
enum class EntryAction {
    ShowPattern,
    OpenResponseTime,
    StartSlideShow,
    OpenPatchGenerator,
    StartCheckup,
    ResumeCheckup,
    CompareCheckups
};

struct CatalogueEntry {
    const char* title;
    const char* description;
    EntryAction action;
    int pattern; // the pattern number shown, for ShowPattern only
};

struct PatternCategory {
    const char* label;
    int stripBitmap;
    QSize cell;
    std::vector<CatalogueEntry> entries;
};

constexpr const char* kRootLabel = "Vistrel";

// The sentences of the information page, the list content of the tree root; the slides show them too.
struct CInformationPage {
    static constexpr const char* kHeading = "Information";
    static constexpr const char* kAbout =
        "Vistrel V" VISTREL_VERSION
        " is developed for testing the screen quality of LCD monitors, but most of the test "
        "patterns are also applicable to CRT monitors.";
    static constexpr const char* kComments = "Any comments or suggestions are welcomed. ";
    static constexpr const char* kCompany =
        "Corvalyx is a leading company that provides display test service, testing software, color tuning "
        "service and consulting.";
    static constexpr const char* kDate = "2007.08.25";
    static constexpr const char* kSigner = "M. J. Kang";
    static constexpr const char* kCompanyName = "Corvalyx Inc.";
    // "Find quality reviews and guides at <maker's site> and <sister site>."
    static QString GuidesSentence();
};

// The constant tables of test patterns as the user meets them.
class CPatternCatalogue {
public:
    // The categories in tree order.
    static const std::vector<PatternCategory>& Categories();
    // The category labelled exactly `label`, or none.
    static const PatternCategory* FindCategory(const QString& label);
    // "\t<title>\n\n  <description>" as the list shows it.
    static QString ListText(const CatalogueEntry& entry);
    // The next member of p's cycle group, wrapping to the first; none when p is in no group. A group is
    // a run of two or more consecutive pattern numbers of one category.
    static std::optional<int> NextInCycle(int pattern);
    // True for the pattern numbers between the groups that show a slide.
    static bool IsSlideInterlude(int pattern);
    // The category and title of a pattern number, for listings; empty for slide interludes.
    static const PatternCategory* CategoryOfPattern(int pattern, const CatalogueEntry** entry = nullptr);
};

// Prints every pattern number with its category and title.
void PrintPatternList(QTextStream& out);

} // namespace vistrel
