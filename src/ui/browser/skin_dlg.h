#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRegion>

namespace vistrel {

// A dialog without a caption whose window takes its outline and size from a bitmap: pixels of one key
// colour mark where the window is absent. The user drags it by any point of its own surface.
class CSkinDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSkinDlg(QWidget* parent = nullptr);
    ~CSkinDlg() override;

    // Shapes the window to the pixels of `bitmap` that are not `key` and sizes it to the bitmap.
    // A null bitmap changes nothing.
    void SetSkinRegion(const QImage& bitmap, QRgb key);
    // The union of the bitmap's pixels whose red, green and blue differ from the key's, built row by row
    // in batches. Empty when the bitmap cannot be read as 32-bit pixels.
    static QRegion BuildSkinRegion(const QImage& bitmap, QRgb key);
    // The window region built by the last SetSkinRegion.
    const QRegion& SkinRegion() const { return m_region; }

    static constexpr int kRegionBatch = 2000;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRegion m_region;
    bool m_dragging = false; // moving by hand where the window system cannot move the window itself
    QPoint m_dragOffset;
};

} // namespace vistrel
