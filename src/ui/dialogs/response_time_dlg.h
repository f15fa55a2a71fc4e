#pragma once

#include "motion/response_time_motion.h"
#include "timing/frame_clock.h"
#include "timing/frame_ticker.h"
#include "timing/multimedia_timer.h"

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QRgb>

#include <mutex>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QSlider;

namespace vistrel {

class CColourSwatch;
class CSyncStatusBar;

// The response-time test: a square moves across a coloured field, one pixel per tick of a multimedia
// timer, so that the smear a slow LCD leaves behind a moving edge can be seen. The user picks the
// direction, speed, box size and the two colours, and starts and stops the motion with one button.
// Modeless; it deletes itself when closed, so the window that opens it keeps it in a QPointer.
//
// The tick runs on the timer's thread: it moves the square and draws it into the off-screen surface
// under the dialog's mutex, then asks the UI thread to show only the rectangle that changed. The UI
// handlers take the same mutex while they touch the surface or the motion.
//
// With "Sync to display" on, the display's frames drive the square instead of the timer: it moves a
// whole number of pixels (the velocity) per display frame, so its place is a function of the frame
// number, and a line above the controls shows the measured rate and the dropped frames.
class CResponseTimeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr QRgb kInitialBackground = 0xFF008000;
    static constexpr QRgb kInitialBox = 0xFF0000FF;
    static constexpr int kInitialVelocity = 8;
    static constexpr int kInitialBoxSize = 30;

    explicit CResponseTimeDlg(QWidget* parent = nullptr);
    ~CResponseTimeDlg() override;

    // The timer's tick: moves and redraws the square. Runs on the timer thread; a test may call it on
    // any thread to step the motion by hand.
    void Tick();
    // Starts the timer at the period of the current velocity; tells the user when it cannot.
    void StartTimer();
    bool IsRunning() const { return m_timer.IsRunning(); }
    // Synced motion: a display frame was presented at `nanoseconds`. Moves the square v pixels for every
    // display frame since the last one. The frame ticker calls it; a test may call it with made-up times.
    void OnFramePresented(qint64 nanoseconds);
    bool IsFrameDriven() const { return m_frames.IsRunning(); }
    CFrameClock& FrameClock() { return m_clock; }
    CFrameTicker& FrameTicker() { return m_frames; }
    CSyncStatusBar* SyncBar() const { return m_syncBar; }
    std::uint32_t TimerPeriod() const { return m_timer.Period(); }

    // A copy of the motion and of the off-screen surface, taken under the lock.
    CResponseTimeMotion Motion() const;
    QImage Surface() const;
    QRgb BackgroundColour() const;
    QRgb BoxColour() const;
    // The animation field in client pixels.
    QRect Field() const { return m_fieldRect; }

    QPushButton* StartStopButton() const { return m_startStop; }
    QPushButton* CancelButton() const { return m_cancel; }
    QSlider* VelocitySlider() const { return m_velocity; }
    QSlider* BoxSizeSlider() const { return m_boxSize; }
    // The numbers beside the sliders.
    QLabel* VelocityValue() const { return m_velocityValueLabel; }
    QLabel* BoxSizeValue() const { return m_boxSizeValueLabel; }
    // The control strip's text labels, in the order Direction, Velocity, Box Size, Background Color, Box
    // Color.
    const std::vector<QLabel*>& Labels() const { return m_labels; }
    QAbstractButton* DirectionButton(int direction) const;
    QWidget* BackgroundSwatch() const;
    QWidget* BoxSwatch() const;

public slots:
    void reject() override; // Cancel, Esc and the close box all end here

signals:
    // Emitted on the timer thread when ticks left a change to show. Connected queued in the constructor,
    // on the UI thread, so nothing made on the timer thread crosses to the UI thread with the call.
    void ChangedRectanglePending();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void UpdateData();
    void OnStartStop();
    void StartMotion();
    void StopMotion();
    void OnSyncToggled();
    void ResetDropped();
    void OnVelocityChanged();
    void OnBoxSizeChanged();
    void ChooseColour(bool background);
    void PaintBackground();
    void ShowChangedRectangle();
    void ShowMessage(const QString& text);

    CMultimediaTimer<CResponseTimeDlg> m_timer;
    // Synced motion, on the UI thread only.
    CFrameTicker m_frames;
    CFrameClock m_clock;

    // Guards everything below that the tick reads or writes.
    mutable std::mutex m_mutex;
    CResponseTimeMotion m_motion;
    QImage m_surface;
    QRgb m_background = kInitialBackground;
    QRgb m_box = kInitialBox;
    int m_velocityValue = 0;
    int m_boxSizeValue = 0;
    int m_direction = CResponseTimeMotion::DirectionBoth;
    QRect m_pending; // changed by ticks, not yet shown

    QRect m_fieldRect;
    QPushButton* m_startStop = nullptr;
    QPushButton* m_cancel = nullptr;
    QButtonGroup* m_directions = nullptr;
    QSlider* m_velocity = nullptr;
    QSlider* m_boxSize = nullptr;
    QLabel* m_velocityValueLabel = nullptr;
    QLabel* m_boxSizeValueLabel = nullptr;
    std::vector<QLabel*> m_labels;
    CColourSwatch* m_backgroundSwatch = nullptr;
    CColourSwatch* m_boxSwatch = nullptr;
    CSyncStatusBar* m_syncBar = nullptr;
};

} // namespace vistrel
