#include "show/marquee_runner.h"

#include "settings/motion_settings.h"
#include "settings/user_content.h"
#include "show/presenter.h"

#include <algorithm>
#include <cmath>

namespace vistrel {

CMarqueeRunner::CMarqueeRunner(CPresenter& presenter, const CSettingsStore* settings, CQuillon& quillon)
    : m_presenter(presenter), m_settings(settings), m_quillon(quillon) {
    m_driver.SetTick([this] { Tick(); });
    m_driver.SetFrameStep([this](int frames) {
        // The nominal rate may not be the display's: once the rate is measured, the step comes from it.
        if (!m_stepMeasured && m_driver.Clock().IsMeasured()) {
            m_step = StepForRate(m_driver.Clock().RefreshRate());
            m_stepMeasured = true;
        }
        for (long long i = 0, n = (long long)frames * m_step; i < n; ++i)
            m_marquee.MarqueeTick(m_clientRight.load());
        return m_marquee.PendingRect();
    });
    m_driver.SetPresent([this](const QRect& device) { emit Changed(device); });
    connect(&m_driver, &CMotionDriver::ShowTicks, this, &CMarqueeRunner::ShowTicks);
}

CMarqueeRunner::~CMarqueeRunner() {
    // No tick may run once the marquee starts to go.
    m_driver.Stop();
}

void CMarqueeRunner::Stop() {
    m_driver.Stop();
    // Started afresh the next time it is shown.
    m_started = false;
}

bool CMarqueeRunner::Draw(QPainter& painter, const QRect& area) {
    if (m_started && m_marquee.Area() != area) {
        m_driver.Stop();
        m_started = false;
    }
    const bool prepare = !m_started;
    if (prepare) {
        m_marquee.PrepareMarquee(painter, area, ReadUserContent(m_settings).marqueeText, m_quillon);
        m_started = true;
        if (CMotionSettings::IsMarqueeSynced(m_settings))
            StartFrames();
        else
            StartTimer();
    }
    m_marquee.DrawMarqueeFrame(painter);
    return prepare;
}

void CMarqueeRunner::StartTimer() {
    QString error;
    switch (m_driver.StartTimer(m_period)) {
    case CMotionDriver::EStart::TimerRefused:
        error = QStringLiteral("Timer Error");
        break;
    case CMotionDriver::EStart::TimerNotStarted:
        error = CMotionDriver::kCannotExecuteTimer;
        break;
    default:
        return;
    }
    // Told once the frame is out: a modal loop inside a frame would draw into the same surface.
    QMetaObject::invokeMethod(
        this, [this, error] { emit Failed(error); }, Qt::QueuedConnection);
}

int CMarqueeRunner::StepForRate(double rate) {
    return std::max(1, int(std::lround(1000.0 / CMarquee::kPeriodMs / std::max(rate, 1.0))));
}

void CMarqueeRunner::StartFrames() {
    // A whole number of pixels per frame, as near the timer's speed as the rate allows: the screen's
    // nominal rate until the display's own is measured, then fixed for the run.
    const double rate = m_presenter.NominalRate();
    m_step = StepForRate(rate >= 1 ? rate : CFrameTicker::kNominalRate);
    m_stepMeasured = false;
    emit TakingFrames();
    if (m_driver.StartFrames(m_presenter) != CMotionDriver::EStart::Started)
        StartTimer(); // no window to follow: the text still moves
}

void CMarqueeRunner::Tick() {
    m_marquee.MarqueeTick(m_clientRight.load());
    // The surface belongs to the UI thread: the change is drawn and shown from there.
    m_driver.AskToShow();
}

void CMarqueeRunner::ShowTicks() {
    const QRect changed = m_marquee.PendingRect();
    if (!changed.isEmpty())
        emit Changed(changed);
}

} // namespace vistrel
