#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>

class QWindow;

namespace vistrel {

// Announces each frame of a window with its time. Where the platform ties a window's updates to the
// display's frames (Wayland's frame callbacks, macOS's display link), every frame the display shows
// brings one announcement; elsewhere a precise timer at the screen's nominal rate stands in for the
// display, and the frames are not display-timed. Runs on the thread of the window; once Stop returns no
// announcement comes.
class CFrameTicker : public QObject {
    Q_OBJECT
public:
    // A monotonic time in nanoseconds.
    using Clock = std::function<std::int64_t()>;
    enum class ESource { Automatic, WindowUpdates, Timer };

    explicit CFrameTicker(QObject* parent = nullptr);
    ~CFrameTicker() override;

    // The steady clock unless set; a test gives a simulated one.
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    // Whether window updates on the platform called `platformName` follow the display's frames.
    static bool IsDisplayTimedPlatform(const QString& platformName);

    // The source the next Start uses: by default the platform decides; a test may force one.
    void SetSource(ESource source) { m_preferred = source; }
    // Starts announcing the frames of `window`; false without a window.
    bool Start(QWindow* window);
    void Stop();
    bool IsRunning() const { return m_running; }
    // Whether the running source follows the display's frames.
    bool IsDisplayTimed() const { return m_running && m_source == ESource::WindowUpdates && m_displayTimed; }

signals:
    void FramePresented(qint64 nanoseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Announce(std::int64_t now);
    void RequestNext();
    // Window updates closer together than this are no display's frames (1 ms: 1000 Hz).
    static constexpr std::int64_t kMinInterval = 1'000'000;

    Clock m_clock;
    QPointer<QWindow> m_window;
    QTimer m_timer;
    QTimer m_retry;
    ESource m_preferred = ESource::Automatic;
    ESource m_source = ESource::Timer;
    bool m_running = false;
    bool m_requested = false; // a window update we asked for is on its way
    bool m_displayTimed = false;
    bool m_announced = false;
    std::int64_t m_lastAnnounced = 0;
};

} // namespace vistrel
