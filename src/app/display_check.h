#pragma once

#include <QString>

namespace vistrel {

// Empty when the platform Qt will start on has a display to talk to; else one line naming what was
// tried (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM when set). Qt aborts the program when its
// platform finds no display, so this is asked first.
QString FindDisplayProblem();

} // namespace vistrel
