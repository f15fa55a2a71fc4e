#pragma once

#include "checkup/checkup.h"
#include "show/show_session.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

namespace vistrel {

// Takes the user through a checkup on a show session: shows each step's patterns in turn, lays the
// step's prompt over them for a few seconds at the step's start and when asked (never otherwise: the
// pattern is what is judged), and records the results, answers, notes, photos and the time spent. A
// window turns keys into its commands; it knows nothing of windows itself.
class CCheckupRunner : public QObject, public CShowLayer {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    static constexpr int kPromptMilliseconds = 3000;

    // Lays itself over `session`'s frames, and gives the session its inner layer back when it goes.
    CCheckupRunner(CShowSession& session, CCheckup checkup, QObject* parent = nullptr);
    ~CCheckupRunner() override;

    // The local time with its offset unless set; a test gives its own.
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    // A layer drawn under the prompt (the pixel hunt's).
    void SetInnerLayer(const CShowLayer* layer) { m_inner = layer; }
    // Whether the moving patterns may be shown (the photosensitivity notice was answered OK). Without,
    // the motion step shows none and says why.
    void SetMovingAllowed(bool allowed) { m_movingAllowed = allowed; }

    const CCheckup& Checkup() const { return m_checkup; }
    // The step shown, 1 to kCheckupStepCount; 0 before Begin.
    int StepNumber() const { return m_step; }
    // The patterns the step shown shows, for the panel type of the form.
    std::vector<CStepPattern> Patterns() const;
    int PatternIndex() const { return m_patternIndex; }
    bool IsPromptShown() const;
    bool IsFinished() const { return m_finished; }
    // The prompt's lines as the layer draws them.
    QStringList PromptLines() const;

    // Shows step `number` (1 to kCheckupStepCount) from its first pattern.
    void Begin(int number);
    // The step's next pattern, after its last the first again (Enter).
    void NextPattern();
    // Records the step's result and goes on to the next step; after the last, Finished.
    void Judge(StepResult result);
    // Back to the step before (Backspace); its result stays until judged again.
    void GoBack();
    // The prompt again, for a few seconds (H).
    void ShowPrompt();
    // Counts the time of the step shown, as when leaving it: what is saved now is up to date.
    void CountTime();

    // The answer `key` of the step shown; false for a key it has not or a value it does not take.
    bool SetAnswer(const QString& key, const QString& value);
    // The note of the step shown, cut to kMaxNoteLength.
    void SetNote(const QString& note);
    bool AddPhoto(CCheckupPhoto photo, QString* error);
    void SetMarks(std::vector<CDefectMark> marks);
    void SetSignalInput(const CSignalInput& input);
    void SetForm(const CCheckupForm& form);

    void Draw(QPainter& painter, const QImage& surface, double scale,
              const QList<QRect>& panels) const override;

signals:
    // Step `number` begins: a window starts what it needs (the pixel hunt).
    void StepEntered(int number);
    // Step `number` is left: a window hands over what the step gathered (the hunt's marks).
    void StepLeaving(int number);
    // The last step was judged.
    void Finished();
    // The prompt or the record changed.
    void Changed();

private:
    void ShowCurrentPattern();
    void LeaveStep();
    void Touch();
    QDateTime Now() const;
    CStepRecord& Record() { return m_checkup.Step(m_step); }

    CShowSession& m_session;
    QPointer<CShowSession> m_sessionAlive;
    CCheckup m_checkup;
    Clock m_clock;
    const CShowLayer* m_inner = nullptr;
    QTimer m_promptTimer;
    QDateTime m_stepStarted;
    int m_step = 0;
    int m_patternIndex = 0;
    bool m_movingAllowed = true;
    bool m_finished = false;
};

} // namespace vistrel
