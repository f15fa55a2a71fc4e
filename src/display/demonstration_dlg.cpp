/*
 * Shows one test pattern at a time in a frameless window and steps through them by key, mouse or
 * timer. Each step only changes the pattern number and schedules a repaint; the paint event
 * renders into an image kept between paints, then copies that to the window. Whatever a renderer
 * leaves untouched therefore still shows the previous pattern.
 */
#include "display/demonstration_dlg.h"

#include "display/pattern_catalogue.h"
#include "drawing/quillon.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

CDemonstrationDlg::CDemonstrationDlg(const CSettingsStore* settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_quillon(std::make_unique<CQuillon>()),
      m_settings(settings) {
    // Closing also deletes the window, so it must live on the heap and no owner may keep a plain
    // pointer past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Every pattern paints the whole client area itself; nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_slideShowTimer.setInterval(kSlideShowInterval);
    connect(&m_slideShowTimer, &QTimer::timeout, this, &CDemonstrationDlg::SlideShowStep);
}

CDemonstrationDlg::~CDemonstrationDlg() = default;

void CDemonstrationDlg::SetPattern(int pattern) {
    m_pattern = pattern;
    // The title is never shown on the frameless window; it tells task lists and tools what is on screen.
    setWindowTitle(QString("Vistrel: pattern %1").arg(pattern));
    update();
}

void CDemonstrationDlg::ShowFullScreen(QScreen* screen) {
    if (!screen)
        screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->geometry());
    showFullScreen();
    raise();
    activateWindow();
}

void CDemonstrationDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The timer waits for the window to be shown, and a repeated show does not restart a running
    // interval.
    if (m_slideShow && !m_slideShowTimer.isActive())
        m_slideShowTimer.start();
}

QSize CDemonstrationDlg::DeviceSize() const {
    // At a scale of 1.5, a 1280x720 window gives a 1920x1080 surface.
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

void CDemonstrationDlg::paintEvent(QPaintEvent*) {
    const QSize device = DeviceSize();
    if (m_surface.size() != device) {
        QImage resized(device, QImage::Format_RGB32);
        // An empty size gives a null image, which still replaces the old surface and ends the
        // paint below.
        if (!resized.isNull()) {
            resized.fill(Qt::black);
            QPainter copy(&resized);
            // Earlier content stays at the top left, and any newly exposed area is black.
            copy.drawImage(0, 0, m_surface);
        }
        m_surface = resized;
    }
    if (m_surface.isNull())
        return; // an empty window has nothing to show

    // The slide show never reaches the marquee.
    if (!(m_slideShow && m_pattern == kMarqueePattern)) {
        QPainter painter(&m_surface);
        CRenderContext context{painter,    m_surface, m_surface.rect(), m_pattern,
                               *m_quillon, m_flag,    m_slideCounter,   m_settings};
        RenderPattern(context);
    }

    // The surface is in device pixels: shown 1:1 so one pattern pixel stays one physical pixel.
    QPainter window(this);
    window.drawImage(QRectF(QPointF(0, 0), QSizeF(size())), m_surface, QRectF(m_surface.rect()));
}

void CDemonstrationDlg::OnOK() {
    if (m_slideShow)
        return;
    // A pattern that belongs to no cycle group stays on screen.
    if (const auto next = CPatternCatalogue::NextInCycle(m_pattern))
        SetPattern(*next);
}

void CDemonstrationDlg::OnCancel() {
    m_slideShowTimer.stop();
    close();
}

void CDemonstrationDlg::SlideShowStep() {
    // With kLastPattern at 126, pattern 124 leads to 125, and 125 wraps to 0, so the marquee is
    // skipped.
    SetPattern(m_pattern >= kLastPattern - 1 ? 0 : m_pattern + 1);
}

void CDemonstrationDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnOK();
        break;
    case Qt::Key_Escape:
        OnCancel();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CDemonstrationDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnOK();
    else if (event->button() == Qt::RightButton)
        OnCancel();
    // After a right click the window is already closed, but Qt defers its deletion to the event
    // loop, so the object still exists here.
    QWidget::mouseReleaseEvent(event);
}
