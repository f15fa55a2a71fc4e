#pragma once

#include "present/wayland_feedback.h"
#include "show/presenter.h"

#include <QPointer>

#include <deque>
#include <memory>
#include <optional>
#include <utility>

class QPaintEvent;
class QWidget;

namespace vistrel {

// The presenter of every platform: frames reach the screen through the widget's own backing store,
// which the window system shows at its next refresh. The buffer is copied 1:1 in device pixels, with the
// painter's scale undone, so one pattern pixel stays one physical pixel at any scale factor. Frames are
// paced by the platform where it ties window updates to the display, else by a timer (CFrameTicker).
class CBackingStorePresenter : public CPresenter {
    Q_OBJECT
public:
    // Presents into `widget`, which it paints from then on; the widget outlives it.
    explicit CBackingStorePresenter(QWidget* widget);

    QSize DeviceSize() const override;
    double Scale() const override;
    QImage::Format SurfaceFormat() const override { return m_windowFormat; }
    QImage& Buffer() override { return m_buffer; }
    const QImage& Buffer() const override { return m_buffer; }
    quint64 Present(const QRegion& damage, EPace pace = EPace::Soon, qint64 atFrame = -1) override;
    bool StartFrames(CFrameTicker& ticker) override;
    double NominalRate() const override;
    // Frames presented since the start.
    quint64 FramesPresented() const { return m_frames; }
    // A line the info panel gives first (why this presenter stands in for another); empty for none.
    void SetNote(const QString& note) { m_note = note; }
    // The note, then on Wayland what the compositor's presentation feedback says, or why there is none.
    QStringList TimingLines() const override;
    // Display frames that passed unshown between a moving picture's frames, by the compositor's frame
    // counter or, where it keeps none, its presentation times and period; 0 without feedback.
    qint64 MissedFrames() const { return m_missed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Answers awaited at most; older ones are given up.
    static constexpr std::size_t kMaxUnanswered = 64;

    void Paint(const QPaintEvent& event);
    // Asks the compositor when the frame about to be committed is shown, where it can say.
    // `paced`: the frame was drawn for the display's next frame (a moving picture's).
    void AskFeedback(quint64 frame, bool paced);
    void OnPresented(const CWaylandFeedback::CPresented& presented);
    // The display frame a frame drawn at `now` goes out in, by the compositor's last word: its time and
    // number on the display's grid. False without that word.
    bool DisplayFrameAt(std::int64_t now, std::int64_t* time, std::int64_t* counter);

    QWidget* m_widget;
    QString m_note;
    QImage m_buffer;
    QImage::Format m_windowFormat = QImage::Format_Invalid; // of the window's own surface, read on a paint
    quint64 m_frames = 0;
    bool m_changePending = false;  // a SurfaceChanged is on its way
    bool m_presentPending = false; // a presented frame awaits its paint
    bool m_pacedPending = false;   // and was presented for the display's next frame
    // The compositor's word on each frame (Wayland), and what it said so far.
    std::unique_ptr<CWaylandFeedback> m_feedback;
    bool m_feedbackTried = false;
    QString m_noFeedback;                         // why there is none
    std::deque<std::pair<quint64, bool>> m_asked; // frames awaiting their answer, and whether paced
    std::optional<CWaylandFeedback::CPresented> m_lastPresented;
    bool m_lastPaced = false;
    qint64 m_missed = 0;
    qint64 m_discarded = 0;
};

} // namespace vistrel
