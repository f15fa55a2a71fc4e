/*
 * Runs the overlay callback, or paints nothing when none is set.
 */
#include "show/presenter.h"

namespace vistrel {

void CPresenter::DrawOverlay(QPainter& painter) const {
    if (m_overlay)
        m_overlay(painter);
}

} // namespace vistrel
