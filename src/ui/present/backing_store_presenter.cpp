#include "present/backing_store_presenter.h"

#include "present/widget_area.h"
#include "timing/display_clock.h"
#include "timing/frame_ticker.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cmath>
#include <utility>

namespace vistrel {

CBackingStorePresenter::CBackingStorePresenter(QWidget* widget) : CPresenter(widget), m_widget(widget) {
    // Every frame paints the whole area it was asked for; nothing is erased first.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setAttribute(Qt::WA_NoSystemBackground);
    widget->installEventFilter(this);
}

QSize CBackingStorePresenter::DeviceSize() const {
    return WidgetDeviceSize(*m_widget);
}

double CBackingStorePresenter::Scale() const {
    return m_widget->devicePixelRatioF();
}

bool CBackingStorePresenter::StartFrames(CFrameTicker& ticker) {
    if (!ticker.Start(m_widget->windowHandle()))
        return false;
    // A compositor's frame callbacks say when it repainted; its presentation feedback says which display
    // frame showed a frame, so the moving picture follows the display's frames and counts those it missed.
    ticker.SetDisplayFrame([self = QPointer<CBackingStorePresenter>(this)](
                               std::int64_t now, std::int64_t* time, std::int64_t* counter) {
        return self && self->DisplayFrameAt(now, time, counter);
    });
    return true;
}

bool CBackingStorePresenter::DisplayFrameAt(std::int64_t now, std::int64_t* time, std::int64_t* counter) {
    if (m_feedback)
        m_feedback->Dispatch();
    if (!m_lastPresented || m_lastPresented->refresh <= 0)
        return false;
    const CWaylandFeedback::CPresented& last = *m_lastPresented;
    // Drawn now, it is shown at the first display frame after now.
    const qint64 periods =
        std::max<qint64>(1, qint64(std::ceil(double(now - last.nanoseconds) / double(last.refresh))));
    *time = last.nanoseconds + periods * last.refresh;
    if (last.sequence >= 0) {
        *counter = last.sequence + periods;
    } else {
        // An output that keeps no count of its frames: they are numbered on the grid of the period it
        // reports.
        *counter = std::llround(double(*time) / double(last.refresh));
        *time = *counter * last.refresh;
    }
    return true;
}

double CBackingStorePresenter::NominalRate() const {
    return WidgetScreenRate(*m_widget);
}

quint64 CBackingStorePresenter::Present(const QRegion& damage, EPace pace, qint64) {
    const double ratio = m_widget->devicePixelRatioF();
    for (const QRect& device : damage)
        m_widget->update(
            QRectF(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio).toAlignedRect());
    m_presentPending = true;
    m_pacedPending = m_pacedPending || pace == EPace::Now;
    // Whatever is presented before the next paint goes out with it.
    const quint64 frame = m_frames + 1;
    // A child's updates are its window's.
    if (pace == EPace::Now)
        QCoreApplication::sendPostedEvents(m_widget->window(), QEvent::UpdateRequest);
    return frame;
}

bool CBackingStorePresenter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_widget) {
        if (event->type() == QEvent::Paint) {
            Paint(static_cast<const QPaintEvent&>(*event));
            return true;
        }
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            emit SurfaceChanged();
    }
    return CPresenter::eventFilter(watched, event);
}

void CBackingStorePresenter::Paint(const QPaintEvent& event) {
    // The window's own surface, which the platform chose for the screen (10 bits at an X depth of 30),
    // can be read only while painting; a change, as of the area's size, is drawn afresh once this paint
    // is over.
    const QPaintDevice* store = m_widget->backingStore() ? m_widget->backingStore()->paintDevice() : nullptr;
    const QImage::Format format = store && store->devType() == QInternal::Image
                                      ? static_cast<const QImage*>(store)->format()
                                      : m_windowFormat;
    if ((format != m_windowFormat || DeviceSize() != m_buffer.size()) && !m_changePending) {
        m_changePending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_changePending = false;
                emit SurfaceChanged();
            },
            Qt::QueuedConnection);
    }
    m_windowFormat = format;
    if (!std::exchange(m_presentPending, false) && !m_buffer.isNull()) {
        QMetaObject::invokeMethod(
            this, [this] { emit Exposed(); }, Qt::QueuedConnection);
    }
    if (m_buffer.isNull())
        return; // an empty area has nothing to show

    const qint64 paintedAt = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    AskFeedback(m_frames + 1, std::exchange(m_pacedPending, false));

    const double ratio = m_widget->devicePixelRatioF();
    const QRect shown =
        QRectF(QRectF(event.rect()).topLeft() * ratio, QSizeF(event.rect().size()) * ratio).toAlignedRect();
    QPainter window(m_widget);
    window.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    window.drawImage(shown.topLeft(), m_buffer, shown);
    // A window a rounding larger than its screen: the pixels beyond lie off the screen.
    if (!m_buffer.rect().contains(shown)) {
        for (const QRect& beyond : QRegion(shown).subtracted(m_buffer.rect()))
            window.fillRect(beyond, Qt::black);
    }
    DrawOverlay(window);
    window.end();

    CFrameStamp stamp;
    stamp.nanoseconds = paintedAt;
    stamp.shown = CFrameStamp::EShown::Copied;
    stamp.frame = ++m_frames;
    // Told once the paint is over: nothing a listener does may land in this frame.
    QMetaObject::invokeMethod(
        this, [this, stamp] { emit FrameShown(stamp); }, Qt::QueuedConnection);
}

void CBackingStorePresenter::AskFeedback(quint64 frame, bool paced) {
    if (!m_feedbackTried && m_widget->windowHandle()) {
        m_feedbackTried = true;
        m_feedback = CWaylandFeedback::Create(m_widget->windowHandle(), &m_noFeedback);
        if (m_feedback) {
            connect(m_feedback.get(), &CWaylandFeedback::Presented, this,
                    &CBackingStorePresenter::OnPresented);
            connect(m_feedback.get(), &CWaylandFeedback::Discarded, this, [this](quint64 discarded) {
                ++m_discarded;
                while (!m_asked.empty() && m_asked.front().first <= discarded)
                    m_asked.pop_front();
            });
        }
    }
    if (!m_feedback)
        return;
    // What came meanwhile is taken first, so the answers keep their order.
    m_feedback->Dispatch();
    m_feedback->RequestForNextCommit(frame);
    m_asked.emplace_back(frame, paced);
    // A compositor that never answers must not make the list grow without end.
    while (m_asked.size() > kMaxUnanswered)
        m_asked.pop_front();
}

void CBackingStorePresenter::OnPresented(const CWaylandFeedback::CPresented& presented) {
    bool paced = false;
    while (!m_asked.empty() && m_asked.front().first <= presented.frame) {
        if (m_asked.front().first == presented.frame)
            paced = m_asked.front().second;
        m_asked.pop_front();
    }
    // A moving picture's frames, each drawn for the display's next frame, should reach consecutive
    // display frames: the ones between were missed. Between stills the display rightly shows one on.
    // Where the output keeps no frame counter, its period between the two presentation times counts.
    if (m_lastPresented && paced && m_lastPaced && presented.frame == m_lastPresented->frame + 1 &&
        presented.refresh > 0) {
        const qint64 periods =
            presented.sequence >= 0 && m_lastPresented->sequence >= 0
                ? presented.sequence - m_lastPresented->sequence
                : std::llround(double(presented.nanoseconds - m_lastPresented->nanoseconds) /
                               presented.refresh);
        m_missed += std::max<qint64>(0, periods - 1);
    }
    m_lastPresented = presented;
    m_lastPaced = paced;
}

QStringList CBackingStorePresenter::TimingLines() const {
    QStringList note = m_note.isEmpty() ? QStringList() : QStringList{m_note};
    // An X11 window's updates are paced by Qt's timer; other platforms' windows have no presentation
    // feedback to speak of.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return note << DisplayClockLine(EDisplayClock::Timer);
    if (!m_feedbackTried || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return note;
    if (!m_feedback)
        return note << DisplayClockLine(EDisplayClock::CompositorCallbacks)
                    << QStringLiteral("Presentation feedback: none (%1)").arg(m_noFeedback);
    note << DisplayClockLine(EDisplayClock::CompositorFeedback);
    if (!m_lastPresented)
        return note << QStringLiteral("Presentation feedback: waiting for the first frame");
    const CWaylandFeedback::CPresented& last = *m_lastPresented;
    const QString rate = last.refresh > 0
                             ? QStringLiteral("%1 Hz reported").arg(1e9 / double(last.refresh), 0, 'f', 2)
                             : QStringLiteral("no refresh rate reported");
    const QString counted = last.sequence >= 0
                                ? QStringLiteral("display frame %1").arg(last.sequence)
                                : QStringLiteral("no display frame counter, frames counted by time");
    return note +
           QStringList{QStringLiteral("Presentation feedback: %1, %2")
                           .arg(rate, CWaylandFeedback::FlagsText(last.flags)),
                       QStringLiteral("Frames: %1; %2 missed between frames drawn back to back, %3 discarded")
                           .arg(counted)
                           .arg(m_missed)
                           .arg(m_discarded)};
}

} // namespace vistrel
