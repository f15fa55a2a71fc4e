#include "timing/frame_ticker.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vistrel {

namespace {

std::int64_t SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Whole milliseconds, rounded up, that a timer waits for `nanoseconds`; never negative.
int WaitMilliseconds(double nanoseconds) {
    return int(std::clamp(std::ceil(nanoseconds / 1e6), 0.0, 1e6));
}

} // namespace

CFrameTicker::CFrameTicker(QObject* parent) : QObject(parent), m_clock(SteadyNow) {
    for (QTimer* timer : {&m_timer, &m_retry, &m_watchdog}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_timer, &QTimer::timeout, this, &CFrameTicker::OnTimerTick);
    m_retry.setInterval(1);
    connect(&m_retry, &QTimer::timeout, this, &CFrameTicker::RequestNext);
    connect(&m_watchdog, &QTimer::timeout, this, &CFrameTicker::OnStall);
}

CFrameTicker::~CFrameTicker() {
    Stop();
}

bool CFrameTicker::IsDisplayTimedPlatform(const QString& platformName) {
    // Wayland's frame callbacks and macOS's display link pace window updates by the display; X11, Windows
    // and the headless platforms use a plain timer for them.
    return platformName.startsWith(QLatin1String("wayland")) || platformName == QLatin1String("cocoa");
}

bool CFrameTicker::Start(QWindow* window) {
    Stop();
    if (!window)
        return false;
    m_window = window;
    m_displayTimed = IsDisplayTimedPlatform(QGuiApplication::platformName());
    const ESource source = m_preferred != ESource::Automatic ? m_preferred
                           : m_displayTimed                  ? ESource::WindowUpdates
                                                             : ESource::Timer;
    if (source == ESource::WindowUpdates) {
        window->installEventFilter(this);
        m_request = [window = m_window] {
            if (window)
                window->requestUpdate();
        };
    }
    const QScreen* screen = window->screen();
    Begin(source, screen ? screen->refreshRate() : 0.0);
    return true;
}

void CFrameTicker::StartSource(Request request, bool displayTimed, double rate) {
    Stop();
    m_request = std::move(request);
    m_displayTimed = displayTimed;
    Begin(ESource::WindowUpdates, rate);
}

void CFrameTicker::Begin(ESource source, double rate) {
    m_source = source;
    m_period = 1e9 / (rate >= 1 ? rate : kNominalRate);
    m_stalls = 0;
    m_running = true;
    if (m_source == ESource::Timer) {
        m_origin = m_clock();
        m_slot = 0;
        ScheduleTimerTick();
    } else {
        RequestNext();
    }
}

void CFrameTicker::Stop() {
    m_running = false;
    m_requested = false;
    m_counter = -1;
    m_announced = false;
    m_stalled = false;
    m_timer.stop();
    m_retry.stop();
    m_watchdog.stop();
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
    m_request = nullptr;
    m_displayFrame = nullptr;
}

bool CFrameTicker::eventFilter(QObject* watched, QEvent* event) {
    // Only the update we asked for is taken: the window would otherwise repaint all of itself for it.
    if (event->type() == QEvent::UpdateRequest && watched == m_window && m_requested) {
        FrameArrived();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CFrameTicker::FrameArrived() {
    std::int64_t time = m_clock();
    std::int64_t counter = -1;
    if (m_displayFrame && !m_displayFrame(time, &time, &counter))
        counter = -1;
    FrameArrived(time, counter);
}

void CFrameTicker::SetNominalRate(double rate) {
    if (rate >= 1)
        m_period = 1e9 / rate;
}

void CFrameTicker::FrameArrived(std::int64_t now, std::int64_t counter) {
    if (!m_running || !m_requested)
        return;
    m_requested = false;
    m_stalled = false;
    // A frame in which the window presented nothing brings no frame callback, and the next update
    // comes at once: that is no frame of the display. Asked again a moment later, it never spins. A
    // display that names its rate shows no two frames closer than half its period (a variable rate
    // display, at most twice as fast): such updates would teach the clock a period a fraction of the
    // display's, which fits every later frame as well and never unlearns.
    const std::int64_t soonest =
        m_displayTimed ? std::max(kMinInterval, std::int64_t(m_period * kMinPeriodShare)) : kMinInterval;
    if (m_announced && now - m_lastAnnounced < soonest)
        m_retry.start();
    else
        Announce(now, counter);
}

void CFrameTicker::OnStall() {
    if (!m_running || m_source == ESource::Timer)
        return;
    if (!m_stalled)
        ++m_stalls;
    m_stalled = true;
    // The frame owed may never come: the motion goes on by the timer, and the source is asked afresh.
    Announce(m_clock());
}

void CFrameTicker::Announce(std::int64_t now, std::int64_t counter) {
    if (!m_running)
        return;
    m_announced = true;
    m_lastAnnounced = now;
    m_counter = counter;
    emit FramePresented(qint64(now));
    if (m_source != ESource::Timer)
        RequestNext();
}

void CFrameTicker::RequestNext() {
    // A receiver may have stopped the ticker, or closed the window.
    if (!m_running || m_source == ESource::Timer || !m_request)
        return;
    m_requested = true;
    // Stalled, the timer stands in for the display frame by frame until the source answers.
    m_watchdog.start(WaitMilliseconds(m_stalled ? m_period : kStallPeriods * m_period));
    m_request();
}

void CFrameTicker::ScheduleTimerTick() {
    const double due = double(m_origin) + double(m_slot + 1) * m_period;
    m_timer.start(std::min(WaitMilliseconds(due - double(m_clock())), WaitMilliseconds(m_period)));
}

void CFrameTicker::OnTimerTick() {
    if (!m_running || m_source != ESource::Timer)
        return;
    // The frame whose deadline passed last: a late tick never shifts the ones after it, and after a long
    // delay (a suspended machine) the missed frames are skipped, not announced in a burst.
    const auto due = std::int64_t(std::floor(double(m_clock() - m_origin) / m_period));
    m_slot = std::max(m_slot + 1, due);
    Announce(m_origin + std::llround(double(m_slot) * m_period));
    if (m_running && m_source == ESource::Timer)
        ScheduleTimerTick();
}

} // namespace vistrel
