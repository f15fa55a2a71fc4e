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
// brings one announcement; elsewhere a timer at the screen's nominal rate stands in for the display, on
// absolute deadlines so that 60 Hz gives 60 frames a second, and the frames are not display-timed.
// A frame source that stops answering (a compositor that stalled and lost the frame it owed) never stops
// the frames: after kStallPeriods nominal periods without one the ticker announces frames by its own
// timer, asking the source again each time, until the source answers. Runs on the thread of the window;
// once Stop returns no announcement comes.
class CFrameTicker : public QObject {
    Q_OBJECT
public:
    // A monotonic time in nanoseconds.
    using Clock = std::function<std::int64_t()>;
    // Asks the frame source for one more frame; it answers through FrameArrived.
    using Request = std::function<void()>;
    enum class ESource { Automatic, WindowUpdates, Timer };
    // Nominal periods without a frame before the ticker stops waiting for the source.
    static constexpr int kStallPeriods = 4;
    // The rate taken where the screen names none.
    static constexpr double kNominalRate = 60;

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
    // Where the window system tells when its frames reached the display (a compositor's presentation
    // feedback), the display frame a window update arriving at `now` goes out in: its time and the
    // display's count of it (-1: none kept). False while it cannot tell; the update then keeps its time.
    using DisplayFrame = std::function<bool(std::int64_t now, std::int64_t* time, std::int64_t* counter)>;
    // For the window updates of the running Start, until Stop.
    void SetDisplayFrame(DisplayFrame displayFrame) { m_displayFrame = std::move(displayFrame); }
    // Starts announcing the frames of a source of its own at a nominal `rate`: `request` asks for each
    // frame, FrameArrived delivers it. A test or a benchmark stands in for a display this way.
    void StartSource(Request request, bool displayTimed, double rate);
    void Stop();
    bool IsRunning() const { return m_running; }
    // Whether the running source follows the display's frames.
    bool IsDisplayTimed() const { return m_running && m_source == ESource::WindowUpdates && m_displayTimed; }
    // The nominal period of the running source, in nanoseconds.
    double NominalPeriod() const { return m_period; }
    // The frame asked for has come.
    void FrameArrived();
    // The frame asked for has come and the display says when it was shown, on the clock's time line, and
    // its own count of frames where it keeps one (-1: none): a source that names its frames' times and
    // numbers teaches the clock the display's own rate and gaps, free of wake-up delays.
    void FrameArrived(std::int64_t nanoseconds, std::int64_t counter = -1);
    // The display's count of the frame announced last; -1 where the source gives none (a timer's frame).
    std::int64_t Counter() const { return m_counter; }
    // The source learnt its rate once running: the nominal period follows it.
    void SetNominalRate(double rate);
    // Times the source stalled and the ticker went on without it, since the start.
    int Stalls() const { return m_stalls; }
    // Whether the ticker now announces frames by its own timer, waiting for the source to answer again.
    bool IsStalled() const { return m_stalled; }

signals:
    void FramePresented(qint64 nanoseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Begin(ESource source, double rate);
    void Announce(std::int64_t now, std::int64_t counter = -1);
    void RequestNext();
    void OnStall();
    void ScheduleTimerTick();
    void OnTimerTick();
    // Frames of a source closer together than this are no display's frames (1 ms: 1000 Hz).
    static constexpr std::int64_t kMinInterval = 1'000'000;
    // A display-timed source's frames come no closer than this share of its nominal period.
    static constexpr double kMinPeriodShare = 0.5;

    Clock m_clock;
    QPointer<QWindow> m_window;
    Request m_request;
    DisplayFrame m_displayFrame;
    QTimer m_timer;    // the stand-in display's next frame
    QTimer m_retry;    // asks again for a frame that came too soon
    QTimer m_watchdog; // the source's frame is overdue
    ESource m_preferred = ESource::Automatic;
    ESource m_source = ESource::Timer;
    bool m_running = false;
    bool m_requested = false; // a frame we asked for is on its way
    bool m_displayTimed = false;
    bool m_announced = false;
    bool m_stalled = false;
    int m_stalls = 0;
    double m_period = 1e9 / kNominalRate;
    std::int64_t m_lastAnnounced = 0;
    std::int64_t m_counter = -1; // of the frame announced last
    // The timer's deadlines: frame m_slot is due at m_origin + m_slot * m_period.
    std::int64_t m_origin = 0;
    std::int64_t m_slot = 0;
};

} // namespace vistrel
