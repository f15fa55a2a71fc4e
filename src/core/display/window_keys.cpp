/*
 * Builds help from the key table and the patterns' choice lists, as one indented text for the
 * command line and as separate lines for the panel.
 */
#include "display/window_keys.h"

#include "catalogue/family_choice.h"
#include "catalogue/pattern_table.h"

namespace vistrel {

QString WindowKeysHelpText() {
    QString text;
    // The width -19 pads keys on the right, so the actions line up while no key text exceeds 19
    // characters.
    for (const CWindowKey& key : kWindowKeys)
        text += QString("  %1%2\n").arg(QString::fromUtf8(key.keys), -19).arg(QString::fromUtf8(key.action));
    return text;
}

QString ChoicesHelpText() {
    QString text;
    for (int p = 0; p <= kLastPattern; ++p) {
        const CFamilyChoices& choices = ChoicesOf(p);
        // A list shared with the previous pattern was already printed by the run that began
        // earlier.
        if (!choices.count || (p > 0 && ChoicesOf(p - 1).items == choices.items))
            continue;
        // Extends the run over neighbours with the same items: if 3, 4 and 5 share them, the
        // heading is "3-5" with the title of 3.
        int last = p;
        while (last < kLastPattern && ChoicesOf(last + 1).items == choices.items)
            ++last;
        const CPatternRow* row = FindPatternRow(p);
        text += QString("  %1 %2\n")
                    .arg(last > p ? QString("%1-%2").arg(p).arg(last) : QString::number(p),
                         QString::fromUtf8(row->title));
        for (const CChoice& choice : choices)
            text += QString("      %1=%2 (%3): %4\n")
                        .arg(QString::fromUtf8(choice.name), ChoiceValuesText(choice), ChoiceKeysText(choice),
                             QString::fromUtf8(choice.help));
    }
    return text;
}

QStringList WindowHelpLines(int pattern) {
    QStringList lines{QStringLiteral("Keys")};
    for (const CWindowKey& key : kWindowKeys)
        lines << QString("%1  -  %2").arg(QString::fromUtf8(key.keys), QString::fromUtf8(key.action));
    const QStringList choices = ChoiceHelpLines(pattern);
    if (!choices.isEmpty())
        lines << QString() << QStringLiteral("Choices of this pattern") << choices;
    return lines;
}

} // namespace vistrel
