/*
 * Feeds presentation times, most of them from a simulated display with jitter and skipped frames,
 * to a frame clock and checks the refresh rate, frame numbers and drops it derives. Each
 * presentation returns how many display frames it moved on: 1 normally, more after a gap, 0 when
 * it is ignored. Those returns add up to the frame number, and what exceeds 1 in them is the
 * dropped count. Times are in nanoseconds, jitter in milliseconds. Being synced needs a clock told
 * that the display times it, as well as frames that keep close to their line.
 */
#include "simulated_display.h"
#include "timing/frame_clock.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

class FrameClockRates : public ::testing::TestWithParam<double> {
protected:
    // Feeds `seconds` of the display's frames; returns how many frames the clock counted in all.
    std::int64_t Feed(CSimulatedDisplay& display, double seconds) {
        std::int64_t frames = 0;
        // Counts presentations, not display frames, and rounds down: 2 s at 59.94 Hz is 119 calls.
        // With skipped frames the display therefore ends further on than this count.
        const auto count = std::int64_t(seconds * GetParam());
        for (std::int64_t i = 0; i < count; ++i)
            frames += m_clock.AddPresentation(display.Next());
        return frames;
    }
    CFrameClock m_clock;
};

TEST_P(FrameClockRates, RateConvergesUnderJitterAndNoFrameCountsAsDropped) {
    const double rate = GetParam();
    // Several displays, each with its own jitter: the first frames of one may happen to mislead.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        // The fixture's one clock serves all eight displays, so it must forget the last one's
        // times and numbers before the next starts.
        m_clock.Reset();
        CSimulatedDisplay display(rate, 1.0, seed);
        m_clock.SetDisplayTimed(true);
        Feed(display, 2);
        EXPECT_TRUE(m_clock.IsMeasured());
        EXPECT_NEAR(m_clock.RefreshRate(), rate, 0.05) << "seed " << seed;
        // Ten seconds in all now, so the rate must be five times closer than after the first two.
        Feed(display, 8);
        EXPECT_NEAR(m_clock.RefreshRate(), rate, 0.01) << "seed " << seed;
        EXPECT_EQ(m_clock.DroppedFrames(), 0) << "seed " << seed;
        EXPECT_EQ(m_clock.FrameNumber(), display.Frame()) << "seed " << seed;
        EXPECT_TRUE(m_clock.IsSynced()) << "seed " << seed;
    }
}

// The skipped frame shows only as a return of 2, so 500 presentations end at frame 501 with one
// drop. The 200 frames after the gap prove that it is neither counted again nor shifts the
// numbering.
TEST_P(FrameClockRates, OneSkippedFrameCountsOnceAndKeepsTheNumbering) {
    CSimulatedDisplay display(GetParam(), 1.0);
    display.Skip(300);
    m_clock.SetDisplayTimed(true);
    for (int i = 1; i < 299; ++i)
        ASSERT_EQ(m_clock.AddPresentation(display.Next()), 1) << "frame " << i;
    EXPECT_EQ(m_clock.AddPresentation(display.Next()), 1); // 299
    EXPECT_EQ(m_clock.AddPresentation(display.Next()), 2); // 301: 300 was never shown
    EXPECT_EQ(m_clock.DroppedFrames(), 1);
    for (int i = 0; i < 200; ++i)
        m_clock.AddPresentation(display.Next());
    EXPECT_EQ(m_clock.DroppedFrames(), 1);
    EXPECT_EQ(m_clock.FrameNumber(), display.Frame());
    EXPECT_NEAR(m_clock.RefreshRate(), GetParam(), 0.05);
}

TEST_P(FrameClockRates, EachOfSeveralSkippedFramesCountsOnce) {
    CSimulatedDisplay display(GetParam(), 1.0);
    // 100 to 102 are one gap of three frames, the other two stand alone: five drops from three
    // gaps. All lie within the 3 s fed even at the lowest rate.
    for (std::int64_t frame : {100, 101, 102, 130, 170})
        display.Skip(frame);
    m_clock.SetDisplayTimed(true);
    const std::int64_t counted = Feed(display, 3);
    EXPECT_EQ(m_clock.DroppedFrames(), 5);
    EXPECT_EQ(counted, display.Frame());
    // Clears the count of drops alone; the measurement stays, so the clock is still synced.
    m_clock.ResetDropped();
    EXPECT_EQ(m_clock.DroppedFrames(), 0);
    EXPECT_TRUE(m_clock.IsSynced());
}

// SetDisplayTimed is left out here, so even a steady 0.1 ms jitter and a correct rate must not
// count as synced.
TEST_P(FrameClockRates, TimerFramesAreMeasuredButNeverSynced) {
    CSimulatedDisplay display(GetParam(), 0.1);
    Feed(display, 1);
    EXPECT_NEAR(m_clock.RefreshRate(), GetParam(), 0.05);
    EXPECT_FALSE(m_clock.IsSynced());
}

INSTANTIATE_TEST_SUITE_P(Displays, FrameClockRates, ::testing::Values(60.0, 144.0, 240.0, 59.94));

TEST(FrameClock, SaysNothingBeforeItHasMeasured) {
    CFrameClock clock;
    clock.SetDisplayTimed(true);
    EXPECT_EQ(clock.RefreshRate(), 0);
    EXPECT_EQ(clock.FrameNumber(), 0);
    EXPECT_EQ(clock.AddPresentation(1000), 1);
    EXPECT_EQ(clock.FrameNumber(), 1);
    // With the frame before the loop this makes kWarmUp presentations, one interval short of
    // kWarmUp. The next one completes the intervals, and only then is there a rate.
    for (int i = 1; i < CFrameClock::kWarmUp; ++i)
        clock.AddPresentation(1000 + i * 16'666'667LL);
    EXPECT_FALSE(clock.IsMeasured());
    EXPECT_FALSE(clock.IsSynced());
    clock.AddPresentation(1000 + CFrameClock::kWarmUp * 16'666'667LL);
    EXPECT_TRUE(clock.IsMeasured());
    EXPECT_NEAR(clock.RefreshRate(), 60, 0.001);
}

// A repeated or earlier time returns 0 and leaves both the presentations and the frame number as
// they were.
TEST(FrameClock, IgnoresTimestampsThatDoNotMoveForward) {
    CFrameClock clock;
    EXPECT_EQ(clock.AddPresentation(5'000'000), 1);
    EXPECT_EQ(clock.AddPresentation(5'000'000), 0);
    EXPECT_EQ(clock.AddPresentation(4'000'000), 0);
    EXPECT_EQ(clock.Presentations(), 1);
    EXPECT_EQ(clock.FrameNumber(), 1);
}

TEST(FrameClock, FramesFarOffTheirLineAreNotSynced) {
    // Frames up to 8 ms either side of their time: a measured average, but nothing a display would do.
    CFrameClock clock;
    clock.SetDisplayTimed(true);
    CSimulatedDisplay display(60, 8.0);
    for (int i = 0; i < 600; ++i)
        clock.AddPresentation(display.Next());
    EXPECT_TRUE(clock.IsMeasured());
    EXPECT_FALSE(clock.IsSynced());
}

TEST(FrameClock, MeasuresAgainWhenTheDisplayChangesItsRate) {
    CFrameClock clock;
    clock.SetDisplayTimed(true);
    CSimulatedDisplay slow(60, 0.5);
    std::int64_t t = 0;
    // Keeps the last slow time in t, so that the faster frames follow it without a gap or a step
    // back.
    for (int i = 0; i < 300; ++i)
        clock.AddPresentation(t = slow.Next());
    EXPECT_NEAR(clock.RefreshRate(), 60, 0.05);
    // Each time is computed from t, not from the one before, so rounding to whole nanoseconds does
    // not add up over the 1000 frames.
    for (int i = 1; i <= 1000; ++i)
        clock.AddPresentation(t + std::int64_t(i * 1e9 / 144));
    EXPECT_NEAR(clock.RefreshRate(), 144, 0.01);
    EXPECT_TRUE(clock.IsSynced());
}

// A display that numbers its frames: its gaps count as they are, though its times wander by almost a
// period, which time alone numbers less surely.
TEST(FrameClock, ADisplaysFrameCounterNumbersTheFramesWhateverTheTimesSay) {
    struct CCase {
        const char* name;
        std::int64_t skippedFrom, skippedTo; // display frames never presented, [from, to)
        double jitterMs;
    };
    const CCase cases[] = {{"none", 0, 0, 3.4},
                           {"one", 200, 201, 3.4},
                           {"a stop of 14", 300, 314, 3.4},
                           {"steady, 3", 150, 153, 0.1}};
    for (const CCase& c : cases) {
        CFrameClock clock;
        clock.SetDisplayTimed(true);
        // A period at 144 Hz is 6.9 ms, so jitter of 3.4 ms either way can move two neighbours by
        // nearly a whole one.
        CSimulatedDisplay display(144, c.jitterMs, 7);
        for (std::int64_t frame = c.skippedFrom; frame < c.skippedTo; ++frame)
            display.Skip(frame);
        std::int64_t moved = 0;
        for (int i = 0; i < 500; ++i) {
            const std::int64_t time = display.Next();
            // The counter starts far from the clock's own numbering: only its differences count,
            // and the first frame is still number 1.
            moved += clock.AddPresentation(time, 5000 + display.Frame());
        }
        EXPECT_EQ(clock.DroppedFrames(), c.skippedTo - c.skippedFrom) << c.name;
        EXPECT_EQ(moved, display.Frame()) << c.name;
        EXPECT_EQ(clock.FrameNumber(), display.Frame()) << c.name;
    }
}

// A counter that stands still names no new frame; one that goes back is another display's (the window
// moved to another screen), so the times number that frame and the counter counts on from there.
TEST(FrameClock, ACounterThatStandsStillIsIgnoredAndOneThatGoesBackStartsAfresh) {
    CFrameClock clock;
    constexpr std::int64_t kPeriod = 16'666'667;
    std::int64_t t = 1'000'000'000;
    EXPECT_EQ(clock.AddPresentation(t, 1000), 1);
    // t itself is not moved, so the next frame comes a full period after the first one.
    EXPECT_EQ(clock.AddPresentation(t + kPeriod / 2, 1000), 0);
    for (std::int64_t counter = 1001; counter <= 1020; ++counter)
        EXPECT_EQ(clock.AddPresentation(t += kPeriod, counter), 1);
    // From 1020 to 1023 is three frames on, two of them dropped. The step from 40 to 42 below adds
    // the third drop, while the fall from 1023 to 40 adds none.
    EXPECT_EQ(clock.AddPresentation(t += 3 * kPeriod, 1023), 3);
    EXPECT_EQ(clock.AddPresentation(t += kPeriod, 40), 1);
    EXPECT_EQ(clock.AddPresentation(t += 2 * kPeriod, 42), 2);
    // Without a counter the times number the frame again.
    EXPECT_EQ(clock.AddPresentation(t += kPeriod), 1);
    EXPECT_EQ(clock.DroppedFrames(), 3);
}

TEST(FrameClock, ResetForgetsEverything) {
    CFrameClock clock;
    CSimulatedDisplay display(144, 0.5);
    display.Skip(50);
    for (int i = 0; i < 100; ++i)
        clock.AddPresentation(display.Next());
    ASSERT_EQ(clock.DroppedFrames(), 1);
    clock.Reset();
    EXPECT_EQ(clock.DroppedFrames(), 0);
    EXPECT_EQ(clock.FrameNumber(), 0);
    EXPECT_FALSE(clock.IsMeasured());
    // A last time kept across the reset would make this early stamp return 0.
    EXPECT_EQ(clock.AddPresentation(1), 1);
}

} // namespace
