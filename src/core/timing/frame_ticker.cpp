#include "timing/frame_ticker.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <chrono>
#include <cmath>

namespace vistrel {

namespace {

constexpr double kNominalRate = 60;

std::int64_t SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

CFrameTicker::CFrameTicker(QObject* parent) : QObject(parent), m_clock(SteadyNow) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { Announce(m_clock()); });
    m_retry.setSingleShot(true);
    m_retry.setTimerType(Qt::PreciseTimer);
    m_retry.setInterval(1);
    connect(&m_retry, &QTimer::timeout, this, &CFrameTicker::RequestNext);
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
    m_source = m_preferred != ESource::Automatic ? m_preferred
               : m_displayTimed                  ? ESource::WindowUpdates
                                                 : ESource::Timer;
    m_running = true;
    if (m_source == ESource::WindowUpdates) {
        window->installEventFilter(this);
        m_requested = true;
        window->requestUpdate();
    } else {
        const QScreen* screen = window->screen();
        const double rate = screen && screen->refreshRate() >= 1 ? screen->refreshRate() : kNominalRate;
        m_timer.start(std::max(1, int(std::lround(1000.0 / rate))));
    }
    return true;
}

void CFrameTicker::Stop() {
    m_running = false;
    m_requested = false;
    m_announced = false;
    m_timer.stop();
    m_retry.stop();
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
}

bool CFrameTicker::eventFilter(QObject* watched, QEvent* event) {
    // Only the update we asked for is taken: the window would otherwise repaint all of itself for it.
    if (event->type() == QEvent::UpdateRequest && watched == m_window && m_requested) {
        m_requested = false;
        const std::int64_t now = m_clock();
        // A frame in which the window presented nothing brings no frame callback, and the next update
        // comes at once: that is no frame of the display. Asked again a moment later, it never spins.
        if (m_announced && now - m_lastAnnounced < kMinInterval)
            m_retry.start();
        else
            Announce(now);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CFrameTicker::Announce(std::int64_t now) {
    if (!m_running)
        return;
    m_announced = true;
    m_lastAnnounced = now;
    emit FramePresented(qint64(now));
    RequestNext();
}

void CFrameTicker::RequestNext() {
    // A receiver may have stopped the ticker, or closed the window.
    if (m_running && m_source == ESource::WindowUpdates && m_window) {
        m_requested = true;
        m_window->requestUpdate();
    }
}

} // namespace vistrel
