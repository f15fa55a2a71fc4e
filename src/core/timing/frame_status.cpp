/*
 * Turns the state of a frame clock into a status line and a lamp colour. Both read the clock
 * afresh on each call and keep nothing, so text and lamp match only if the clock does not advance
 * between the calls.
 */
#include "timing/frame_status.h"

#include "timing/frame_clock.h"

namespace vistrel {

QString FrameStatusText(const CFrameClock& clock, int pixelsPerFrame) {
    // Before the clock has measured, the rate is 0 and this speed reads 0.0 px/s, but the other
    // overload then returns before using it.
    return FrameStatusText(clock, QStringLiteral("%1 px/frame = %2 px/s")
                                      .arg(pixelsPerFrame)
                                      .arg(pixelsPerFrame * clock.RefreshRate(), 0, 'f', 1));
}

QString FrameStatusText(const CFrameClock& clock, const QString& speed) {
    if (!clock.IsMeasured())
        return clock.IsDisplayTimed() ? QStringLiteral("Measuring the refresh rate...")
                                      : QStringLiteral("Not synced (frames by a timer), measuring...");
    const double rate = clock.RefreshRate();
    if (!clock.IsDisplayTimed()) {
        // A timer cannot see what the display shows: a count of its own late ticks would claim too much.
        return QStringLiteral("Not synced (%1 Hz by a timer), %2, dropped frames unknown")
            .arg(rate, 0, 'f', 2)
            .arg(speed);
    }
    const QString dropped = QStringLiteral("%1 dropped").arg(clock.DroppedFrames());
    // Speed and count go in with one call, so a marker such as %3 inside the speed text stays
    // untouched.
    if (clock.IsSynced())
        return QStringLiteral("Synced at %1 Hz, %2, %3").arg(rate, 0, 'f', 2).arg(speed, dropped);
    return QStringLiteral("Not synced (%1 Hz unsteady), %2, %3").arg(rate, 0, 'f', 2).arg(speed, dropped);
}

ELamp LampFor(const CFrameClock& clock) {
    // Sync is tested first, so drops counted earlier show no red while the frames are unsteady.
    if (!clock.IsSynced())
        return ELamp::Off;
    return clock.DroppedFrames() > 0 ? ELamp::Red : ELamp::Green;
}

QRgb LampColor(ELamp lamp) {
    constexpr QRgb kGreen = 0xFF00C000;
    constexpr QRgb kRed = 0xFFE00000;
    constexpr QRgb kOff = 0xFFA0A0A0;
    return lamp == ELamp::Green ? kGreen : lamp == ELamp::Red ? kRed : kOff;
}

} // namespace vistrel
