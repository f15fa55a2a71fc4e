/*
 * Builds the texts that name what times the frames and say whether their measured rate fits the
 * video mode. A rate of 0 means unknown throughout: ModeRate returns it for unusable timing, and
 * RefreshAgreementLine then compares nothing.
 */
#include "timing/display_clock.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vistrel {

QString DisplayClockLine(EDisplayClock clock) {
    // Each enumerator needs a row here, because the search result is read without a check for the
    // end.
    static const struct {
        EDisplayClock clock;
        const char* name;
    } kNames[] = {
        {EDisplayClock::Vblank, "the display's vblank"},
        {EDisplayClock::SimulatedVblank, "a simulated vblank (an X server without a display)"},
        {EDisplayClock::Xwayland, "the compositor's frames (Xwayland)"},
        {EDisplayClock::CompositingManager, "a compositing manager's copy, not the display"},
        {EDisplayClock::CompositorFeedback, "the compositor's presentation feedback"},
        {EDisplayClock::CompositorCallbacks,
         "the compositor's frame callbacks (when it repainted, not when the display showed it)"},
        {EDisplayClock::Timer, "a timer (the display says nothing of its frames)"},
    };
    const auto* found = std::find_if(std::begin(kNames), std::end(kNames),
                                     [clock](const auto& entry) { return entry.clock == clock; });
    return QStringLiteral("Frame clock: %1").arg(QLatin1String(found->name));
}

double ModeRate(double dotClockHz, int hTotal, int vTotal, bool interlaced, bool doubleScan) {
    if (dotClockHz <= 0 || hTotal <= 0 || vTotal <= 0)
        return 0;
    // Multiplied as doubles, so large totals cannot overflow an int: 148.5 MHz over 2200 x 1125
    // gives 60 Hz.
    double rate = dotClockHz / (double(hTotal) * double(vTotal));
    if (interlaced)
        rate *= 2;
    if (doubleScan)
        rate /= 2;
    return rate;
}

QString RefreshAgreementLine(double measured, double modeRate, const QString& mode) {
    // Tested before the measured rate, so a mode without timing never reads as still measuring.
    if (modeRate <= 0)
        return QStringLiteral("Display mode %1: no timing to check the measured rate against").arg(mode);
    const QString named = QStringLiteral("Display mode %1 at %2 Hz").arg(mode).arg(modeRate, 0, 'f', 2);
    if (measured <= 0)
        return named + QStringLiteral(", measuring...");
    // The limit itself still agrees: against 60 Hz, 59.5 passes and 59.4 does not.
    if (std::abs(measured - modeRate) <= kRateAgreementHz)
        return named + QStringLiteral(": the display's frames agree");
    return named + QStringLiteral(": the display's frames come at %1 Hz instead").arg(measured, 0, 'f', 2);
}

} // namespace vistrel
