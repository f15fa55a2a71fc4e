#include "catalogue/family_choice.h"
#include "catalogue/pattern_table.h"
#include "display/window_keys.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace vistrel {
namespace {

QString ReadDocument(const char* path) {
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The first pattern of each family that has choices.
std::vector<int> FamiliesWithChoices() {
    std::vector<int> firsts;
    for (int p = 0; p < kPatternCount; ++p) {
        if (ChoicesOf(p).count && (p == 0 || ChoicesOf(p - 1).items != ChoicesOf(p).items))
            firsts.push_back(p);
    }
    return firsts;
}

// The help panel lists every key of the table in its order, then the pattern's choices, if any.
TEST(WindowKeysTest, HelpPanelListsTheKeysThenThePatternsChoices) {
    const QStringList plain = WindowHelpLines(-1);
    ASSERT_EQ(plain.size(), kWindowKeyCount + 1);
    EXPECT_EQ(plain.first(), "Keys");
    for (int i = 0; i < kWindowKeyCount; ++i)
        EXPECT_TRUE(plain.at(i + 1).startsWith(QString(kWindowKeys[i].keys) + "  -  ")) << i;
    for (int p : FamiliesWithChoices()) {
        const QStringList lines = WindowHelpLines(p);
        EXPECT_EQ(lines.mid(0, plain.size()), plain) << p;
        EXPECT_EQ(lines.mid(plain.size() + 2), ChoiceHelpLines(p)) << p;
    }
}

// The README's key list is --help's, word for word, and its table of choices names each choice with
// the keys that change it.
TEST(WindowKeysTest, ReadmeListsTheKeysAndChoicesOfTheTable) {
    const QString readme = ReadDocument(VISTREL_README);
    ASSERT_FALSE(readme.isEmpty()) << VISTREL_README;
    static const QRegularExpression block("Keys of the full-screen window[^\\n]*\\n\\n```\\n(.*?)```",
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch keys = block.match(readme);
    ASSERT_TRUE(keys.hasMatch());
    EXPECT_EQ(keys.captured(1).toStdString(), WindowKeysHelpText().toStdString());
    for (int p : FamiliesWithChoices()) {
        // A family's row starts with the title of its first pattern up to its first digit or bracket.
        const QString title =
            QString::fromUtf8(FindPatternRow(p)->title).section(QRegularExpression("[ ]*[0-9(]"), 0, 0);
        const QRegularExpression row("^\\| " + QRegularExpression::escape(title) + "[^|]*\\|([^\\n]*)$",
                                     QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = row.match(readme);
        ASSERT_TRUE(m.hasMatch()) << title.toStdString();
        for (const CChoice& choice : ChoicesOf(p)) {
            EXPECT_TRUE(m.captured(1).contains(QString("`%1`").arg(choice.name))) << choice.name;
            EXPECT_TRUE(m.captured(1).contains(ChoiceKeysText(choice))) << choice.name;
        }
    }
}

// The man page's KEYS section names the table's keys, in its order, one paragraph each.
TEST(WindowKeysTest, ManPageListsTheKeysOfTheTable) {
    const QString man = ReadDocument(VISTREL_MAN_PAGE);
    ASSERT_FALSE(man.isEmpty()) << VISTREL_MAN_PAGE;
    const int start = man.indexOf("\n.SH KEYS\n");
    ASSERT_GE(start, 0);
    const int end = man.indexOf("\n.SH ", start + 1);
    const QStringList lines = man.mid(start, end - start).split('\n');
    QStringList named;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (lines.at(i) != ".TP")
            continue;
        // ".B Arrow keys" reads "Arrow keys"; ".BR Enter \", left click\"" joins its words: "Enter, left
        // click".
        const QString heading = lines.at(i + 1);
        static const QRegularExpression word("\"([^\"]*)\"|(\\S+)");
        const bool joined = heading.startsWith(".BR ");
        QStringList words;
        for (auto it = word.globalMatch(heading.section(' ', 1)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            words << (m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2));
        }
        named << words.join(joined ? "" : " ");
    }
    QStringList table;
    for (const CWindowKey& key : kWindowKeys)
        table << key.keys;
    EXPECT_EQ(named.join(" | ").toStdString(), table.join(" | ").toStdString());
}

} // namespace
} // namespace vistrel
