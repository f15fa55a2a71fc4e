/*
 * Gives a widget's size in device pixels and its screen's refresh rate, both read afresh on each
 * call.
 */
#include "present/widget_area.h"

#include "display/screen_list.h"

#include <QScreen>
#include <QWidget>

namespace vistrel {

QSize WidgetDeviceSize(const QWidget& widget) {
    if (!widget.isVisible())
        return QSize();
    if (widget.isFullScreen() && widget.screen())
        return CScreenList::DeviceSize(widget.screen());
    // toSize rounds to the nearest pixel: 1001 logical pixels at scale 1.25 are 1251.25, hence
    // 1251.
    return (QSizeF(widget.size()) * widget.devicePixelRatioF()).toSize();
}

double WidgetScreenRate(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    return screen && screen->refreshRate() >= 1 ? screen->refreshRate() : 0.0;
}

} // namespace vistrel
