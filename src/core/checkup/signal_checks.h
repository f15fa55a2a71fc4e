#pragma once

#include "display/screen_facts.h"

#include <QString>

#include <vector>

namespace vistrel {

// One line of the signal step: what was checked, what was found, and whether it calls for the user's eye.
struct CSignalCheck {
    QString key;     // "mode", "refresh", "scale", "depth", "frameClock"
    QString label;   // "Mode"
    QString found;   // "1920x1080 (native)"
    QString warning; // empty when all is well
};

// The signal step's checks over the screen's facts, pure functions of them: the device mode against the
// EDID's native mode; the refresh rate (measured where `measuredRate` is above 0, else nominal) against
// the native mode's rate and the EDID's range, with a warning for a rate below the highest the EDID
// allows; the scale factor, with a warning when fractional; the surface's bits per colour; and the frame
// clock the motion steps use (`frameClock`, as the UI names it).
std::vector<CSignalCheck> SignalChecks(const CScreenFacts& facts, double measuredRate,
                                       const QString& frameClock);

// The single checks, for the steps and tests that need one.
CSignalCheck CheckMode(const CScreenFacts& facts);
CSignalCheck CheckRefresh(const CScreenFacts& facts, double measuredRate);
CSignalCheck CheckScale(const CScreenFacts& facts);
CSignalCheck CheckDepth(const CScreenFacts& facts);

} // namespace vistrel
