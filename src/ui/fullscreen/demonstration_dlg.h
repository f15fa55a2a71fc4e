#pragma once

#include "show/show_session.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <memory>
class QScreen;

namespace vistrel {

class CPresenter;
class CHuntSession;
class CScreenIdentifier;
class CSettingsStore;

// The borderless full-screen window that shows one pattern number at a time, or runs the slide show: it
// places itself on its screen and turns keys and clicks into commands of its show session, which draws
// what is shown and hands it to the window's presenter. A left click or Enter steps through the
// pattern's cycle group; Esc or a right click closes it. Other keys (CDisplayOverlay::kKeys) move it to
// the next screen and show the info and help panels.
class CDemonstrationDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlideShowInterval = CShowSession::kSlideShowInterval;

    // `settings` may be null; it must outlive the window.
    explicit CDemonstrationDlg(const CSettingsStore* settings, QWidget* parent = nullptr);
    ~CDemonstrationDlg() override;

    // What the window shows and how it changes.
    CShowSession& Session() { return *m_session; }
    const CShowSession& Session() const { return *m_session; }

    // Set before the window is shown; fixed for the window's life.
    void SetSlideShow(bool on) { m_session->SetSlideShow(on); }
    bool IsSlideShow() const { return m_session->IsSlideShow(); }
    // Time each slide stays up, kSlideShowInterval unless set before the window is shown.
    void SetSlideShowInterval(int milliseconds) { m_session->SetSlideShowInterval(milliseconds); }
    int SlideShowInterval() const { return m_session->SlideShowInterval(); }
    void SetPattern(int pattern);
    // One of the windows that show a pattern on every screen at once (key A, --all-screens): `group`
    // moves, steps and closes them together, so this one no longer moves to another screen by itself.
    void JoinAllScreens(QObject* group) { m_allScreens = group; }
    bool IsOnAllScreens() const { return m_allScreens != nullptr; }
    // Whether this window's timer steps the slide show (true unless another window's does).
    void SetLeadsSlideShow(bool leads);
    bool LeadsSlideShow() const { return m_session->LeadsSlideShow(); }
    int Pattern() const { return m_session->Pattern(); }
    int SlideCounter() const { return m_session->SlideCounter(); }
    // Shows the window frameless over the whole of `screen`: when null, the screen its parent stands on,
    // or the primary one. A shown window moves there.
    void ShowFullScreen(QScreen* screen);
    void MoveToNextScreen();

    // The picture the window shows, in device pixels: full screen, the screen's device size.
    const QImage& Surface() const { return m_session->Surface(); }
    CFramePreparer& Preparer() { return m_session->Preparer(); }
    bool IsInfoShown() const { return m_session->IsInfoShown(); }
    // Where the info panel, with the dropped-frame lamp inside it, was last laid, in device pixels.
    QRect InfoBox() const { return m_session->InfoBox(); }
    // Shows on every screen which one it is (key N); any key hides it again.
    CScreenIdentifier& Identifier() { return *m_identifier; }
    bool IsHelpShown() const { return m_session->IsHelpShown(); }
    // The pixel hunt over the patterns (key P).
    const CHuntSession& HuntSession() const { return *m_hunt; }
    CHuntSession& HuntSession() { return *m_hunt; }

    // The window shows what calibration software asks for (CPatchGenerator drives its session): the
    // pointer stays hidden, and only Esc, I, H and F1 act.
    void SetPatchMode();
    bool IsPatchMode() const { return m_patchMode; }

    void OnOK();     // step to the next pattern of the group
    void OnCancel(); // close

    CMarqueeRunner& MarqueeRunner() { return m_session->MarqueeRunner(); }
    const CMarqueeRunner& MarqueeRunner() const { return m_session->MarqueeRunner(); }
    CMotionTestRunner& MotionTests() { return m_session->MotionTests(); }
    QString MotionStatus() const { return m_session->MotionStatus(); }
    CFrameTicker& InfoFrames() { return m_session->InfoFrames(); }
    const CFrameClock* MeasuredClock() const { return m_session->MeasuredClock(); }
    CUserContent ChoiceContent() const { return m_session->ChoiceContent(); }
    const CChoiceNote& ChoiceNote() const { return m_session->ChoiceNote(); }
    void SetClock(CChoiceNote::Clock clock) { m_session->SetClock(std::move(clock)); }
    void OnSecond() { m_session->OnSecond(); }

signals:
    // The window shows another pattern (a step, the slide show, SetPattern).
    void PatternChanged(int pattern);
    // A frame met pictures it could not draw, not reported before by this window: one line each.
    void PicturesNotDrawn(const QString& lines);

protected:
    void showEvent(QShowEvent* event) override;
    // Nothing to repaint: the window looks the same with the focus or without.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Esc, I, H and F1, which act in patch mode too; false for another key.
    bool HandleEveryModesKey(int key);
    // Its screen went away: on to the screen Qt moved it to, or closed when there is none.
    void OnScreenRemoved(QScreen* screen);

    QPointer<QObject> m_allScreens;
    bool m_patchMode = false;
    const CSettingsStore* m_settings;
    QMetaObject::Connection m_screenResized; // follows the size of the screen the window covers
    CPresenter* m_presenter;                 // a child of the window
    std::unique_ptr<CShowSession> m_session;
    CHuntSession* m_hunt;            // the pixel hunt over the patterns, a child of the window
    CScreenIdentifier* m_identifier; // a child of the window
};

} // namespace vistrel
