#pragma once

#include "motion/motion_driver.h"
#include "settings/user_content.h"

#include <QObject>
#include <QRect>

#include <cstdint>

class QImage;

namespace vistrel {

class CPresenter;
class CQuillon;

// A motion test of a show session. Its frame is a function of the frame number, the rate and
// its choices; the runner counts the frames (the display's where the platform times them, else the
// ticker's timer at the nominal rate, dropped ones included) and draws the frame the count stands at.
// Space pauses it; Up and Down change its choice (Frame Skip's hold, Motion Lanes' speed), which lasts
// as long as the window.
class CMotionTestRunner : public QObject {
    Q_OBJECT
public:
    // `presenter` paces the frames and outlives the runner.
    explicit CMotionTestRunner(CPresenter& presenter);
    ~CMotionTestRunner() override;

    // Draws pattern `pattern` over `surface` as the count stands: only what changed since the last frame
    // on a surface of the same size and at the same shown rate (the labels name the rate). The first
    // frame of a pattern starts it at frame 0 and starts the frames. Returns the part drawn.
    QRect Draw(QImage& surface, int pattern, CQuillon& quillon);
    // The session leaves the pattern or closes.
    void Stop();
    void TogglePause();
    bool IsPaused() const { return m_paused; }
    // Up (+1) or Down (-1).
    void StepChoice(int delta);

    // The frame the next paint draws, its rate and the choices, as a render would take them.
    CUserContent Content() const;
    // The same of the frame the surface shows.
    const CUserContent& Shown() const { return m_shown; }
    bool IsFrameDriven() const { return m_driver.IsFrameDriven(); }
    const CFrameClock& Clock() const { return m_driver.Clock(); }
    CMotionDriver& Driver() { return m_driver; }
    // Motion Lanes' speed v, for the status line.
    int PixelsPerFrame() const;

signals:
    // `device`, a rectangle of the surface, changed; while the frames drive the test, the session presents
    // it before the handler returns.
    void Changed(const QRect& device);
    // The display's frames are about to drive the test: the window's other follower of them stops.
    void TakingFrames();

private:
    void Start();
    // Moves the count `frames` on; returns what the next paint changes.
    QRect Step(int frames);
    QRect Change() const;
    double Rate() const;

    CPresenter& m_presenter;
    CMotionDriver m_driver;
    int m_pattern = -1;
    bool m_paused = false;
    std::int64_t m_frame = 0;
    double m_rate = 0;      // fixed once the clock measured it; until then the nominal rate
    CUserContent m_choices; // the tests' choices as the keys left them
    CUserContent m_shown;   // what the surface shows
    QSize m_shownSize;
    QRect m_pending; // to draw afresh in the next frame
};

} // namespace vistrel
