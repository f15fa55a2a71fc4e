#include "browser/skin_dlg.h"

#include <QMouseEvent>
#include <QWindow>

#include <vector>

namespace vistrel {

CSkinDlg::CSkinDlg(QWidget* parent) : QDialog(parent, Qt::Window | Qt::FramelessWindowHint) {}

CSkinDlg::~CSkinDlg() = default;

QRegion CSkinDlg::BuildSkinRegion(const QImage& bitmap, QRgb key) {
    QRegion region;
    const QImage pixels = bitmap.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull())
        return region;
    const int w = pixels.width();
    const int h = pixels.height();
    const QRgb keyRgb = key & 0xFFFFFFu;
    std::vector<QRect> batch;
    batch.reserve(100);
    const auto flush = [&] {
        if (batch.empty())
            return;
        // Rows come top to bottom and runs left to right, never touching: a valid banded list.
        QRegion part;
        part.setRects(batch.data(), int(batch.size()));
        region = region.united(part);
        batch.clear();
    };
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        int x = 0;
        while (x < w) {
            const int x0 = x;
            while (x < w && (row[x] & 0xFFFFFFu) != keyRgb)
                ++x;
            if (x > x0) {
                if (batch.size() == batch.capacity())
                    batch.reserve(batch.size() + 100);
                batch.emplace_back(QPoint(x0, y), QPoint(x - 1, y));
                if (int(batch.size()) == kRegionBatch)
                    flush();
            }
            ++x; // past the transparent pixel
        }
    }
    flush();
    return region;
}

void CSkinDlg::SetSkinRegion(const QImage& bitmap, QRgb key) {
    if (bitmap.isNull())
        return;
    m_region = BuildSkinRegion(bitmap, key);
    resize(bitmap.size());
    // A bitmap that could not be read leaves the window unshaped rather than invisible; one that covers
    // its whole rectangle needs no shape.
    if (m_region.isEmpty() || m_region.xored(QRegion(bitmap.rect())).isEmpty())
        clearMask();
    else
        setMask(m_region);
}

void CSkinDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    // The whole surface acts as a caption.
    if (QWindow* window = windowHandle(); window && window->startSystemMove())
        return;
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void CSkinDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    else
        QDialog::mouseMoveEvent(event);
}

void CSkinDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

} // namespace vistrel
