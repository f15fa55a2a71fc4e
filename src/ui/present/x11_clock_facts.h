#pragma once

#include "timing/display_clock.h"

#include <QString>

#include <xcb/xcb.h>

namespace vistrel {

// What an X server says of the display under a window: which clock X Present's frames of the window
// follow, and the video mode shown there.
struct CX11ClockFacts {
    EDisplayClock clock = EDisplayClock::SimulatedVblank;
    double modeRate = 0; // the mode's refresh rate from its timing; 0: none known
    QString mode;        // "3840x2160"; empty: the window is on no display's area
};

// Asks the server through `connection` (round trips: not for every frame).
CX11ClockFacts ReadX11ClockFacts(xcb_connection_t* connection, xcb_window_t window);

} // namespace vistrel
