#pragma once

#include "motion/motion_driver.h"
#include "motion/response_time_motion.h"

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

class CPresenter;
class CColorSwatch;
class CSyncStatusBar;

// The response-time test: a square moves across a coloured field, one pixel per tick of a multimedia
// timer, so that the smear a slow LCD leaves behind a moving edge can be seen. The user picks the
// direction, speed, box size and the two colours, and starts and stops the motion with one button.
// Modeless; it deletes itself when closed, so the window that opens it keeps it in a QPointer.
//
// The tick runs on the timer's thread: it moves the square and draws it into the off-screen surface
// under the dialog's mutex, then asks the UI thread (through the motion driver) to show only the
// rectangle that changed. The UI handlers take the same mutex while they touch the surface or the motion.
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
    bool IsRunning() const { return m_driver.IsTimerRunning(); }
    bool IsFrameDriven() const { return m_driver.IsFrameDriven(); }
    // What moves the square: the timer, or synced the display's frames, each v pixels for every display
    // frame since the last one.
    CMotionDriver& Driver() { return m_driver; }
    CSyncStatusBar* SyncBar() const { return m_syncBar; }
    std::uint32_t TimerPeriod() const { return m_driver.TimerPeriod(); }

    // A copy of the motion and of the off-screen surface, taken under the lock.
    CResponseTimeMotion Motion() const;
    QImage Surface() const;
    QRgb BackgroundColor() const;
    QRgb BoxColor() const;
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

    // The field's own native window, which its presenter paints; the square's frames are paced by it.
    QWidget* FieldWindow() const { return m_field; }

protected:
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
    void ChooseColor(bool background);
    void PaintBackground();
    QRect MoveFrames(int frames);
    void ShowChangedRectangle();
    // Copies `changed` (dialog pixels) of the off-screen field into the field presenter's buffer and
    // presents it: before returning when `now`, for a frame that follows the display.
    void PresentField(const QRect& changed, bool now = false);
    void ShowMessage(const QString& text);

    CMotionDriver m_driver;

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
    QWidget* m_field = nullptr; // the field's native window
    CPresenter* m_fieldPresenter = nullptr;
    QPushButton* m_startStop = nullptr;
    QPushButton* m_cancel = nullptr;
    QButtonGroup* m_directions = nullptr;
    QSlider* m_velocity = nullptr;
    QSlider* m_boxSize = nullptr;
    QLabel* m_velocityValueLabel = nullptr;
    QLabel* m_boxSizeValueLabel = nullptr;
    std::vector<QLabel*> m_labels;
    CColorSwatch* m_backgroundSwatch = nullptr;
    CColorSwatch* m_boxSwatch = nullptr;
    CSyncStatusBar* m_syncBar = nullptr;
};

} // namespace vistrel
