#pragma once

#include "display/screen_facts.h"

#include <QString>

#include <vector>

namespace vistrel {

// What the window measured and knows of its own surface, beside the screen's facts.
struct CSignalInput {
    double measuredRate = 0;     // the display's rate measured from its frames; 0 where not measured
    int surfaceBitsPerColor = 0; // of the window's own surface; 0: as the screen's depth says
    QString frameClock;          // what times the motion steps' frames, as the UI names it
};

// One line of the signal step: what was checked, what was found, and whether it calls for the user's eye.
struct CSignalCheck {
    QString key;     // "mode", "refresh", "scale", "depth", "frameClock"
    QString label;   // "Mode"
    QString found;   // "1920x1080 (native)"
    QString warning; // empty when all is well
};

// The signal step's checks over the screen's facts, pure functions of them: the device mode against the
// EDID's native mode; the refresh rate (measured where it was, else nominal) against the native mode's
// rate and the EDID's range, with a warning for a rate below the highest the EDID allows; the scale
// factor, with a warning when fractional; the surface's bits per colour; and the frame clock the motion
// steps use.
std::vector<CSignalCheck> SignalChecks(const CScreenFacts& facts, const CSignalInput& input);

// The single checks, for the steps and tests that need one.
CSignalCheck CheckMode(const CScreenFacts& facts);
CSignalCheck CheckRefresh(const CScreenFacts& facts, double measuredRate);
CSignalCheck CheckScale(const CScreenFacts& facts);
CSignalCheck CheckDepth(const CScreenFacts& facts, int surfaceBitsPerColor);

} // namespace vistrel
