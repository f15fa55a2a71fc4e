#pragma once

#include "catalogue/pattern_dispatch.h"
#include "display/choice_note.h"
#include "display/frame_preparer.h"
#include "display/marquee_runner.h"
#include "display/motion_test_runner.h"
#include "motion/motion_driver.h"

#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <memory>
class QScreen;

namespace vistrel {

class CQuillon;
class CHuntSession;
class CScreenIdentifier;
class CSettingsStore;

// The borderless full-screen window that shows one pattern number at a time, or runs the slide show.
// A left click or Enter steps through the pattern's cycle group; Esc or a right click closes it. Other
// keys (CDisplayOverlay::kKeys) move it to the next screen and show the info and help panels.
class CDemonstrationDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlideShowInterval = 3000;

    // `settings` may be null; it must outlive the window.
    explicit CDemonstrationDlg(const CSettingsStore* settings, QWidget* parent = nullptr);
    ~CDemonstrationDlg() override;

    // Set before the window is shown; fixed for the window's life.
    void SetSlideShow(bool on) { m_slideShow = on; }
    bool IsSlideShow() const { return m_slideShow; }
    // Time each slide stays up, kSlideShowInterval unless set before the window is shown.
    void SetSlideShowInterval(int milliseconds) { m_slideShowTimer.setInterval(milliseconds); }
    int SlideShowInterval() const { return m_slideShowTimer.interval(); }
    void SetPattern(int pattern);
    // One of the windows that show a pattern on every screen at once (key A, --all-screens): `group`
    // moves, steps and closes them together, so this one no longer moves to another screen by itself.
    void JoinAllScreens(QObject* group) { m_allScreens = group; }
    bool IsOnAllScreens() const { return m_allScreens != nullptr; }
    // Whether this window's timer steps the slide show (true unless another window's does).
    void SetLeadsSlideShow(bool leads);
    bool LeadsSlideShow() const { return m_leadsSlideShow; }
    int Pattern() const { return m_pattern; }
    int SlideCounter() const { return m_slideCounter; }
    // Shows the window frameless over the whole of `screen`: when null, the screen its parent stands on,
    // or the primary one. A shown window moves there.
    void ShowFullScreen(QScreen* screen);
    void MoveToNextScreen();

    // The picture the window shows, in device pixels: full screen, the screen's device size.
    const QImage& Surface() const { return m_surface; }
    // Draws the next pattern of the group, which a step then only has to show, while the user looks at
    // this one; done after every paint of a pattern in a group.
    CFramePreparer& Preparer() { return m_preparer; }
    // How a step puts a prepared frame into the image the window shows: copied, or drawn again straight
    // into it when that took less processor time than the last copy (Quicker). Tests fix one.
    enum class StepRoute { Quicker, Copy, Draw };
    void SetStepRoute(StepRoute route) { m_stepRoute = route; }
    // How the last step with a prepared frame went: Copy or Draw; Quicker before the first.
    StepRoute LastStepRoute() const { return m_lastStepRoute; }
    bool IsInfoShown() const { return m_showInfo; }
    // Where the info panel, with the dropped-frame lamp inside it, was last drawn, in device pixels.
    QRect InfoBox() const { return m_infoBox; }
    // Shows on every screen which one it is (key N); any key hides it again.
    CScreenIdentifier& Identifier() { return *m_identifier; }
    bool IsHelpShown() const { return m_showHelp; }
    // The pixel hunt over the patterns (key P).
    const CHuntSession& HuntSession() const { return *m_hunt; }

    void OnOK();     // step to the next pattern of the group
    void OnCancel(); // close

    // The marquee, which moves while its pattern is shown.
    CMarqueeRunner& MarqueeRunner() { return m_marquee; }
    const CMarqueeRunner& MarqueeRunner() const { return m_marquee; }
    // The motion tests (Frame Skip, Motion Lanes), which move while one of them is shown.
    CMotionTestRunner& MotionTests() { return m_motion; }
    // What the info panel says of the moving picture shown (synced or not, its speed, dropped frames),
    // and the lamp beside it; empty while nothing moves.
    QString MotionStatus() const;

    // While the info panel is shown, the display's frames measure the refresh rate where the platform
    // times them (the marquee's own clock when it runs synced).
    CFrameTicker& InfoFrames() { return m_infoFrames.Ticker(); }
    // What measures the rate the info panel shows; null when nothing can.
    const CFrameClock* MeasuredClock() const;

    // The choices of the patterns as the arrows left them (the motion tests keep theirs), with the
    // seconds a timed pattern has been up, as a render takes them.
    CUserContent ChoiceContent() const;
    // The note a changed choice shows for two seconds, and the clock it and the seconds of a timed
    // pattern run on; tests set their own.
    const CChoiceNote& ChoiceNote() const { return m_note; }
    void SetClock(CChoiceNote::Clock clock) { m_note.SetClock(std::move(clock)); }
    // A timed pattern's second went by: shows what changed. Its timer calls it; tests too.
    void OnSecond();

signals:
    // The window shows another pattern (a step, the slide show, SetPattern).
    void PatternChanged(int pattern);
    // A paint met pictures it could not draw, not reported before by this window: one line each.
    void PicturesNotDrawn(const QString& lines);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Nothing to repaint: the window looks the same with the focus or without.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SlideShowStep();
    // An arrow over a pattern with a choice on it steps the choice; false when the pattern has none.
    bool StepPatternChoice(const QKeyEvent& event);
    // Starts or stops the seconds of a timed pattern, counting afresh.
    void RestartSeconds();
    void PrepareNext();
    // Draws the pattern, whose prepared frame is the surface, again straight into the image this paint
    // lands in, when the route says so; false when the frame is to be copied there instead.
    bool DrawStraightIntoWindow(const CUserContent& content);
    // The image this paint lands in, as a surface of the same pixels; null when it is none such.
    QImage WindowImage() const;
    QSize DeviceSize() const;
    // The format of the surface `pattern` is drawn on: 10 bits per colour for a pattern with finer
    // levels where the window's own surface keeps them, 8 otherwise.
    QImage::Format SurfaceFormat(int pattern) const;
    // Its screen went away: on to the screen Qt moved it to, or closed when there is none.
    void OnScreenRemoved(QScreen* screen);
    void DrawOverlays(QPainter& window);
    void ToggleInfo();
    // What the monitor says of itself for the info panel: read from files when the panel shows or the
    // window moves to another screen, never on a paint.
    void ReadMonitorLines();
    void ShowMarqueeRect(const QRect& device);
    void ShowMotionRect(const QRect& device);
    // Asks for a repaint of `device`, a rectangle of the surface in device pixels.
    void UpdateSurfaceRect(const QRect& device);

    std::unique_ptr<CQuillon> m_quillon;
    int m_pattern = 0;
    int m_slideCounter = 1;
    bool m_slideShow = false;
    bool m_leadsSlideShow = true;
    QPointer<QObject> m_allScreens;
    const CSettingsStore* m_settings;
    QTimer m_slideShowTimer;
    QImage m_surface; // kept between paints: pixels a paint leaves untouched keep what was there
    QImage m_spare;   // the surface a prepared frame replaced, to draw the next one into
    QImage::Format m_windowFormat = QImage::Format_Invalid; // of the window's own surface, read on a paint
    CFramePreparer m_preparer;
    StepRoute m_stepRoute = StepRoute::Quicker;
    StepRoute m_lastStepRoute = StepRoute::Quicker;
    double m_copyMs = -1;              // processor time the last copy of a whole surface took; -1: none yet
    bool m_windowImageWritten = false; // whole, since the surface took its size
    bool m_showInfo = false;
    bool m_showHelp = false;
    QMetaObject::Connection m_screenResized; // follows the size of the screen the window covers

    CMarqueeRunner m_marquee;
    CMotionTestRunner m_motion;
    CMotionDriver m_infoFrames;
    QRect m_infoBox; // where the info panel was last drawn, in device pixels
    QStringList m_monitorLines;
    QSet<QString> m_reportedPictures;
    CHuntSession* m_hunt;            // the pixel hunt over the patterns, a child of the window
    CScreenIdentifier* m_identifier; // a child of the window
    CUserContent m_choices;          // the still patterns' choices
    CChoiceNote m_note;              // a changed choice, named for a while outside the measured part
    QTimer m_noteTimer;              // takes the note away
    QTimer m_secondTimer;            // the next second of a timed pattern
    qint64 m_drawnSeconds = 0;       // of the timed pattern, as last shown
};

} // namespace vistrel
