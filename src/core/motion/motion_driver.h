#pragma once

#include "timing/frame_clock.h"
#include "timing/frame_source.h"
#include "timing/frame_ticker.h"
#include "timing/multimedia_timer.h"

#include <QObject>
#include <QRect>

#include <atomic>
#include <cstdint>
#include <functional>

namespace vistrel {

// What moves a moving picture on, for every moving thing of the program. Two ways, one at a time (a
// start stops the other way):
// - by a timer: a tick every period on the timer's own thread; the tick moves the picture and asks for
//   it to be shown (AskToShow), and the UI thread hears of it through ShowTicks;
// - by the display's frames (where the platform does not time them, a timer at the screen's rate
//   stands in): for each frame the picture moves a whole number of frames on, as the frame clock
//   counts them, and is presented within that frame, so the next frame is asked for only after this one
//   went out.
// Knows nothing of widgets: the owner moves its picture (the frame step) and shows it (the present).
class CMotionDriver : public QObject {
    Q_OBJECT
public:
    enum class EStart {
        Started,
        TimerRefused,    // the timer runs already, or refuses the period
        TimerNotStarted, // the system gave the timer no thread
        NoWindow,        // no frames to follow: the source has no window
    };
    // Moves the picture `frames` display frames on; returns what changed, empty when nothing did.
    using FrameStep = std::function<QRect(int frames)>;
    // Shows `rect` of the picture at once.
    using Present = std::function<void(const QRect& rect)>;

    // What the user is told when the system gives the timer no thread.
    static constexpr char kCannotExecuteTimer[] = "Can not execute timer";
    // A frame that changed nothing still presents this much, or the display would send no further frames.
    static constexpr QRect kKeepFramesComing{0, 0, 1, 1};

    explicit CMotionDriver(QObject* parent = nullptr);
    ~CMotionDriver() override;

    // Set before the first start, on the UI thread.
    void SetTick(std::function<void()> tick) { m_tick = std::move(tick); }
    void SetFrameStep(FrameStep step) { m_frameStep = std::move(step); }
    void SetPresent(Present present) { m_present = std::move(present); }

    // Ticks every `milliseconds` on the timer's thread; refused while the timer runs.
    EStart StartTimer(std::uint32_t milliseconds);
    // Follows the frames of `source`; the frame clock starts afresh.
    EStart StartFrames(CFrameSource& source);
    // Neither ticks nor frames come once it returns; it never waits for anything but a running tick.
    void Stop();
    bool IsTimerRunning() const { return m_timer.IsRunning(); }
    bool IsFrameDriven() const { return m_ticker.IsRunning(); }
    std::uint32_t TimerPeriod() const { return m_timer.Period(); }

    // From any thread, usually the tick: asks the UI thread to show what the ticks changed. Asks made
    // while one waits add nothing, since the owner shows what changed by the time it runs.
    void AskToShow();
    // A display frame was presented at `nanoseconds`: moves the picture on and presents it. The ticker
    // calls it; a test may call it with made-up times.
    void OnFramePresented(qint64 nanoseconds);
    CFrameClock& Clock() { return m_clock; }
    const CFrameClock& Clock() const { return m_clock; }
    CFrameTicker& Ticker() { return m_ticker; }
    const CFrameTicker& Ticker() const { return m_ticker; }

signals:
    // On the UI thread, after AskToShow.
    void ShowTicks();
    // Emitted by AskToShow on the asking thread; connected queued in the constructor, on the UI thread,
    // so nothing made on the timer thread crosses to the UI thread with the call.
    void TicksPending(QPrivateSignal);

private:
    // The timer's tick, on the timer's thread.
    void TimerTick();
    void OnTicksPending();

    CMultimediaTimer<CMotionDriver> m_timer;
    CFrameTicker m_ticker;
    CFrameClock m_clock;
    std::atomic<bool> m_showPending{false}; // one queued show at a time
    std::function<void()> m_tick;
    FrameStep m_frameStep;
    Present m_present;
};

} // namespace vistrel
