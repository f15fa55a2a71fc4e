#pragma once

#include <QString>

class QWidget;

namespace vistrel {

class CPresenter;

// The presenter of a widget with a native window of its own (a full-screen window, the response-time
// square's area): on X11 the display's own frames through X Present where the
// server offers it, else the window system's copy of Qt's backing store, whose info panel lines then say
// why X Present is not used. The environment variable VISTREL_PRESENTER=backing-store chooses the
// backing store on X11 as well. The presenter is a child of `widget`.
CPresenter* CreatePresenter(QWidget* widget);

} // namespace vistrel
