#pragma once

#include <QString>

namespace vistrel {

// What times the frames a moving picture follows, as the info panel names it.
enum class EDisplayClock {
    Vblank,              // the display's own vertical blank (X Present on a screen with a real mode)
    SimulatedVblank,     // an X server's stand-in, on no display (Xvfb, a window on no CRTC)
    Xwayland,            // an X server inside a Wayland compositor: the compositor's frames
    CompositingManager,  // an X11 compositing manager redraws the window: the stamp is the server's copy
    CompositorFeedback,  // a Wayland compositor's presentation feedback
    CompositorCallbacks, // a Wayland compositor's frame callbacks, which say when it repainted
    Timer,               // no word from the display at all
};

// "Frame clock: the display's vblank" and the like.
QString DisplayClockLine(EDisplayClock clock);

// The refresh rate of a video mode: its dot clock over the pixels of a frame, blanking included, twice
// that for an interlaced mode, half for a double-scanned one; 0 for a mode without timing (a virtual
// server's).
double ModeRate(double dotClockHz, int hTotal, int vTotal, bool interlaced = false, bool doubleScan = false);

// Whether the rate measured from the display's frames (0: not yet) agrees with the rate of the mode shown
// (0: none known): the info panel's line on it.
QString RefreshAgreementLine(double measured, double modeRate, const QString& mode);

// Measured and mode rates further apart than this do not agree.
inline constexpr double kRateAgreementHz = 0.5;

} // namespace vistrel
