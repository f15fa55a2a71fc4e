#pragma once

#include <QImage>
#include <QPainter>

struct CRenderContext;

// An off-screen 32-bit frame of the client size, cleared to transparent, that renderers draw into and
// that is drawn over the window surface at (0, 0) in one piece when the frame ends.
class COffscreenFrame {
public:
    explicit COffscreenFrame(CRenderContext& context);
    virtual ~COffscreenFrame();
    COffscreenFrame(const COffscreenFrame&) = delete;
    COffscreenFrame& operator=(const COffscreenFrame&) = delete;

    // The frame's painter, in client coordinates; inactive when the frame has no pixels.
    QPainter& Graphics() { return m_graphics; }

private:
    QPainter& m_target;
    QImage m_frame;
    QPainter m_graphics;
};
