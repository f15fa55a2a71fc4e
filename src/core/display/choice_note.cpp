/*
 * Keeps a note's expiry and a count of seconds on one replaceable millisecond clock; both are
 * worked out when asked for, so nothing fires when the note runs out.
 */
#include "display/choice_note.h"

#include <QElapsedTimer>

#include <algorithm>

namespace vistrel {

namespace {

qint64 SteadyMs() {
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.elapsed();
}

} // namespace

CChoiceNote::CChoiceNote() : m_clock(SteadyMs) {}

void CChoiceNote::SetClock(Clock clock) {
    m_clock = clock ? std::move(clock) : Clock(SteadyMs);
}

void CChoiceNote::Show(const QString& text) {
    m_text = text;
    m_until = Now() + kShownMs;
}

bool CChoiceNote::IsShown() const {
    return m_until >= 0 && Now() < m_until;
}

qint64 CChoiceNote::RemainingMs() const {
    return IsShown() ? m_until - Now() : 0;
}

qint64 CChoiceNote::Seconds() const {
    return std::max<qint64>(0, (Now() - m_start) / 1000);
}

// From 1 to 1000: 2300 ms after the start gives 700, and exactly on a second gives the full 1000,
// never 0.
qint64 CChoiceNote::MsToNextSecond() const {
    return 1000 - std::max<qint64>(0, Now() - m_start) % 1000;
}

} // namespace vistrel
