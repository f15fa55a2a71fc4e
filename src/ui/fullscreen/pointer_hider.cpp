#include "fullscreen/pointer_hider.h"

#include <QEvent>
#include <QWidget>

namespace vistrel {

CPointerHider::CPointerHider(QWidget* window) : QObject(window), m_window(window) {
    m_steady.start();
    m_clock = [this] { return m_steady.elapsed(); };
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CPointerHider::CheckRest);
    // Moves without a button held are what wake the pointer.
    window->setMouseTracking(true);
    window->installEventFilter(this);
    if (window->isVisible())
        Wake();
}

bool CPointerHider::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::Show:
            Wake();
            break;
        case QEvent::Hide:
            m_timer.stop();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CPointerHider::Wake() {
    m_lastMove = m_clock();
    if (m_hidden) {
        m_hidden = false;
        m_window->setCursor(m_shown);
    }
    // One check per rest period however often the mouse moves; a check that comes early waits on.
    if (!m_timer.isActive())
        m_timer.start(kRestMs);
}

void CPointerHider::CheckRest() {
    if (m_hidden || !m_window->isVisible())
        return;
    const qint64 rested = m_clock() - m_lastMove;
    if (rested < kRestMs) {
        m_timer.start(int(kRestMs - rested));
        return;
    }
    m_timer.stop();
    m_shown = m_window->cursor();
    m_hidden = true;
    m_window->setCursor(Qt::BlankCursor);
}

} // namespace vistrel
