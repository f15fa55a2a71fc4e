#pragma once

#include "present/x11_clock_facts.h"
#include "show/presenter.h"
#include "timing/frame_clock.h"

#include <QFile>
#include <QPointer>
#include <QRegion>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class QWindow;

namespace vistrel {

// The presenter of a window on an X server with the Present extension: frames go out as shared-memory
// pixmaps at the window's depth, each shown at a display frame the server names (its MSC) and told back
// with the time it was shown (its UST, on the steady clock). A thread with a connection of its own hears
// the server's word, so Qt's event reader never sees it; the UI thread hears it through queued signals.
// The moving patterns take their frames from the display's frame counter, which makes them synced where
// the platform's own window updates are not. Qt never paints the window itself: only presented frames
// reach it, the panels laid over them as the backing store would.
class CX11PresentPresenter : public CPresenter {
    Q_OBJECT
public:
    // Whether the windows of this program can be presented through X Present: the platform is xcb and the
    // server, a local one, has Present 1.0 or later and shared-memory pixmaps. Else `why` says why not.
    static bool IsAvailable(QString* why);

    // Presents into `widget`, which has a native window of its own, from then on; the widget outlives it.
    explicit CX11PresentPresenter(QWidget* widget);
    ~CX11PresentPresenter() override;

    QSize DeviceSize() const override;
    double Scale() const override;
    QImage::Format SurfaceFormat() const override;
    QImage& Buffer() override;
    const QImage& Buffer() const override;
    quint64 Present(const QRegion& damage, EPace pace = EPace::Soon, qint64 atFrame = -1) override;
    bool StartFrames(CFrameTicker& ticker) override;
    double NominalRate() const override;
    bool FollowsDisplay() const override;
    // Copies `frame` into an idle pixmap, which a whole frame of that very image then presents as it is.
    void Preload(const QImage& frame) override;

    // What a presented frame shows, for the frame log (VISTREL_FRAME_LOG): asked as each frame goes out.
    // The log has a line for each frame the server reported: the display frame (MSC) and time (UST, in
    // microseconds) it was shown at, Copy, Flip or Skip, the presenter's number of the frame, the display
    // frame it was presented for (0: at once) and this label.
    void SetFrameLabel(FrameLabel label) override { m_label = std::move(label); }
    // Why frames cannot reach the window (the window's depth, a failed connection); empty while they can.
    // Then they go through the backing store for the rest of the window's life.
    QString Failure() const { return m_failure; }
    // The clock the frames follow and the display mode under the window, checked against the rate its
    // frames come at; after a failure, why the window system's copy stands in, then what it says itself.
    QStringList TimingLines() const override;

signals:
    // From the presenter's thread, queued to the UI thread; `link` names the connection they came on.
    void PixmapCompleted(quint64 link, quint32 serial, int mode, quint64 msc, quint64 ust, QPrivateSignal);
    void MscReached(quint64 link, quint32 serial, quint64 msc, quint64 ust, QPrivateSignal);
    void BufferIdle(quint64 link, QPrivateSignal);
    void ServerError(quint64 link, int code, QPrivateSignal);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CLink;
    struct CTickerLink;
    struct CInFlight {
        quint32 serial;
        quint64 frame;
        quint64 target; // the display frame asked for; 0: at once
        QRegion damage;
        QString label;
    };

    // The connection to the widget's window, opened afresh when the window is new; false without one.
    bool EnsureLink();
    void CloseLink();
    // The link with pixmaps of the buffer's size; null without them (frames then go to the backing store).
    CLink* FittedLink();
    // The presenter's thread: hears the server until the link closes.
    void ReadEvents(CLink* link, quint64 number);
    // Presents what is pending; `motion`: at the display frame after the last one seen.
    void PresentPending(bool motion, qint64 atFrame = -1);
    void PresentSoon();
    // Shows the last presented frame again, all of it (the window was exposed).
    void PresentAgain();
    void OnPixmapCompleted(quint64 link, quint32 serial, int mode, quint64 msc, quint64 ust);
    void OnMscReached(quint64 link, quint32 serial, quint64 msc, quint64 ust);
    void OnBufferIdle(quint64 link);
    void OnServerError(quint64 link, int code);
    void OnExpose();
    // Asks the server for the next display frame, for the tickers that wait.
    void RequestMsc();
    // Frames go through the backing store from now on, for `why`.
    void Fail(const QString& why);
    // The display showed frame `msc` at `ust`.
    void NoteDisplayFrame(quint64 msc, quint64 ust);

    QWidget* m_widget;
    CPresenter* m_fallback = nullptr; // the backing store's presenter, once X Present failed
    QPointer<QWindow> m_window;       // whose exposures this presenter follows
    QImage m_buffer;
    QImage::Format m_windowFormat = QImage::Format_Invalid;
    std::unique_ptr<CLink> m_link;
    quint64 m_linkNumber = 0;
    QString m_failure;
    QRegion m_pending;         // presented and not yet sent to the server
    bool m_soonQueued = false; // a PresentSoon is on its way
    bool m_motionPending = false;
    bool m_unseen = false;  // a frame was presented that has not yet been seen on a shown window
    bool m_exposed = false; // the window is shown, as Qt last said
    quint64 m_frames = 0;
    std::deque<CInFlight> m_inFlight; // sent, not yet shown
    quint64 m_lastMsc = 0;
    quint64 m_lastUst = 0;
    double m_rate = 0; // the display's, from its frame counter and times; 0 until known
    // Every display frame the link heard of, for the rate: a line of UST over MSC.
    CFrameClock m_displayFrames;
    mutable std::optional<CX11ClockFacts> m_facts; // asked again when the window moved
    bool m_mscRequested = false;
    quint64 m_countedLink = 0; // the connection whose display frames the tickers were last told
    std::vector<std::weak_ptr<CTickerLink>> m_tickers;
    std::function<QString()> m_label;
    QFile m_log;
};

} // namespace vistrel
