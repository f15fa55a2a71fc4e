/*
 * Brackets drawing in a save and restore of the caller's painter.
 */
#include "drawing/clipped_painter.h"

namespace vistrel {

CClippedPainter::CClippedPainter(QPainter& painter, const QRect& clip) : m_graphics(painter) {
    if (!m_graphics.isActive())
        return;
    m_graphics.save();
    // Replaces a clip already set instead of intersecting it.
    m_graphics.setClipRect(clip);
}

CClippedPainter::~CClippedPainter() {
    if (m_graphics.isActive())
        m_graphics.restore();
}

} // namespace vistrel
