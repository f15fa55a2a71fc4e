#pragma once

#include "motion/motion_driver.h"
#include "patterns/marquee.h"

#include <QObject>
#include <QRect>

#include <atomic>
#include <cstdint>

class QPainter;

namespace vistrel {

class CPresenter;
class CQuillon;
class CSettingsStore;

// The marquee of a show session: prepares the text on its first frame and moves it, by a timer or, with
// the "Marquee Sync" setting, by the presenter's frames; the session shows what changed.
class CMarqueeRunner : public QObject {
    Q_OBJECT
public:
    // `presenter` paces the frames, `quillon` draws the text; both outlive the runner. `settings` may be
    // null.
    CMarqueeRunner(CPresenter& presenter, const CSettingsStore* settings, CQuillon& quillon);
    ~CMarqueeRunner() override;

    // Prepared on its first frame.
    const CMarquee& Marquee() const { return m_marquee; }
    // Draws the marquee over `area`, the session's surface in device pixels. The first frame, and the
    // first on an area of another size (another screen), prepares the text afresh and starts it moving;
    // true then, when the whole area changed.
    bool Draw(QPainter& painter, const QRect& area);
    // The surface's width, for the tick's wrap.
    void SetClientRight(int right) { m_clientRight = right; }
    void Stop();

    // The tick period, CMarquee::kPeriodMs unless set before the marquee starts; a period the timer
    // refuses stops the marquee with "Timer Error".
    void SetPeriod(std::uint32_t milliseconds) { m_period = milliseconds; }
    // The timer's tick, on the timer's thread: moves the text one step and asks the UI thread to show
    // the change.
    void Tick();
    bool IsTimerRunning() const { return m_driver.IsTimerRunning(); }
    // Synced: the text moves Step() pixels for every display frame.
    bool IsFrameDriven() const { return m_driver.IsFrameDriven(); }
    int Step() const { return m_step; }
    // The whole pixels per frame that come nearest to the timer's 100 px/s at `rate` Hz.
    static int StepForRate(double rate);
    CMotionDriver& Driver() { return m_driver; }
    const CFrameClock& Clock() const { return m_driver.Clock(); }

signals:
    // `device`, a rectangle of the surface, changed. Emitted on the UI thread; while the display's frames
    // drive the text, the session presents it before the handler returns.
    void Changed(const QRect& device);
    // The display's frames are about to drive the text: the session's other follower of them stops.
    void TakingFrames();
    // The text cannot move: what to tell the user.
    void Failed(const QString& message);

private:
    void StartTimer();
    void StartFrames();
    void ShowTicks();

    CPresenter& m_presenter;
    const CSettingsStore* m_settings;
    CQuillon& m_quillon;
    CMarquee m_marquee;
    CMotionDriver m_driver;
    bool m_started = false;
    std::uint32_t m_period = CMarquee::kPeriodMs;
    std::atomic<int> m_clientRight{0};
    int m_step = 1;
    bool m_stepMeasured = false;
};

} // namespace vistrel
