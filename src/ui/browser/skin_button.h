#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace vistrel {

// A push button drawn entirely from bitmaps, one per state: normal, pressed, hover and disabled.
// It tracks hovering and pressing itself; a double click acts as a second press.
class CSkinButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CSkinButton(QWidget* parent = nullptr);
    ~CSkinButton() override;

    // Loads the faces by resource number (0 for none); without a disabled face the normal one serves.
    void SetSkin(int normal, int pressed, int hover, int disabled);
    // As SetSkin, after giving the button the normal face's size, at (x, y) in the parent or, for -1, -1,
    // where it is.
    void SetSkinAutoSize(int normal, int pressed, int hover, int disabled, int x = -1, int y = -1);
    // Sets the faces themselves; a null disabled face takes the normal one.
    void SetFaces(const QPixmap& normal, const QPixmap& pressed, const QPixmap& hover,
                  const QPixmap& disabled);
    // Gives the button its tooltip; later calls keep the first text.
    void SetToolTipText(const QString& text);

    // The picture of resource number `id`, null when there is none.
    static QPixmap LoadBitmap(int id);

    bool IsHovering() const { return m_hovering; }
    bool IsButtonDown() const { return m_buttonDown; }
    // The face the button shows now; null when it shows the plain button-face colour.
    QPixmap CurrentFace() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPixmap m_normal;
    QPixmap m_pressed;
    QPixmap m_hover;
    QPixmap m_disabled;
    bool m_hovering = false;
    bool m_buttonDown = false;
    bool m_toolTipSet = false;
};

} // namespace vistrel
