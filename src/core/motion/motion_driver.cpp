#include "motion/motion_driver.h"

#include <algorithm>

namespace vistrel {

CMotionDriver::CMotionDriver(QObject* parent) : QObject(parent) {
    connect(&m_ticker, &CFrameTicker::FramePresented, this, &CMotionDriver::OnFramePresented);
    connect(this, &CMotionDriver::TicksPending, this, &CMotionDriver::OnTicksPending, Qt::QueuedConnection);
}

CMotionDriver::~CMotionDriver() {
    Stop();
}

CMotionDriver::EStart CMotionDriver::StartTimer(std::uint32_t milliseconds) {
    m_ticker.Stop(); // one way at a time
    if (m_timer.IsRunning() || !m_timer.SetOwner(this, &CMotionDriver::TimerTick) ||
        !m_timer.SetPeriod(milliseconds))
        return EStart::TimerRefused;
    return m_timer.Start() ? EStart::Started : EStart::TimerNotStarted;
}

CMotionDriver::EStart CMotionDriver::StartFrames(CFrameSource& source) {
    m_timer.Stop(); // one way at a time
    m_clock.Reset();
    if (!source.StartFrames(m_ticker))
        return EStart::NoWindow;
    m_clock.SetDisplayTimed(m_ticker.IsDisplayTimed());
    return EStart::Started;
}

void CMotionDriver::Stop() {
    m_timer.Stop();
    m_ticker.Stop();
}

void CMotionDriver::TimerTick() {
    if (m_tick)
        m_tick();
}

void CMotionDriver::AskToShow() {
    if (!m_showPending.exchange(true))
        emit TicksPending(QPrivateSignal());
}

void CMotionDriver::OnTicksPending() {
    // Cleared before the owner looks, so a tick that changes something meanwhile asks again.
    m_showPending = false;
    emit ShowTicks();
}

void CMotionDriver::OnFramePresented(qint64 nanoseconds) {
    // However many frames passed (a suspended machine), the picture moves no further than the bound.
    const int frames =
        std::min(m_clock.AddPresentation(nanoseconds, m_ticker.Counter()), CFrameClock::kMaxCatchUp);
    if (frames <= 0)
        return;
    const QRect changed = m_frameStep ? m_frameStep(frames) : QRect();
    if (m_present)
        m_present(changed.isEmpty() ? kKeepFramesComing : changed);
}

} // namespace vistrel
