#include "present/backing_store_presenter.h"

#include "display/screen_list.h"
#include "timing/frame_ticker.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <utility>

namespace vistrel {

CBackingStorePresenter::CBackingStorePresenter(QWidget* widget) : CPresenter(widget), m_widget(widget) {
    // Every frame paints the whole area it was asked for; nothing is erased first.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setAttribute(Qt::WA_NoSystemBackground);
    widget->installEventFilter(this);
}

QSize CBackingStorePresenter::DeviceSize() const {
    // A hidden window shows nothing: its frame is drawn once it is shown at its size.
    if (!m_widget->isVisible())
        return QSize();
    // Full screen, the area is the screen: its logical size times a fractional scale can be a pixel
    // off, so the platform's own size of the screen counts.
    if (m_widget->isFullScreen() && m_widget->screen())
        return CScreenList::DeviceSize(m_widget->screen());
    return (QSizeF(m_widget->size()) * m_widget->devicePixelRatioF()).toSize();
}

double CBackingStorePresenter::Scale() const {
    return m_widget->devicePixelRatioF();
}

bool CBackingStorePresenter::StartFrames(CFrameTicker& ticker) {
    return ticker.Start(m_widget->windowHandle());
}

double CBackingStorePresenter::NominalRate() const {
    const QScreen* screen = m_widget->screen();
    return screen && screen->refreshRate() >= 1 ? screen->refreshRate() : 0.0;
}

quint64 CBackingStorePresenter::Present(const QRegion& damage, EPace pace, qint64) {
    const double ratio = m_widget->devicePixelRatioF();
    for (const QRect& device : damage)
        m_widget->update(
            QRectF(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio).toAlignedRect());
    m_presentPending = true;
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
    stamp.nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    stamp.shown = CFrameStamp::EShown::Copied;
    stamp.frame = ++m_frames;
    // Told once the paint is over: nothing a listener does may land in this frame.
    QMetaObject::invokeMethod(
        this, [this, stamp] { emit FrameShown(stamp); }, Qt::QueuedConnection);
}

} // namespace vistrel
