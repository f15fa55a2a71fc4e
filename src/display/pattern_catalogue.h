#pragma once

#include <QSize>
#include <QString>

#include <optional>
#include <vector>

// What choosing a catalogue entry does.
enum class EntryAction { ShowPattern, OpenResponseTime, StartSlideShow, Nothing };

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
    int firstPattern; // -1 for the categories that are not a run of pattern numbers
};

constexpr int kPatternCount = 127;
constexpr int kLastPattern = kPatternCount - 1;
constexpr int kMarqueePattern = 126;
constexpr const char* kRootLabel = "Vistrel";

// The constant tables of test patterns as the user meets them.
class CPatternCatalogue {
public:
    // The 17 categories in tree order.
    static const std::vector<PatternCategory>& Categories();
    // The category labelled exactly `label`, or none.
    static const PatternCategory* FindCategory(const QString& label);
    // "\t<title>\n\n  <description>" as the list shows it.
    static QString ListText(const CatalogueEntry& entry);
    // The next member of p's cycle group, wrapping to the first; none when p is in no group.
    static std::optional<int> NextInCycle(int pattern);
    // True for the pattern numbers between the groups that show a slide.
    static bool IsSlideInterlude(int pattern);
    // The category and title of a pattern number, for listings; empty for slide interludes.
    static const PatternCategory* CategoryOfPattern(int pattern, const CatalogueEntry** entry = nullptr);
};
