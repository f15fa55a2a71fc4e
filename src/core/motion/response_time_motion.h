#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

namespace vistrel {

// The moving square of the response-time test: where it is, how it moves (one pixel per tick on each
// moving axis, turning at the field's edges) and how one tick redraws it on an off-screen picture of
// the client area. Knows nothing of windows or timers, so a test can step it tick by tick.
class CResponseTimeMotion {
public:
    enum EDirection { DirectionBoth = 0, DirectionHorizontal = 1, DirectionVertical = 2 };
    // The strip at the bottom of the client area that holds the controls, in pixels.
    static constexpr int kControlStrip = 170;
    // How far a box-size change moves a square that no longer fits back from the edge.
    static constexpr int kBoxSizeStepBack = 20;

    // The tick period in ms for velocity 1..10 (10 ms down to 1 ms); 0 for any other velocity.
    static int PeriodForVelocity(int velocity);

    CResponseTimeMotion() = default;
    CResponseTimeMotion(int clientWidth, int clientHeight) : m_width(clientWidth), m_height(clientHeight) {}

    int ClientWidth() const { return m_width; }
    int ClientHeight() const { return m_height; }
    // The animation field: the client area above the control strip; empty when the client is too low.
    QRect Field() const;

    // Puts the square with its corner at (x, y), heading (dx, dy), each +1 or -1.
    void Place(int x, int y, int dx, int dy);
    int X() const { return m_x; }
    int Y() const { return m_y; }
    int Dx() const { return m_dx; }
    int Dy() const { return m_dy; }
    // The box size the square was last drawn with; 0 before the first tick.
    int PreviousBoxSize() const { return m_previousBoxSize; }
    // How many ticks have run.
    long long Ticks() const { return m_ticks; }

    // One tick with box size s (side 2*s) and a direction: erases the square of the last tick on
    // `surface`, moves, and draws the square with a one-pixel rim in `background` around an interior in
    // `box`. Returns the rectangle that changed (the union of the old and the new square within the
    // field), which is all the window needs to show again. `steps` moves that many pixels at once, as
    // that many ticks would, and draws only the end.
    QRect Tick(QImage& surface, int boxSize, int direction, QRgb background, QRgb box, int steps = 1);
    // The motion of one tick alone, without drawing.
    void Move(int boxSize, int direction);
    // A new box size moves a square that now reaches past the edge 20 pixels back; the next tick's clamp
    // then fits it into the field.
    void ChangeBoxSize(int boxSize);
    // Fills the field of `surface` with `background`, which leaves no square on it.
    void FillField(QImage& surface, QRgb background) const;

private:
    int m_width = 0;
    int m_height = 0;
    int m_x = 0;
    int m_y = 0;
    int m_dx = 1;
    int m_dy = 1;
    int m_previousBoxSize = 0;
    long long m_ticks = 0;
};

} // namespace vistrel
