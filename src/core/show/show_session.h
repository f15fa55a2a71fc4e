#pragma once

#include "catalogue/family_choice.h"
#include "display/choice_note.h"
#include "display/frame_preparer.h"
#include "drawing/quillon.h"
#include "show/marquee_runner.h"
#include "show/motion_test_runner.h"
#include "show/show_request.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <optional>
#include <utility>

class QPainter;
class QScreen;

namespace vistrel {

class CPresenter;
class CSettingsStore;
struct CFrameStamp;

// A layer a controller draws over the frame besides the session's own panels (the pixel hunt). Its
// drawing changes nothing: it only paints what its state holds.
class CShowLayer {
public:
    virtual ~CShowLayer() = default;
    // Draws over `surface`, the frame in device pixels; `panels` are the session's panels, to keep off.
    virtual void Draw(QPainter& painter, const QImage& surface, double scale,
                      const QList<QRect>& panels) const = 0;
};

// What one full-screen area shows and how it changes: takes show requests and commands (a step, a
// changed choice, a layer turned on or off, a pause), draws the frame into its presenter's buffer with
// the layers over it, presents what changed, and moves the moving patterns on by the frames its
// presenter counts. Windows turn keys and clicks into its commands; the slide show steps it by a timer.
class CShowSession : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlideShowInterval = 3000;

    // `settings` may be null; it and `presenter` outlive the session.
    CShowSession(const CSettingsStore* settings, CPresenter& presenter, QObject* parent = nullptr);
    ~CShowSession() override;

    const CShowRequest& Request() const { return m_request; }
    int Pattern() const { return m_request.pattern; }
    // Shows `pattern` with the choices as they stand.
    void SetPattern(int pattern);
    // Shows `pattern` with the choices `settings` names, as --set takes them and separated by commas
    // ("gray=5"); a setting the pattern does not take leaves its choice as it was.
    void SetPattern(int pattern, const QString& settings);
    // Shows `patch` instead of a pattern, at the bits per colour the presenter's surface keeps;
    // PatchShown says when it is on screen.
    void ShowPatch(const CPatch& patch, const CPatchSettings& settings);
    // A line said in the middle of the area over whatever is shown (a patch generator waiting for its
    // peer); empty for none.
    void SetWaitingText(const QString& text);
    // What the controller's source says of itself, for the info panel.
    void SetSourceStatus(const QString& status);
    // Patches a peer sent that reached the screen since the session started.
    quint64 PatchesShown() const { return m_patchesShown; }
    // The next pattern of the pattern's cycle group; nothing in the slide show.
    void Step();
    // Draws the whole frame afresh and presents it: the surface changed its size or format, or the
    // settings the patterns read did.
    void Render();
    // The window system showed the area again without a new frame (it was covered).
    void OnExposed();
    // Stops everything that moves or waits; nothing runs once it returns.
    void Stop();

    // The slide show: set before the session is shown; it steps through the patterns before the marquee.
    void SetSlideShow(bool on) { m_slideShow = on; }
    bool IsSlideShow() const { return m_slideShow; }
    void SetSlideShowInterval(int milliseconds) { m_slideShowTimer.setInterval(milliseconds); }
    int SlideShowInterval() const { return m_slideShowTimer.interval(); }
    // Whether this session's timer steps the slide show (true unless another session's does).
    void SetLeadsSlideShow(bool leads);
    bool LeadsSlideShow() const { return m_leadsSlideShow; }
    // The area is on screen: the slide show's timer may run.
    void OnShown();
    // The slide the next interlude shows.
    int SlideCounter() const { return m_slideCounter; }

    // An arrow over a pattern with a choice on it steps the choice (`upDown`: Up or Down, else Left or
    // Right; `delta` +1 for Up or Right); false when the pattern has no choice on those keys.
    bool StepChoice(bool upDown, int delta, bool large);
    // Space: pauses a motion test or lets it go on.
    void TogglePause();
    void ToggleLayer(EShowLayer layer);
    bool IsInfoShown() const { return m_request.HasLayer(EShowLayer::Info); }
    bool IsHelpShown() const { return m_request.HasLayer(EShowLayer::Help); }
    // Where the info panel, with the dropped-frame lamp inside it, was last laid, in device pixels.
    QRect InfoBox() const { return m_infoBox; }
    // The controller's layer over the frame (the pixel hunt); null for none. It must outlive the session.
    void SetLayer(const CShowLayer* layer) { m_layer = layer; }
    // The controller's layer changed: the frame goes out again with it.
    void PresentLayers();

    // The screen the area covers, for the info panel's facts and the moving patterns' nominal rate.
    void SetScreen(QScreen* screen);

    // The frame as drawn, in device pixels, without the layers.
    const QImage& Surface() const;
    // Draws the next pattern of the group while the user looks at this one, which a step then only has
    // to show; done after every frame of a pattern in a group.
    CFramePreparer& Preparer() { return m_preparer; }
    CMarqueeRunner& MarqueeRunner() { return m_marquee; }
    const CMarqueeRunner& MarqueeRunner() const { return m_marquee; }
    CMotionTestRunner& MotionTests() { return m_motion; }
    // While the info panel is shown, the presenter's frames measure the refresh rate where the platform
    // times them (the marquee's own clock when it runs synced).
    CFrameTicker& InfoFrames() { return m_infoFrames.Ticker(); }
    // What measures the rate the info panel shows; null when nothing can.
    const CFrameClock* MeasuredClock() const;
    // What the info panel says of the moving picture shown (synced or not, its speed, dropped frames);
    // empty while nothing moves.
    QString MotionStatus() const;
    // What the presenter says of how frames reach the screen (the info panel's last lines).
    QStringList TimingLines() const;
    // Whether moving pictures follow the display's frames here, or a timer's.
    bool FramesFollowDisplay() const;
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
    // Another pattern is shown (a step, the slide show, SetPattern).
    void PatternChanged(int pattern);
    // A frame met pictures it could not draw, not reported before by this session: one line each.
    void PicturesNotDrawn(const QString& lines);
    // Something cannot move as asked (the marquee's timer): what to tell the user.
    void Failed(const QString& message);
    // A presented frame reached the screen.
    void FrameShown(const vistrel::CFrameStamp& stamp);
    // The patch of `sequence` (CPatch::sequence) reached the screen.
    void PatchShown(quint64 sequence);
    // From the preparer's thread: the next pattern is drawn.
    void NextDrawn(QPrivateSignal);

private:
    // The surface at the presenter's size and the format `pattern` needs; false while there is no area.
    bool FitSurface();
    // Draws the whole frame and presents it, at once when `now`.
    void RenderFrame(bool now);
    // The format `pattern` is drawn on: 10 bits per colour for a pattern with finer levels (or a patch)
    // where the presenter's surface keeps them, 8 otherwise.
    QImage::Format SurfaceFormat(int pattern) const;
    QStringList PatchInfoLines() const;
    void OnFrameShown(const CFrameStamp& stamp);
    // The patch in flight is on screen once a frame of its number or later was: PatchShown.
    void TellPatchShown();
    // Draws the still pattern of the request into the surface.
    void DrawStill();
    void PrepareNext();
    void OnNextDrawn();
    // Presents `damage` with the layers; returns the number of the frame it goes out in.
    quint64 Present(const QRegion& damage, bool now = false);
    void DrawLayers(QPainter& painter) const;
    // Lays the panels out for the next frame: what they say and where.
    void LayOutLayers();
    void ShowMarqueeChange(const QRect& device);
    void ShowMotionChange(const QRect& device);
    void RestartSeconds();
    void SlideShowStep();
    // The request's slide is the counter's; the counter moves on.
    void TakeNextSlide();
    void ReportPictureFailures(const std::vector<CPictureFailure>& failures);

    const CSettingsStore* m_settings;
    CPresenter& m_presenter;
    CQuillon m_quillon;
    CShowRequest m_request;
    int m_slideCounter = 1;
    bool m_slideShow = false;
    bool m_leadsSlideShow = true;
    QTimer m_slideShowTimer;
    QImage m_spare;               // the surface a prepared frame replaced, to draw the next one into
    bool m_prepareWanted = false; // a still was drawn: the next pattern is drawn ahead once it is out
    quint64 m_prepareAfter = 0;   // the frame whose showing starts that; 0: none
    CFramePreparer m_preparer;
    CMarqueeRunner m_marquee;
    CMotionTestRunner m_motion;
    CMotionDriver m_infoFrames;
    QPointer<QScreen> m_screen;
    QStringList m_monitorLines;
    QSet<QString> m_reportedPictures;
    const CShowLayer* m_layer = nullptr;
    CChoiceNote m_note;        // a changed choice, named for a while outside the measured part
    QTimer m_noteTimer;        // takes the note away
    QTimer m_secondTimer;      // the next second of a timed pattern
    qint64 m_drawnSeconds = 0; // of the timed pattern, as last drawn

    // The panels as laid out for the frame going out.
    QStringList m_infoLines;
    QRect m_infoBox;
    QRgb m_lamp = 0; // the dropped-frame lamp's colour; 0: no lamp
    QString m_lampLine;
    QStringList m_helpLines;
    QString m_noteText;
    QRect m_noteKeepOut;
    QString m_waitingText;

    // The patch presented and not yet seen on screen: its sequence and the frame it goes out in.
    std::optional<std::pair<quint64, quint64>> m_patchInFlight;
    quint64 m_patchesShown = 0;
    quint64 m_lastShownFrame = 0;      // the presenter's number of the last frame it said was shown
    std::optional<CPatch> m_lastPatch; // the last a peer sent
    QString m_sourceStatus;
};

} // namespace vistrel
