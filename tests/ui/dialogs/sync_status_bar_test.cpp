/*
 * Feeds presentation times from a simulated 60 Hz display into a CFrameClock and checks the status
 * line and lamp made from that clock. Each table row runs the parameterised test once, covering
 * both settings of display timing, with and without skipped frames. A separate test covers a clock
 * too new to give a rate.
 */
#include "dialogs/sync_status_bar.h"
#include "simulated_display.h"
#include "test_support.h"
#include "timing/frame_clock.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

struct SStatusCase {
    const char* name;
    bool displayTimed;
    int skipped;      // display frames never presented among the first 200
    const char* text; // what the line says
    ELamp lamp;
};

class SyncStatusLine : public ::testing::TestWithParam<SStatusCase> {};

// Only display-timed frames count dropped ones; a timer's line says the count is unknown.
TEST_P(SyncStatusLine, SaysWhatTheFramesShow) {
    const SStatusCase& c = GetParam();
    CSimulatedDisplay display(60, 0.2);
    // Skips are set before the loop below can reach them: two skips take out frames 100 and 110,
    // well inside the 200 that are run.
    for (int i = 0; i < c.skipped; ++i)
        display.Skip(100 + 10 * i);
    CFrameClock clock;
    clock.SetDisplayTimed(c.displayTimed);
    while (display.Frame() < 200)
        clock.AddPresentation(display.Next());
    EXPECT_EQ(FrameStatusText(clock, 2).toStdString(), c.text);
    EXPECT_EQ(LampFor(clock), c.lamp);
}

const SStatusCase kStatusCases[] = {
    {"synced", true, 0, "Synced at 60.00 Hz, 2 px/frame = 120.0 px/s, 0 dropped", ELamp::Green},
    {"synced with drops", true, 2, "Synced at 60.00 Hz, 2 px/frame = 120.0 px/s, 2 dropped", ELamp::Red},
    {"timer", false, 0, "Not synced (60.00 Hz by a timer), 2 px/frame = 120.0 px/s, dropped frames unknown",
     ELamp::Off},
    {"timer that ran late", false, 2,
     "Not synced (60.00 Hz by a timer), 2 px/frame = 120.0 px/s, dropped frames unknown", ELamp::Off},
};

INSTANTIATE_TEST_SUITE_P(Cases, SyncStatusLine, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return RowName(info.param.name); });

TEST(SyncStatusMeasuring, SaysWhileItMeasures) {
    CFrameClock clock;
    // A single presentation gives no interval, so there is no rate yet and the wording depends on
    // display timing alone.
    clock.AddPresentation(1000);
    EXPECT_EQ(FrameStatusText(clock, 1), "Not synced (frames by a timer), measuring...");
    clock.SetDisplayTimed(true);
    EXPECT_EQ(FrameStatusText(clock, 1), "Measuring the refresh rate...");
}

} // namespace
