#include "display/offscreen_frame.h"

#include "patterns/render_context.h"

namespace vistrel {

COffscreenFrame::COffscreenFrame(CRenderContext& context) : m_graphics(context.painter) {
    // Whatever the renderer changes on the painter ends with the frame, and nothing lands outside it.
    if (!m_graphics.isActive())
        return;
    m_graphics.save();
    m_graphics.setClipRect(context.client);
}

COffscreenFrame::~COffscreenFrame() {
    if (m_graphics.isActive())
        m_graphics.restore();
}

} // namespace vistrel
