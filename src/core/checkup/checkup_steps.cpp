/*
 * Answers questions about the fixed table of checkup steps and turns enumeration values into the
 * report's names and back. The name functions rest on arrays whose positions are the enumerations'
 * numbers. The step functions find a row, then copy or point at its patterns and answers up to
 * their end marker. IsValidAnswer tests a text against the kind of one answer.
 */
#include "checkup/checkup_steps.h"

#include <QRegularExpression>

#include <utility>

namespace vistrel {

namespace {

// The names of an enumeration's values in their order.
template <typename Enum, size_t N>
std::optional<Enum> FromName(const char* const (&names)[N], const QString& name) {
    // The position found becomes the value: "IPS" at index 1 gives PanelType::Ips. The comparison
    // is exact, case included.
    for (size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i]))
            return Enum(i);
    }
    return std::nullopt;
}

// These three arrays must grow in step with their enumerations: the name functions index them
// without a range check.
const char* const kPanelTypeNames[] = {"do not know", "IPS", "VA", "TN", "OLED", "Mini-LED"};
const char* const kRoomNames[] = {"dark", "lit"};
const char* const kConnectionNames[] = {"DisplayPort", "HDMI", "USB-C", "other"};

} // namespace

QString PanelTypeName(PanelType type) {
    return QLatin1String(kPanelTypeNames[int(type)]);
}

std::optional<PanelType> PanelTypeFromName(const QString& name) {
    return FromName<PanelType>(kPanelTypeNames, name);
}

QString RoomLightName(RoomLight room) {
    return QLatin1String(kRoomNames[int(room)]);
}

std::optional<RoomLight> RoomLightFromName(const QString& name) {
    return FromName<RoomLight>(kRoomNames, name);
}

QString ConnectionName(Connection connection) {
    return QLatin1String(kConnectionNames[int(connection)]);
}

std::optional<Connection> ConnectionFromName(const QString& name) {
    return FromName<Connection>(kConnectionNames, name);
}

QString StepResultName(StepResult result) {
    switch (result) {
    case StepResult::Pass:
        return QStringLiteral("Pass");
    case StepResult::Minor:
        return QStringLiteral("Minor");
    case StepResult::Fail:
        return QStringLiteral("Fail");
    case StepResult::Skip:
        return QStringLiteral("Skip");
    case StepResult::NotApplicable:
        return QStringLiteral("Not applicable");
    case StepResult::None:
        break;
    }
    return QStringLiteral("-");
}

const CCheckupStep* FindCheckupStep(int number) {
    return number >= 1 && number <= kCheckupStepCount ? &kCheckupSteps[number - 1] : nullptr;
}

const CCheckupStep* FindCheckupStepByKey(const QString& key) {
    for (const CCheckupStep& step : kCheckupSteps) {
        if (key == QLatin1String(step.key))
            return &step;
    }
    return nullptr;
}

std::vector<CStepPattern> StepPatterns(const CCheckupStep& step, PanelType type) {
    std::vector<CStepPattern> patterns;
    for (const CStepPattern& pattern : step.patterns) {
        // -1 is also the default of the array's unfilled places, so a list that leaves room ends
        // here too.
        if (pattern.pattern < 0)
            break;
        // kAll is 0 and would match no bit, hence its own test. Ips is 1, giving bit 2, which kLcd
        // (2 + 4 + 8 = 14) holds; MiniLed gives 32, which it does not.
        if (type == PanelType::Unknown || pattern.panels == PanelBits::kAll ||
            (pattern.panels & (1u << int(type))))
            patterns.push_back(pattern);
    }
    return patterns;
}

std::vector<const CStepAnswer*> StepAnswers(const CCheckupStep& step) {
    std::vector<const CStepAnswer*> answers;
    for (const CStepAnswer& answer : step.answers) {
        if (!answer.key)
            break;
        // The pointers lead into `step` itself, so it must outlive them; the rows of kCheckupSteps
        // last as long as the program.
        answers.push_back(&answer);
    }
    return answers;
}

const CStepAnswer* FindStepAnswer(const CCheckupStep& step, const QString& key) {
    for (const CStepAnswer* answer : StepAnswers(step)) {
        if (key == QLatin1String(answer->key))
            return answer;
    }
    return nullptr;
}

QStringList AnswerOptions(const CStepAnswer& answer) {
    return answer.options ? QString::fromLatin1(answer.options).split('|') : QStringList();
}

bool IsValidAnswer(const CStepAnswer& answer, const QString& value) {
    switch (answer.kind) {
    case AnswerKind::Choice:
        return AnswerOptions(answer).contains(value);
    case AnswerKind::Number: {
        // At most six digits fit an int, so toInt cannot overflow; an empty text or a sign is
        // refused here.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
        if (!digits.match(value).hasMatch())
            return false;
        const int number = value.toInt();
        return number >= answer.low && number <= answer.high;
    }
    case AnswerKind::Text:
        break;
    }
    return true;
}

} // namespace vistrel
