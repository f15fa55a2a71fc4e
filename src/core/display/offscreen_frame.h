#pragma once

#include <QPainter>

namespace vistrel {

struct CRenderContext;

// The off-screen frame a renderer draws a whole picture into, shown in one piece when painting ends.
// The window surface is itself an off-screen image that is presented in one piece after the paint, so
// the frame draws straight into it: untouched pixels keep what the surface held, exactly as a
// transparent frame drawn over it would, without a second full-size image to clear and blend.
class COffscreenFrame {
public:
    explicit COffscreenFrame(CRenderContext& context);
    ~COffscreenFrame();
    COffscreenFrame(const COffscreenFrame&) = delete;
    COffscreenFrame& operator=(const COffscreenFrame&) = delete;

    // The frame's painter, in client coordinates; inactive when there is nothing to draw on.
    QPainter& Graphics() { return m_graphics; }

private:
    QPainter& m_graphics;
};

} // namespace vistrel
