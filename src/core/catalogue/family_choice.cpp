/*
 * Finds, reads, changes and describes the adjustable values of pattern families. A CChoice only
 * describes a value; the value itself sits in the CUserContent the caller passes and is reached
 * through the member pointer `field`. Most work splits on `options`: set for a list of named
 * values, null for a range with bounds and a step. Display and stepping start from ChoiceValue,
 * the value in force, while writing, copying and comparing use the stored field.
 */
#include "catalogue/family_choice.h"

#include "catalogue/pattern_table.h"
#include "drawing/text_helpers.h"

#include <algorithm>

namespace vistrel {

namespace {

// The index of `stored` among a listed choice's options; -1 when it is none of them.
int OptionIndex(const CChoice& choice, int stored) {
    for (int i = 0; i < choice.optionCount; ++i) {
        if (choice.options[i].stored == stored)
            return i;
    }
    return -1;
}

// Looks at the first character only, which is enough to tell a numeric option such as "25", shown
// with its unit, from a word such as "cadence".
bool IsDigits(const char* text) {
    return text && *text >= '0' && *text <= '9';
}

QString WithUnit(const QString& value, const char* unit) {
    return unit ? value + ' ' + QString::fromUtf8(unit) : value;
}

} // namespace

const CFamilyChoices& ChoicesOf(int pattern) {
    // Static, because a reference to it is returned; its count of 0 lets callers loop over it
    // without a check.
    static constexpr CFamilyChoices kNone{};
    const CPatternRow* row = FindPatternRow(pattern);
    return row ? row->family->choices : kNone;
}

const CChoice* FindChoice(int pattern, const QString& name) {
    for (const CChoice& choice : ChoicesOf(pattern)) {
        if (name == QLatin1String(choice.name))
            return &choice;
    }
    return nullptr;
}

const CChoice* FindChoice(int pattern, ChoiceKeys keys) {
    for (const CChoice& choice : ChoicesOf(pattern)) {
        if (choice.keys == keys)
            return &choice;
    }
    return nullptr;
}

int ChoiceValue(const CChoice& choice, const CUserContent& content) {
    return choice.effective ? choice.effective(content) : content.*choice.field;
}

QString ChoiceValueText(const CChoice& choice, const CUserContent& content) {
    const int value = ChoiceValue(choice, content);
    if (choice.options) {
        // A stored value that is not among the options is shown as a bare number, without the
        // unit.
        const int index = OptionIndex(choice, value);
        if (index < 0)
            return QString::number(value);
        const char* text = choice.options[index].text;
        return IsDigits(text) ? WithUnit(QString::fromUtf8(text), choice.unit) : QString::fromUtf8(text);
    }
    return WithUnit(QString::number(value), choice.unit);
}

QString ChoiceValuesText(const CChoice& choice) {
    if (!choice.options)
        return QString("%1 to %2 in steps of %3").arg(choice.low).arg(choice.high).arg(choice.step);
    QStringList texts;
    for (int i = 0; i < choice.optionCount; ++i)
        texts << QString::fromUtf8(choice.options[i].text);
    // Taken off before joining, so that "1, 2, 5" and "10" become "1, 2, 5 or 10". The list needs
    // at least one option.
    const QString last = texts.takeLast();
    return texts.isEmpty() ? last : texts.join(", ") + " or " + last;
}

QString ChoiceKeysText(const CChoice& choice) {
    return choice.keys == ChoiceKeys::UpDown ? QStringLiteral("Up, Down") : QStringLiteral("Left, Right");
}

bool StepChoice(const CChoice& choice, CUserContent& content, int delta, bool large) {
    // Only the sign of `delta` counts, not its size; a key sign of -1 turns the direction round.
    const int direction = (delta > 0 ? 1 : -1) * choice.keySign;
    const int old = content.*choice.field;
    if (choice.options) {
        int index = OptionIndex(choice, ChoiceValue(choice, content));
        // From an unlisted value the step starts at the default option, or at the first one if the
        // default is not listed either.
        if (index < 0)
            index = std::max(0, OptionIndex(choice, choice.defaultValue));
        const int moved = std::clamp(index + direction, 0, choice.optionCount - 1);
        content.*choice.field = choice.options[moved].stored;
    } else {
        // A choice without a large step uses the normal one.
        const int step = large && choice.bigStep > 0 ? choice.bigStep : choice.step;
        const int value = ChoiceValue(choice, content);
        // Clamped to the bounds, not refused: with 4 to 128 and a step of 16, 120 goes up to 128.
        content.*choice.field = std::clamp(value + direction * step, choice.low, choice.high);
    }
    // Compares the stored values, not the values in force.
    return content.*choice.field != old;
}

bool SetChoice(const CChoice& choice, CUserContent& content, const QString& text) {
    if (choice.options) {
        for (int i = 0; i < choice.optionCount; ++i) {
            // The text has to match an option exactly, without the unit the panels add.
            if (text == QString::fromUtf8(choice.options[i].text)) {
                content.*choice.field = choice.options[i].stored;
                return true;
            }
        }
        return false;
    }
    int value = 0;
    // Steps count from `low`, not from zero: with low 4 and step 4, 12 passes (8 % 4 = 0) and 10
    // is refused (6 % 4 = 2). `step` must not be 0 for a range.
    if (!ParseWholeNumber(text, choice.high, &value) || value < choice.low ||
        (value - choice.low) % choice.step)
        return false;
    content.*choice.field = value;
    return true;
}

// Goes through the patterns, so a family shared by several rows is copied more than once, with the
// same result. Fields that belong to no choice stay as they are in `to`.
void CopyChoiceValues(const CUserContent& from, CUserContent& to) {
    for (const CPatternRow& row : kPatternTable) {
        for (const CChoice& choice : row.family->choices)
            to.*choice.field = from.*choice.field;
    }
}

bool SameChoiceValues(const CUserContent& a, const CUserContent& b) {
    for (const CPatternRow& row : kPatternTable) {
        for (const CChoice& choice : row.family->choices) {
            if (a.*choice.field != b.*choice.field)
                return false;
        }
    }
    return true;
}

QStringList ChoiceValueLines(int pattern, const CUserContent& content) {
    QStringList lines;
    for (const CChoice& choice : ChoicesOf(pattern))
        lines << QString("%1: %2").arg(QString::fromUtf8(choice.name), ChoiceValueText(choice, content));
    return lines;
}

QStringList ChoiceHelpLines(int pattern) {
    QStringList lines;
    for (const CChoice& choice : ChoicesOf(pattern))
        lines << QString("%1  -  %2: %3 (%4)")
                     .arg(ChoiceKeysText(choice), QString::fromUtf8(choice.name),
                          QString::fromUtf8(choice.help), ChoiceValuesText(choice));
    return lines;
}

} // namespace vistrel
