#pragma once

#include <QPainter>
#include <QRect>

namespace vistrel {

// A painter clipped to one rectangle for as long as this lives; whatever is changed on it meanwhile is
// undone at the end. A renderer that draws a whole picture at once draws it straight onto the window
// surface, which is itself an off-screen image presented in one piece after the paint: untouched pixels
// keep what the surface held, as a transparent frame drawn over it would, without a second full-size
// image to clear and blend.
class CClippedPainter {
public:
    CClippedPainter(QPainter& painter, const QRect& clip);
    ~CClippedPainter();
    CClippedPainter(const CClippedPainter&) = delete;
    CClippedPainter& operator=(const CClippedPainter&) = delete;

    // The painter, in client coordinates; inactive when there is nothing to draw on.
    QPainter& Graphics() { return m_graphics; }

private:
    QPainter& m_graphics;
};

} // namespace vistrel
