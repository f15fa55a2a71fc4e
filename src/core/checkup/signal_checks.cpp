/*
 * Compares what the computer sends to a screen with what the monitor's EDID says and words the
 * result for the user. Each check builds one CSignalCheck with its finding and adds a warning only
 * where something calls for a look. SignalChecks runs the four checks and appends the frame clock.
 * The checks share no state, and a missing EDID or rate leads to a plain finding instead of a
 * warning.
 */
#include "checkup/signal_checks.h"

#include <cmath>

namespace vistrel {

namespace {

// Rates that differ by less than this are the same mode's (59.94 and 60).
constexpr double kSameRate = 0.5;

QString Hz(double rate) {
    // Rounds to hundredths, and the 'g' format then drops trailing zeros: 59.9402 reads "59.94 Hz"
    // and 60.0 reads "60 Hz".
    return QString::number(std::round(rate * 100) / 100, 'g', 6) + QStringLiteral(" Hz");
}

QString SizeText(QSize size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

CSignalCheck CheckMode(const CScreenFacts& facts) {
    CSignalCheck check{QStringLiteral("mode"), QStringLiteral("Mode"), SizeText(facts.deviceSize), {}};
    // An EDID can be there without a usable native size, so an empty size counts the same as no
    // EDID.
    if (!facts.edid || facts.edid->nativeSize.isEmpty()) {
        check.found += QStringLiteral(" (the monitor's native mode is not known)");
    } else if (facts.edid->nativeSize == facts.deviceSize) {
        check.found += QStringLiteral(" (native)");
    } else {
        check.warning = QStringLiteral("The computer sends %1 but the panel's native mode is %2: the "
                                       "monitor scales the picture, which blurs it.")
                            .arg(SizeText(facts.deviceSize), SizeText(facts.edid->nativeSize));
    }
    return check;
}

CSignalCheck CheckRefresh(const CScreenFacts& facts, double measuredRate) {
    const bool measured = measuredRate > 0;
    const double rate = measured ? measuredRate : facts.refreshRate;
    CSignalCheck check{QStringLiteral("refresh"),
                       QStringLiteral("Refresh rate"),
                       rate > 0
                           ? Hz(rate) + (measured ? QStringLiteral(" measured") : QStringLiteral(" nominal"))
                           : QStringLiteral("not known"),
                       {}};
    // This comes before the EDID's limits and returns, so the line carries one warning. A measured
    // 59.94 against a nominal 60 differs by 0.06 and passes; 48 against 60 warns.
    if (measured && facts.refreshRate > 0 && std::abs(measuredRate - facts.refreshRate) >= kSameRate) {
        check.warning = QStringLiteral("The display's frames come at %1, not the %2 the mode names: "
                                       "frames are dropped or the rate is not what it seems.")
                            .arg(Hz(measuredRate), Hz(facts.refreshRate));
        return check;
    }
    if (!facts.edid || rate <= 0)
        return check;
    const CEdid& edid = *facts.edid;
    // A highest rate of 0 means the EDID names none. With 144 as the highest, 60 is below 143.5
    // and warns, while 143.9 counts as the top rate.
    if (edid.maxVerticalHz > 0 && rate < edid.maxVerticalHz - kSameRate) {
        check.warning = QStringLiteral("The screen runs at %1 but the monitor allows up to %2 Hz: choose the "
                                       "highest rate in the system's display settings.")
                            .arg(Hz(rate))
                            .arg(edid.maxVerticalHz);
    } else if (edid.maxVerticalHz > 0 &&
               (rate > edid.maxVerticalHz + kSameRate || rate < edid.minVerticalHz - kSameRate)) {
        // A rate above the range ends here, such as 165 where the highest is 144 (165 > 144.5).
        check.warning = QStringLiteral("The rate %1 lies outside the %2 to %3 Hz the monitor names.")
                            .arg(Hz(rate))
                            .arg(edid.minVerticalHz)
                            .arg(edid.maxVerticalHz);
    } else if (edid.maxVerticalHz == 0 && edid.nativeRefresh > 0 && rate < edid.nativeRefresh - kSameRate) {
        // The native mode's rate is the yardstick only when the EDID gives no highest rate.
        check.warning = QStringLiteral("The screen runs at %1, below the native mode's %2.")
                            .arg(Hz(rate), Hz(edid.nativeRefresh));
    }
    return check;
}

CSignalCheck CheckScale(const CScreenFacts& facts) {
    CSignalCheck check{QStringLiteral("scale"),
                       QStringLiteral("Scale factor"),
                       QString::number(facts.scaleFactor, 'g', 4),
                       {}};
    // 1.25 lies 0.25 from the nearest whole number and warns; the small tolerance lets a 2 with a
    // floating-point error pass as whole.
    if (std::abs(facts.scaleFactor - std::round(facts.scaleFactor)) > 1e-6) {
        check.warning = QStringLiteral("A fractional scale factor (%1) makes programs that are not drawn "
                                       "for it look soft; the test patterns are drawn 1:1 all the same.")
                            .arg(check.found);
    }
    return check;
}

CSignalCheck CheckDepth(const CScreenFacts& facts, int surfaceBitsPerColor) {
    // The window's surface goes before the screen's depth, since it is what the patterns are drawn
    // on.
    const int bits = surfaceBitsPerColor > 0 ? surfaceBitsPerColor : facts.BitsPerColor();
    CSignalCheck check{
        QStringLiteral("depth"),
        QStringLiteral("Bits per colour"),
        bits > 0 ? QStringLiteral("%1 (%2screen depth %3)")
                       .arg(bits)
                       .arg(surfaceBitsPerColor > 0 ? QStringLiteral("the window's surface; ") : QString())
                       .arg(facts.depth)
                 : QStringLiteral("not known"),
        {}};
    // A monitor that takes more bits is told in the finding and raises no warning; unknown bits
    // (0) are not compared.
    if (facts.edid && facts.edid->bitsPerColor > bits && bits > 0)
        check.found += QStringLiteral("; the monitor takes %1").arg(facts.edid->bitsPerColor);
    return check;
}

std::vector<CSignalCheck> SignalChecks(const CScreenFacts& facts, const CSignalInput& input) {
    const QString& frameClock = input.frameClock;
    return {CheckMode(facts),
            CheckRefresh(facts, input.measuredRate),
            CheckScale(facts),
            CheckDepth(facts, input.surfaceBitsPerColor),
            {QStringLiteral("frameClock"),
             QStringLiteral("Frame clock"),
             frameClock.isEmpty() ? QStringLiteral("not known") : frameClock,
             {}}};
}

} // namespace vistrel
