#include "display/marquee_runner.h"

#include "dialogs/user_prompt.h"
#include "settings/motion_settings.h"
#include "settings/user_content.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vistrel {

CMarqueeRunner::CMarqueeRunner(QWidget* window, const CSettingsStore* settings, CQuillon& quillon)
    : m_window(window), m_settings(settings), m_quillon(quillon) {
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
    m_driver.SetPresent([this](const QRect& device) {
        emit Changed(device);
        QCoreApplication::sendPostedEvents(m_window, QEvent::UpdateRequest);
    });
    connect(&m_driver, &CMotionDriver::ShowTicks, this, &CMarqueeRunner::ShowTicks);
}

CMarqueeRunner::~CMarqueeRunner() {
    // No tick may run once the marquee starts to go.
    m_driver.Stop();
}

void CMarqueeRunner::Paint(QPainter& painter, const QRect& area) {
    if (m_started && m_marquee.Area() != area) {
        m_driver.Stop();
        m_started = false;
    }
    if (!m_started) {
        m_marquee.PrepareMarquee(painter, area, ReadUserContent(m_settings).marqueeText, m_quillon);
        m_started = true;
        if (CMotionSettings::IsMarqueeSynced(m_settings))
            StartFrames();
        else
            StartTimer();
        // The whole screen turned black: show all of it, whatever part this paint was asked for.
        m_window->update();
    }
    m_marquee.DrawMarqueeFrame(painter);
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
    // Shown once the paint is over: a modal loop inside a paint would paint into the same surface.
    QMetaObject::invokeMethod(
        m_window, [window = m_window, error] { CUserPrompt::ShowMessage(window, error); },
        Qt::QueuedConnection);
}

int CMarqueeRunner::StepForRate(double rate) {
    return std::max(1, int(std::lround(1000.0 / CMarquee::kPeriodMs / std::max(rate, 1.0))));
}

void CMarqueeRunner::StartFrames() {
    // A whole number of pixels per frame, as near the timer's speed as the rate allows: the screen's
    // nominal rate until the display's own is measured, then fixed for the run.
    const QScreen* screen = m_window->screen();
    m_step = StepForRate(screen && screen->refreshRate() >= 1 ? screen->refreshRate() : 60.0);
    m_stepMeasured = false;
    emit TakingFrames();
    if (m_driver.StartFrames(m_window->windowHandle()) != CMotionDriver::EStart::Started)
        StartTimer(); // no window to follow: the text still moves
}

void CMarqueeRunner::Tick() {
    m_marquee.MarqueeTick(m_clientRight.load());
    // Widgets belong to the UI thread: the change is shown from there.
    m_driver.AskToShow();
}

void CMarqueeRunner::ShowTicks() {
    const QRect changed = m_marquee.PendingRect();
    if (!changed.isEmpty())
        emit Changed(changed);
}

} // namespace vistrel
