#pragma once

#include "show/presenter.h"

#include <QPointer>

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paint(const QPaintEvent& event);

    QWidget* m_widget;
    QImage m_buffer;
    QImage::Format m_windowFormat = QImage::Format_Invalid; // of the window's own surface, read on a paint
    quint64 m_frames = 0;
    bool m_changePending = false;  // a SurfaceChanged is on its way
    bool m_presentPending = false; // a presented frame awaits its paint
};

} // namespace vistrel
