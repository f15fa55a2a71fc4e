/*
 * Walks a checkup through its steps on a show session and writes what happens into the checkup it
 * holds. Begin enters a step and shows its first pattern with the prompt; Judge and GoBack close
 * the step through LeaveStep, which adds up time and measurements, before Begin opens another. The
 * current step number and pattern index are the shared state: the pattern list, the prompt text
 * and the record being written all follow from them. The setters change the checkup, mostly ending
 * in Touch, which stamps the date and emits Changed.
 */
#include "checkup/checkup_runner.h"

#include "display/display_overlay.h"
#include "timing/frame_clock.h"

#include <QPainter>

#include <algorithm>

namespace vistrel {

namespace {

// What a step without patterns, and the end, show: the full-screen black.
constexpr int kBlackPattern = 23;

// A prompt line holds about this many characters: the panel stays narrower than a small screen.
constexpr int kPromptColumns = 72;

// `text` in lines of at most kPromptColumns characters, broken between words.
QStringList WrapWords(const QString& text) {
    // Fills each line greedily. A word longer than the limit is not cut but gets a line to itself,
    // and text without words gives no lines.
    QStringList lines;
    QString line;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        // The 1 is the joining space: a 69-character line still takes a two-letter word (72), a
        // 70-character one does not (73).
        if (!line.isEmpty() && line.size() + 1 + word.size() > kPromptColumns) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

} // namespace

CCheckupRunner::CCheckupRunner(CShowSession& session, CCheckup checkup, QObject* parent)
    : QObject(parent), m_session(session), m_sessionAlive(&session), m_checkup(std::move(checkup)),
      m_clock(CheckupNow) {
    // The running timer is itself the "prompt is shown" state. Being single-shot, it is already
    // inactive when timeout arrives, so whoever handles Changed finds IsPromptShown false, unless
    // the step has no patterns.
    m_promptTimer.setSingleShot(true);
    m_promptTimer.setInterval(kPromptMilliseconds);
    connect(&m_promptTimer, &QTimer::timeout, this, &CCheckupRunner::Changed);
    m_session.SetLayer(this);
}

// m_session is a plain reference and cannot tell whether its object still exists; the QPointer to
// the same session turns null when that is destroyed, so it is tested first.
CCheckupRunner::~CCheckupRunner() {
    // The hunt's layer stays with the session, which may have gone first with its window.
    if (m_sessionAlive)
        m_session.SetLayer(m_inner);
}

QDateTime CCheckupRunner::Now() const {
    return m_clock();
}

// Worked out afresh on each call from the step, the form's panel type and the motion permission,
// so the list can change length while a step is shown.
std::vector<CStepPattern> CCheckupRunner::Patterns() const {
    const CCheckupStep* step = FindCheckupStep(m_step);
    if (!step || (step->tool == StepTool::Motion && !m_movingAllowed))
        return {};
    return StepPatterns(*step, m_checkup.form.panelType);
}

bool CCheckupRunner::IsPromptShown() const {
    // A step without patterns has nothing the prompt could hide.
    return m_step > 0 && !m_finished && (m_promptTimer.isActive() || Patterns().empty());
}

// Does not close the step before: Judge and GoBack call LeaveStep first, or its time would go
// uncounted. StepEntered goes out once the new number is set but before the pattern is, so a slot
// can prepare its layer in time.
void CCheckupRunner::Begin(int number) {
    if (!FindCheckupStep(number))
        return;
    m_finished = false;
    m_step = number;
    m_patternIndex = 0;
    m_stepStarted = Now();
    emit StepEntered(number);
    ShowCurrentPattern();
    ShowPrompt();
}

void CCheckupRunner::ShowCurrentPattern() {
    const std::vector<CStepPattern> patterns = Patterns();
    if (patterns.empty()) {
        // Nothing to judge but the prompt's own text, on black.
        m_session.SetPattern(kBlackPattern);
        return;
    }
    // The modulo keeps the index valid if the list has shrunk since it was set: index 4 with three
    // patterns left shows entry 1.
    const CStepPattern& shown = patterns[size_t(m_patternIndex) % patterns.size()];
    // Each pattern is noted once, in the order first shown, however often the user cycles or
    // returns to the step.
    std::vector<int>& record = Record().patternsShown;
    if (std::find(record.begin(), record.end(), shown.pattern) == record.end())
        record.push_back(shown.pattern);
    m_session.SetPattern(shown.pattern, QString::fromLatin1(shown.settings));
}

void CCheckupRunner::NextPattern() {
    const std::vector<CStepPattern> patterns = Patterns();
    if (m_step == 0 || m_finished || patterns.size() < 2)
        return;
    m_patternIndex = (m_patternIndex + 1) % int(patterns.size());
    ShowCurrentPattern();
    // A new pattern is judged on its own: the prompt gives way at once.
    if (m_promptTimer.isActive()) {
        // Stopping the timer emits no timeout, so Changed has to be sent by hand here.
        m_promptTimer.stop();
        emit Changed();
    }
}

void CCheckupRunner::CountTime() {
    if (m_step == 0 || m_finished)
        return;
    const QDateTime now = Now();
    // Adds to what earlier visits left. A clock set back during the step would give a negative
    // span, which counts as 0.
    Record().secondsSpent += std::max<qint64>(0, m_stepStarted.secsTo(now));
    // Restarting the span lets this be called repeatedly without counting twice: a save after 90
    // seconds and leaving 30 seconds later give 120, not 210.
    m_stepStarted = now;
    Touch();
}

// Must run while m_step still names the step being left: slots of StepLeaving, the frame clock's
// figures and the time all belong to it.
void CCheckupRunner::LeaveStep() {
    emit StepLeaving(m_step);
    const CCheckupStep* step = FindCheckupStep(m_step);
    if (step && step->tool == StepTool::Motion) {
        // The step's own frames, measured while its patterns moved; none when nothing moved or a timer,
        // not the display, paced them.
        if (const CFrameClock* clock = m_session.MeasuredClock();
            clock && clock->IsMeasured() && clock->IsDisplayTimed()) {
            m_checkup.motion.measuredRate = clock->RefreshRate();
            // The cap keeps the 64-bit count within an int.
            m_checkup.motion.droppedFrames = int(std::min<qint64>(clock->DroppedFrames(), 1 << 30));
            // Also fed to the signal checks, so PromptLines reports on the measured rate from then
            // on.
            m_checkup.signal.measuredRate = clock->RefreshRate();
        }
    }
    CountTime();
    m_promptTimer.stop();
}

void CCheckupRunner::Judge(StepResult result) {
    if (m_step == 0 || m_finished || result == StepResult::None)
        return;
    // Stored before LeaveStep, whose CountTime emits Changed, so listeners already see the new
    // result.
    Record().result = result;
    LeaveStep();
    if (m_step == kCheckupStepCount) {
        // Set only after LeaveStep, because CountTime does nothing once the checkup is finished.
        m_finished = true;
        // Nothing of the checkup moves on once it is over.
        m_session.SetPattern(kBlackPattern);
        emit Changed();
        emit Finished();
        return;
    }
    Begin(m_step + 1);
}

void CCheckupRunner::GoBack() {
    if (m_step <= 1 || m_finished)
        return;
    LeaveStep();
    Begin(m_step - 1);
}

void CCheckupRunner::ShowPrompt() {
    if (m_step == 0 || m_finished)
        return;
    // Starting a running timer restarts it, so asking again gives the full time anew.
    m_promptTimer.start();
    emit Changed();
}

bool CCheckupRunner::SetAnswer(const QString& key, const QString& value) {
    const CCheckupStep* step = FindCheckupStep(m_step);
    const CStepAnswer* answer = step ? FindStepAnswer(*step, key) : nullptr;
    if (!answer || !IsValidAnswer(*answer, value))
        return false;
    // The whole value is validated first and cut to length only for storing.
    Record().answers[key] = value.left(kMaxFieldLength);
    Touch();
    return true;
}

// Still works after the last step is judged, since m_step stays on that step.
void CCheckupRunner::SetNote(const QString& note) {
    if (m_step == 0)
        return;
    Record().note = note.left(kMaxNoteLength);
    Touch();
}

bool CCheckupRunner::AddPhoto(CCheckupPhoto photo, QString* error) {
    if (m_step == 0)
        return false;
    if (!AddCheckupPhoto(&m_checkup, m_step, std::move(photo), error))
        return false;
    Touch();
    return true;
}

void CCheckupRunner::SetMarks(std::vector<CDefectMark> marks) {
    m_checkup.marks = std::move(marks);
    Touch();
}

void CCheckupRunner::SetSignalInput(const CSignalInput& input) {
    // Replaces the whole input, including a measured rate LeaveStep put there, and leaves the date
    // alone.
    m_checkup.signal = input;
}

void CCheckupRunner::SetForm(const CCheckupForm& form) {
    m_checkup.form = form;
    Touch();
}

void CCheckupRunner::Touch() {
    m_checkup.date = Now();
    emit Changed();
}

QStringList CCheckupRunner::PromptLines() const {
    const CCheckupStep* step = FindCheckupStep(m_step);
    if (!step)
        return {};
    const std::vector<CStepPattern> patterns = Patterns();
    QString title = QStringLiteral("Step %1 of %2: %3").arg(m_step).arg(kCheckupStepCount).arg(step->title);
    if (patterns.size() > 1)
        title += QStringLiteral("   (pattern %1 of %2, Enter for the next)")
                     .arg(m_patternIndex % int(patterns.size()) + 1)
                     .arg(patterns.size());
    QStringList lines{title, QString()};
    lines << WrapWords(QString::fromUtf8(step->prompt));
    if (step->tool == StepTool::Motion && !m_movingAllowed)
        lines << QString()
              << WrapWords(QStringLiteral("The moving patterns are not shown: the "
                                          "photosensitivity notice was not answered with OK."));
    if (step->tool == StepTool::SignalFacts) {
        lines << QString();
        for (const CSignalCheck& check : SignalChecks(m_checkup.screen, m_checkup.signal)) {
            lines << QStringLiteral("%1: %2").arg(check.label, check.found);
            if (!check.warning.isEmpty())
                lines << WrapWords(QStringLiteral("  Warning: ") + check.warning);
        }
    }
    const CStepRecord& record = m_checkup.Step(m_step);
    const std::vector<const CStepAnswer*> answers = StepAnswers(*step);
    if (!answers.empty())
        lines << QString();
    for (const CStepAnswer* answer : answers) {
        const auto given = record.answers.find(QString::fromLatin1(answer->key));
        // Both texts go into one arg call, so a "%1" or "%2" inside an answer is not taken for a
        // placeholder.
        lines << QStringLiteral("%1: %2").arg(
            QString::fromUtf8(answer->label),
            given == record.answers.end() ? QStringLiteral("not answered (A)") : given->second);
    }
    if (record.result != StepResult::None)
        lines << QString() << QStringLiteral("Judged so far: %1").arg(StepResultName(record.result));
    lines << QString()
          << QStringLiteral("1 Pass   2 Minor   3 Fail   4 Skip   5 Not applicable   H this text")
          << QStringLiteral("A answers   N note   F photo   Backspace back   Esc leave (kept)");
    return lines;
}

void CCheckupRunner::Draw(QPainter& painter, const QImage& surface, double scale,
                          const QList<QRect>& panels) const {
    // The inner layer is drawn first, so the prompt lies on top of it.
    if (m_inner)
        m_inner->Draw(painter, surface, scale, panels);
    if (IsPromptShown())
        CDisplayOverlay::DrawHelp(painter, surface.rect(), PromptLines(), scale);
}

} // namespace vistrel
