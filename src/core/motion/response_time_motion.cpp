/*
 * Steps a square across the part of an image above the control strip and repaints only what
 * changed. Tick works out the old square from the stored position and last drawn size, lets Move
 * change the position, then paints and returns the touched area. Position, heading and last size
 * persist between calls, so each erase depends on the state the previous tick left.
 */
#include "motion/response_time_motion.h"

#include <QPainter>

namespace vistrel {

int CResponseTimeMotion::PeriodForVelocity(int velocity) {
    return velocity >= 1 && velocity <= 10 ? 11 - velocity : 0;
}

QRect CResponseTimeMotion::Field() const {
    const int height = m_height - kControlStrip;
    if (m_width <= 0 || height <= 0)
        return QRect();
    return QRect(0, 0, m_width, height);
}

void CResponseTimeMotion::Place(int x, int y, int dx, int dy) {
    m_x = x;
    m_y = y;
    // A delta of 0 becomes +1, so neither axis is left without a heading.
    m_dx = dx < 0 ? -1 : 1;
    m_dy = dy < 0 ? -1 : 1;
}

void CResponseTimeMotion::Move(int boxSize, int direction) {
    const int side = 2 * boxSize;
    const int right = m_width - side;
    const int bottom = m_height - kControlStrip - side;
    // The low edge turns one step late: the square reaches -1 before it comes back.
    if (direction == DirectionBoth || direction == DirectionHorizontal) {
        // The turn is decided before the step: with width 800 and box size 50, `right` is 700, so
        // a square at 700 turns and lands on 699.
        if (m_x < 0)
            m_dx = 1;
        else if (m_x >= right)
            m_dx = -1;
        m_x += m_dx;
    }
    if (direction == DirectionBoth || direction == DirectionVertical) {
        if (m_y < 0)
            m_dy = 1;
        else if (m_y >= bottom)
            m_dy = -1;
        m_y += m_dy;
    }
    // Whatever the direction, a square that grew past the edge is pulled back in.
    if (m_x > right)
        m_x = right;
    // For a square taller than the field `bottom` is negative, and the square is held there with
    // its top clipped.
    if (m_y > bottom)
        m_y = bottom;
}

void CResponseTimeMotion::ChangeBoxSize(int boxSize) {
    if (m_x > m_width - boxSize)
        m_x -= kBoxSizeStepBack;
    if (m_y > m_height - kControlStrip - boxSize)
        m_y -= kBoxSizeStepBack;
}

QRect CResponseTimeMotion::Tick(QImage& surface, int boxSize, int direction, QRgb background, QRgb box,
                                int steps) {
    const QRect field = Field() & surface.rect();
    // Must be taken before Move changes the position; on the first tick the size is 0, so nothing
    // is erased.
    const QRect old(m_x, m_y, 2 * m_previousBoxSize, 2 * m_previousBoxSize);
    for (int i = 0; i < steps; ++i)
        Move(boxSize, direction);
    const QRect square(m_x, m_y, 2 * boxSize, 2 * boxSize);

    if (!field.isEmpty()) {
        QPainter painter(&surface);
        painter.setClipRect(field);
        if (!old.isEmpty())
            painter.fillRect(old, QColor(background));
        if (!square.isEmpty()) {
            painter.fillRect(square, QColor(background));
            // Box size 5 gives a 10 by 10 square with an 8 by 8 interior; box size 1 leaves only
            // the rim.
            painter.fillRect(square.adjusted(1, 1, -1, -1), QColor(box));
        }
    }
    m_previousBoxSize = boxSize;
    // Rises by one per call, whatever `steps` is.
    ++m_ticks;
    // QRect's union ignores an empty rectangle.
    return (old.isEmpty() ? QRect() : old).united(square.isEmpty() ? QRect() : square) & field;
}

void CResponseTimeMotion::FillField(QImage& surface, QRgb background) const {
    const QRect field = Field() & surface.rect();
    if (field.isEmpty())
        return;
    QPainter painter(&surface);
    painter.fillRect(field, QColor(background));
}

} // namespace vistrel
