#pragma once

#include "settings/user_content.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace vistrel {

// The arrow keys that change a choice: Up raises a choice of the up-down pair, Right one of the
// left-right pair (a choice with a key sign of -1 runs the other way, as a position measured downward).
enum class ChoiceKeys { UpDown, LeftRight };

// One value of a listed choice: what CUserContent stores and what --set and the panels call it.
struct CChoiceOption {
    int stored;
    const char* text;
};

// An adjustable choice of a family: the window's keys step it, `--set NAME=VALUE` names it, the help
// panel lists it and the info panel shows its value. Its value lives in CUserContent's `field`. A listed
// choice takes its options in key order; a range takes the multiples of `step` from `low` to `high`.
struct CChoice {
    const char* name;
    ChoiceKeys keys;
    int CUserContent::*field;
    const CChoiceOption* options; // null for a range
    int optionCount;
    int low;
    int high;
    int step;
    int bigStep; // with Shift
    int defaultValue;
    const char* unit; // after a numeric value: "%", "min", "px/frame"; null for none
    const char* help;
    int keySign;
    // The value in force where the stored one stands for a default worked out elsewhere; null when the
    // stored value is the value.
    int (*effective)(const CUserContent&);
};

template <int N>
constexpr CChoice ListChoice(const char* name, ChoiceKeys keys, int CUserContent::*field,
                             const CChoiceOption (&options)[N], int defaultValue, const char* unit,
                             const char* help) {
    return {name, keys, field, options, N, 0, 0, 0, 0, defaultValue, unit, help, 1, nullptr};
}

constexpr CChoice RangeChoice(const char* name, ChoiceKeys keys, int CUserContent::*field, int low, int high,
                              int step, int bigStep, int defaultValue, const char* unit, const char* help,
                              int keySign = 1, int (*effective)(const CUserContent&) = nullptr) {
    return {name, keys,    field,        nullptr, 0,    low,     high,
            step, bigStep, defaultValue, unit,    help, keySign, effective};
}

// The choices of a family (at most two), with what the window needs to show them changing: where a note
// of a changed value must not be drawn (the part a meter measures; null: no note), and for a family that
// counts seconds, the part of the client that changes from one second to the next (null: none).
struct CFamilyChoices {
    const CChoice* items = nullptr;
    int count = 0;
    QRect (*measured)(QSize, const CUserContent&) = nullptr;
    QRect (*secondChange)(QSize, const CUserContent& from, const CUserContent& to) = nullptr;

    constexpr const CChoice* begin() const { return items; }
    constexpr const CChoice* end() const { return items + count; }
};

template <int N>
constexpr CFamilyChoices
Choices(const CChoice (&items)[N], QRect (*measured)(QSize, const CUserContent&) = nullptr,
        QRect (*secondChange)(QSize, const CUserContent&, const CUserContent&) = nullptr) {
    static_assert(N >= 1 && N <= 2, "a family has one or two choices");
    return {items, N, measured, secondChange};
}

// The choices of pattern `pattern`; none outside the table.
const CFamilyChoices& ChoicesOf(int pattern);
// The choice of `pattern` named `name`, or of `pattern` that `keys` change; null when it has none.
const CChoice* FindChoice(int pattern, const QString& name);
const CChoice* FindChoice(int pattern, ChoiceKeys keys);

// The value in force and how the panels show it ("25 %", "cadence", "16 px/frame").
int ChoiceValue(const CChoice& choice, const CUserContent& content);
QString ChoiceValueText(const CChoice& choice, const CUserContent& content);
// The values `choice` takes, as --set and the help name them: "1, 2, 5 or 10", "4 to 128 in steps of 4".
QString ChoiceValuesText(const CChoice& choice);
// "Up, Down" or "Left, Right".
QString ChoiceKeysText(const CChoice& choice);
// Moves `choice` one step (Shift: a large step) in the direction of `delta` (+1 Up or Right, -1 Down or
// Left), kept within its values; false when it stood at the end already.
bool StepChoice(const CChoice& choice, CUserContent& content, int delta, bool large = false);
// Sets `choice` from its --set text; false (and `content` untouched) for a value it does not take.
bool SetChoice(const CChoice& choice, CUserContent& content, const QString& text);
// Copies every family's choice values from `from` to `to`; whether `a` and `b` hold the same ones.
void CopyChoiceValues(const CUserContent& from, CUserContent& to);
bool SameChoiceValues(const CUserContent& a, const CUserContent& b);
// "name: value" of each choice of `pattern`, for the info panel.
QStringList ChoiceValueLines(int pattern, const CUserContent& content);
// "keys  -  name: help (values)" of each choice of `pattern`, for the help panel.
QStringList ChoiceHelpLines(int pattern);

} // namespace vistrel
