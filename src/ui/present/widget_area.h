#pragma once

#include <QSize>

class QWidget;

namespace vistrel {

// The area a presenter shows in `widget`, in device pixels; empty while it is hidden, since a frame is
// drawn once the window is shown at its size. Full screen it is the screen's own device size: the
// logical size times a fractional scale can be a pixel off.
QSize WidgetDeviceSize(const QWidget& widget);
// The nominal refresh rate of the screen `widget` stands on; 0 where it names none.
double WidgetScreenRate(const QWidget& widget);

} // namespace vistrel
