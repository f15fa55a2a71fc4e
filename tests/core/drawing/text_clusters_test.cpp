/*
 * Runs CapClusters over a table of texts: a character with its marks, or a run of invisible
 * characters, keeps at most 32 UTF-16 units, and other text stays as it is.
 */
#include "drawing/text_clusters.h"

#include <QString>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

TEST(TextClustersTest, CapsLongCharactersAndInvisibleRunsOnly) {
    const QString mark(1, QChar(0x0301));
    const QString astralMark = QString::fromUtf8("\xF0\x9D\x85\xA7"); // a combining mark of two units
    const QString zeroWidth(1, QChar(0x200B));
    // In the half-pair case 31 units are already used, so the two-unit mark does not fit and is
    // dropped whole, along with what follows it.
    const struct {
        const char* name;
        QString text;
        QString capped;
    } cases[] = {
        {"empty", "", ""},
        {"plain", "Legible text, 12 pt.", "Legible text, 12 pt."},
        {"a few marks", "e" + mark.repeated(3) + "x", "e" + mark.repeated(3) + "x"},
        {"a letter under many marks", "a" + mark.repeated(1000) + "b", "a" + mark.repeated(31) + "b"},
        {"never half a pair", "a" + mark.repeated(30) + astralMark + mark, "a" + mark.repeated(30)},
        {"a long run of zero-width spaces", zeroWidth.repeated(40) + "A", zeroWidth.repeated(32) + "A"},
        {"short runs stay", (zeroWidth.repeated(20) + "A").repeated(3),
         (zeroWidth.repeated(20) + "A").repeated(3)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(CapClusters(c.text) == c.capped) << c.name << ": " << CapClusters(c.text).size();
}

} // namespace
