/*
 * Paints a button from one of four pixmaps, chosen by CurrentFace whenever it repaints. The mouse
 * handlers maintain two flags, hovering and left button held, beside the down state of
 * QAbstractButton, which still decides when a click is reported. The held flag outlasts the down
 * state when the cursor is dragged off the button, so that dragging back can push it in again.
 */
#include "browser/skin_button.h"

#include "resources/built_in_pictures.h"

#include <QMouseEvent>
#include <QPainter>

namespace vistrel {

CSkinButton::CSkinButton(QWidget* parent) : QAbstractButton(parent) {
    // Without tracking, move events arrive only while a mouse button is held, and hovering would
    // go unnoticed.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

CSkinButton::~CSkinButton() = default;

QPixmap CSkinButton::LoadBitmap(int id) {
    if (id <= 0)
        return {};
    return QPixmap(CBuiltInPictures::Bitmap(id));
}

void CSkinButton::SetSkin(int normal, int pressed, int hover, int disabled) {
    SetFaces(LoadBitmap(normal), LoadBitmap(pressed), LoadBitmap(hover),
             LoadBitmap(disabled ? disabled : normal));
}

void CSkinButton::SetSkinAutoSize(int normal, int pressed, int hover, int disabled, int x, int y) {
    const QPixmap face = LoadBitmap(normal);
    if (!face.isNull()) {
        // The logical size: a face 30 pixels wide with a pixel ratio of 2 makes the button 15
        // wide.
        const QSize size = face.deviceIndependentSize().toSize();
        // Both must be -1 to keep the position; (-1, 5) is taken as a real one.
        if (x == -1 && y == -1)
            resize(size);
        else
            setGeometry(QRect(QPoint(x, y), size));
    }
    SetSkin(normal, pressed, hover, disabled);
}

void CSkinButton::SetFaces(const QPixmap& normal, const QPixmap& pressed, const QPixmap& hover,
                           const QPixmap& disabled) {
    m_normal = normal;
    m_pressed = pressed;
    m_hover = hover;
    m_disabled = disabled.isNull() ? normal : disabled;
    update();
}

void CSkinButton::SetToolTipText(const QString& text) {
    // Tests a flag and not the text, so even an empty first text counts.
    if (m_toolTipSet)
        return;
    m_toolTipSet = true;
    setToolTip(text);
}

QSize CSkinButton::sizeHint() const {
    return m_normal.isNull() ? QSize(15, 15) : m_normal.deviceIndependentSize().toSize();
}

// The order sets the priority: disabled, pressed, hover, normal. A missing pressed face gives the
// plain colour, while a missing hover face falls back to the normal one.
QPixmap CSkinButton::CurrentFace() const {
    if (!isEnabled())
        return m_disabled;
    if (isDown())
        return m_pressed;
    if (m_normal.isNull())
        return {};
    if (m_hovering && !m_hover.isNull())
        return m_hover;
    return m_normal;
}

void CSkinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap face = CurrentFace();
    if (face.isNull())
        painter.fillRect(rect(), palette().color(QPalette::Button));
    else // 1:1 from the top-left corner, as much as the button holds
        painter.drawPixmap(QPoint(0, 0), face);
}

void CSkinButton::mousePressEvent(QMouseEvent* event) {
    // Ends hovering, so after the release the normal face shows until the mouse moves again.
    if (event->button() == Qt::LeftButton && m_hovering) {
        m_hovering = false;
        update();
    }
    QAbstractButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_buttonDown = true;
}

void CSkinButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a double click is a click of its own.
    mousePressEvent(event);
}

void CSkinButton::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared before the base class runs, because that may emit clicked, and its handlers should
    // find the button released.
    if (event->button() == Qt::LeftButton)
        m_buttonDown = false;
    // Reports a click only when released over the button.
    QAbstractButton::mouseReleaseEvent(event);
}

void CSkinButton::mouseMoveEvent(QMouseEvent* event) {
    if (m_buttonDown) {
        // Pushed only while the cursor is over the button.
        const bool over = hitButton(event->position().toPoint());
        if (over != isDown()) {
            setDown(over);
            update();
        }
    } else if (!m_hovering) {
        // Repaints only on the first move over the button, not on each one.
        m_hovering = true;
        update();
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CSkinButton::leaveEvent(QEvent* event) {
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CSkinButton::focusOutEvent(QFocusEvent* event) {
    m_buttonDown = false;
    QAbstractButton::focusOutEvent(event);
}

} // namespace vistrel
