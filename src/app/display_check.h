#pragma once

#include <QByteArray>
#include <QString>

namespace vistrel {

// Empty when the platform Qt will start on has a display to talk to; else one line naming what was
// tried (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM when set). Qt aborts the program when its
// platform finds no display, so this is asked first.
QString FindDisplayProblem();
// The platform to name in QT_QPA_PLATFORM before Qt starts, where Qt's own choice would miss the one
// display there is: "wayland" when none is named, DISPLAY is unset and the compositor WAYLAND_DISPLAY
// names answers. Empty otherwise.
QByteArray ImpliedPlatform();

} // namespace vistrel
