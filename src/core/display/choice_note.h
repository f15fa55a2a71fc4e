#pragma once

#include <QString>

#include <functional>

namespace vistrel {

// The note the full-screen window shows for a while after a choice changed, and the seconds a timed
// pattern has been up, both on one clock in milliseconds that tests set.
class CChoiceNote {
public:
    using Clock = std::function<qint64()>;
    static constexpr qint64 kShownMs = 2000;

    CChoiceNote();
    // An empty clock goes back to the steady clock.
    void SetClock(Clock clock);
    qint64 Now() const { return m_clock(); }

    void Show(const QString& text);
    void Hide() { m_until = -1; }
    bool IsShown() const;
    const QString& Text() const { return m_text; }
    // Milliseconds until the note goes; 0 when it is gone.
    qint64 RemainingMs() const;

    // Starts counting the seconds from now.
    void StartSeconds() { m_start = Now(); }
    // Whole seconds since StartSeconds.
    qint64 Seconds() const;
    // Milliseconds until the next whole second.
    qint64 MsToNextSecond() const;

private:
    Clock m_clock;
    QString m_text;
    qint64 m_until = -1;
    qint64 m_start = 0;
};

} // namespace vistrel
