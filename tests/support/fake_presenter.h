#pragma once

#include "show/presenter.h"
#include "timing/frame_ticker.h"

#include <QList>
#include <QPainter>

#include <utility>

namespace vistrel {

// A presenter that composes each frame into a picture of its own, as a screen would show it, and paces
// motion by frames the test hands it.
class CFakePresenter : public CPresenter {
public:
    QSize DeviceSize() const override { return m_size; }
    double Scale() const override { return 1; }
    QImage::Format SurfaceFormat() const override { return m_format; }
    QImage& Buffer() override { return m_buffer; }
    const QImage& Buffer() const override { return m_buffer; }
    quint64 Present(const QRegion& damage, EPace pace, qint64) override {
        m_presents << damage;
        m_paces << pace;
        m_screen = m_buffer.convertToFormat(QImage::Format_RGB32);
        QPainter painter(&m_screen);
        DrawOverlay(painter);
        painter.end();
        CFrameStamp stamp;
        stamp.frame = quint64(m_presents.size());
        if (m_stampsHeld)
            m_held << stamp;
        else
            emit FrameShown(stamp);
        return stamp.frame;
    }
    // Stamps held back come in later, as a screen's do.
    void ReleaseStamps() {
        for (const CFrameStamp& stamp : std::exchange(m_held, {}))
            emit FrameShown(stamp);
    }
    bool StartFrames(CFrameTicker& ticker) override {
        ++m_frameStarts;
        ticker.StartSource([] {}, true, 60);
        return true;
    }
    double NominalRate() const override { return 60; }
    QStringList TimingLines() const override { return m_timingLines; }

    QSize m_size{320, 180};
    QImage::Format m_format = QImage::Format_RGB32;
    QImage m_buffer;
    QImage m_screen; // the last frame as shown, layers and all
    QList<QRegion> m_presents;
    QList<EPace> m_paces;
    int m_frameStarts = 0;
    bool m_stampsHeld = false;
    QList<CFrameStamp> m_held;
    QStringList m_timingLines;
};

} // namespace vistrel
