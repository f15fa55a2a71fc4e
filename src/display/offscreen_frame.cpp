/*
 * Collects drawing in a transparent layer and composites it when the object is destroyed, so the
 * target painter must outlive it.
 */
#include "display/offscreen_frame.h"

#include "patterns/render_context.h"

COffscreenFrame::COffscreenFrame(CRenderContext& context)
    : m_target(context.painter), m_frame(context.client.size(), QImage::Format_ARGB32_Premultiplied) {
    if (m_frame.isNull())
        return; // an empty client area: nothing to draw or present
    m_frame.fill(Qt::transparent);
    m_graphics.begin(&m_frame);
}

COffscreenFrame::~COffscreenFrame() {
    if (!m_graphics.isActive())
        return;
    // Painting must finish before the image is read.
    m_graphics.end();
    m_target.save();
    // Untouched pixels stay transparent and let the surface show through.
    m_target.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_target.drawImage(0, 0, m_frame);
    m_target.restore();
}
