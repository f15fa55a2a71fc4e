// The rate of a video mode from its timing, and what the info panel says of a measured rate against it.
#include "timing/display_clock.h"

#include <gtest/gtest.h>

#include <set>

using namespace vistrel;

namespace {

// The seven lines go into a set, so two clocks sharing a text would leave it short of 7. The
// prefix alone is 13 characters, and the length check therefore asks for at least 8 more that
// describe the clock. A clock added to this list raises the expected size too.
TEST(DisplayClock, EveryClockHasALineOfItsOwn) {
    std::set<QString> lines;
    for (const EDisplayClock clock :
         {EDisplayClock::Vblank, EDisplayClock::SimulatedVblank, EDisplayClock::Xwayland,
          EDisplayClock::CompositingManager, EDisplayClock::CompositorFeedback,
          EDisplayClock::CompositorCallbacks, EDisplayClock::Timer}) {
        const QString line = DisplayClockLine(clock);
        EXPECT_TRUE(line.startsWith("Frame clock: ")) << line.toStdString();
        EXPECT_GT(line.size(), 20) << line.toStdString();
        lines.insert(line);
    }
    EXPECT_EQ(lines.size(), 7u);
}

// The plain case divides 148.5e6 by 2200 * 1125 = 2,475,000 pixels and gets 60. Interlacing
// doubles the quotient (74.25e6 gives 30, then 60 fields), and double scan halves it (25.175e6 /
// 420,000 = 59.94, then 29.97). A zero dot clock or a zero total must give 0, not a division by
// zero.
TEST(DisplayClock, ModeRateIsTheDotClockOverAFramesPixels) {
    struct CCase {
        const char* name;
        double dotClock;
        int hTotal, vTotal;
        bool interlaced, doubleScan;
        double rate;
    };
    for (const CCase& c : {
             CCase{"CEA 1080p60", 148.5e6, 2200, 1125, false, false, 60.0},
             CCase{"1080p59.94", 148.352e6, 2200, 1125, false, false, 59.9402},
             CCase{"4K at 144 Hz, reduced blanking", 1333.32e6, 3920, 2362, false, false, 144.0},
             CCase{"1080i: two fields a frame", 74.25e6, 2200, 1125, true, false, 60.0},
             CCase{"double scan: each line twice", 25.175e6, 800, 525, false, true, 29.97},
             CCase{"a virtual server's mode", 0, 0, 0, false, false, 0},
             CCase{"no totals", 148.5e6, 0, 1125, false, false, 0},
         })
        EXPECT_NEAR(ModeRate(c.dotClock, c.hTotal, c.vTotal, c.interlaced, c.doubleScan), c.rate, 0.01)
            << c.name;
}

// 59.94 against 60 is 0.1 % off and still agrees, while 144.01 does not. Zero is no rate on either
// side: a measured 0 means still measuring, a mode of 0 that nothing can be compared.
TEST(DisplayClock, TheMeasuredRateIsCheckedAgainstTheModes) {
    struct CCase {
        double measured, mode;
        const char* line;
    };
    for (const CCase& c : {
             CCase{60.01, 60.0, "Display mode 1920x1080 at 60.00 Hz: the display's frames agree"},
             CCase{59.94, 60.0, "Display mode 1920x1080 at 60.00 Hz: the display's frames agree"},
             CCase{144.01, 60.0,
                   "Display mode 1920x1080 at 60.00 Hz: the display's frames come at 144.01 Hz instead"},
             CCase{0, 60.0, "Display mode 1920x1080 at 60.00 Hz, measuring..."},
             CCase{60.0, 0, "Display mode 1920x1080: no timing to check the measured rate against"},
         })
        EXPECT_EQ(RefreshAgreementLine(c.measured, c.mode, "1920x1080").toStdString(), c.line)
            << c.measured << " " << c.mode;
}

} // namespace
