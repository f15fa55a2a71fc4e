#include "timing/multimedia_timer.h"
#include "wait_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace vistrel;

namespace {

using namespace std::chrono_literals;

struct CCounter {
    std::atomic<int> ticks{0};
    std::atomic<int> inTick{0};
    std::atomic<bool> stopped{false};
    std::atomic<int> ticksAfterStop{0};
    void Tick() {
        ++inTick;
        if (stopped)
            ++ticksAfterStop;
        ++ticks;
        std::this_thread::sleep_for(200us); // widen the window a racing Stop would hit
        --inTick;
    }
};

// Asks every millisecond, for two seconds at most.
constexpr int kWaitMs = 2000;
constexpr int kPollMs = 1;

TEST(MultimediaTimerTest, RefusesChangesWhileRunningAndPeriodsOutsideTheDeviceRange) {
    CCounter counter;
    CMultimediaTimer<CCounter> timer;
    EXPECT_EQ(timer.Period(), 1000u);
    EXPECT_FALSE(timer.SetPeriod(0));
    EXPECT_FALSE(timer.SetPeriod(1000001));
    EXPECT_TRUE(timer.SetPeriod(1));
    EXPECT_TRUE(timer.SetOwner(&counter, &CCounter::Tick));
    EXPECT_TRUE(timer.Start());
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_FALSE(timer.Start());
    EXPECT_FALSE(timer.SetPeriod(5));
    EXPECT_FALSE(timer.SetOwner(&counter, &CCounter::Tick));
    EXPECT_TRUE(WaitFor([&] { return counter.ticks > 3; }, kWaitMs, kPollMs));
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_TRUE(timer.SetPeriod(5));
}

TEST(MultimediaTimerTest, NoTickRunsAfterStopReturns) {
    // Stops before the first tick, right after one began and after a few. The counters live on, so a
    // tick that still came would show in the later rounds' counts.
    std::vector<std::unique_ptr<CCounter>> counters;
    std::vector<int> atStop;
    for (int round = 0; round < 50; ++round) {
        auto& counter = *counters.emplace_back(std::make_unique<CCounter>());
        CMultimediaTimer<CCounter> timer;
        timer.SetPeriod(1);
        timer.SetOwner(&counter, &CCounter::Tick);
        ASSERT_TRUE(timer.Start());
        ASSERT_TRUE(WaitFor([&] { return counter.ticks >= round % 4; }, kWaitMs, kPollMs));
        timer.Stop();
        counter.stopped = true;
        EXPECT_EQ(counter.inTick, 0) << round;
        atStop.push_back(counter.ticks);
    }
    for (std::size_t i = 0; i < counters.size(); ++i) {
        EXPECT_EQ(counters[i]->ticks, atStop[i]) << i;
        EXPECT_EQ(counters[i]->ticksAfterStop, 0) << i;
    }
}

TEST(MultimediaTimerTest, DestroyingARunningTimerStopsItBeforeTheOwnerGoes) {
    for (int round = 0; round < 20; ++round) {
        auto counter = std::make_unique<CCounter>();
        {
            CMultimediaTimer<CCounter> timer;
            timer.SetPeriod(1);
            timer.SetOwner(counter.get(), &CCounter::Tick);
            timer.Start();
            ASSERT_TRUE(WaitFor([&] { return counter->ticks >= round % 3; }, kWaitMs, kPollMs));
        }
        EXPECT_EQ(counter->inTick, 0);
        counter.reset(); // a tick touching the freed owner would show under the address sanitizer
    }
}

TEST(MultimediaTimerTest, RestartsAfterStopAndCountsDownRemainingTicks) {
    CCounter counter;
    CMultimediaTimer<CCounter> timer;
    timer.SetPeriod(1);
    timer.SetOwner(&counter, &CCounter::Tick);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(timer.Start());
        timer.Stop();
    }
    counter.ticks = 0;
    EXPECT_TRUE(timer.SetRemainingTicks(3));
    ASSERT_TRUE(timer.Start());
    EXPECT_TRUE(WaitFor([&] { return !timer.IsRunning(); }, kWaitMs, kPollMs));
    timer.Stop(); // waits for the thread that stopped itself: no tick can come after
    EXPECT_EQ(counter.ticks, 3);
}

// An owner that stops its own timer from the tick, as a window closing from its tick would.
struct CSelfStopper {
    CMultimediaTimer<CSelfStopper> timer;
    std::atomic<int> ticks{0};
    void Tick() {
        if (++ticks == 2)
            timer.Stop();
    }
};

TEST(MultimediaTimerTest, StopFromInsideTheTickDoesNotDeadlock) {
    CSelfStopper owner;
    owner.timer.SetPeriod(1);
    owner.timer.SetOwner(&owner, &CSelfStopper::Tick);
    ASSERT_TRUE(owner.timer.Start());
    EXPECT_TRUE(WaitFor([&] { return !owner.timer.IsRunning(); }, kWaitMs, kPollMs));
    owner.timer.Stop(); // waits for the thread that stopped itself: no tick can come after
    EXPECT_EQ(owner.ticks, 2);
    ASSERT_TRUE(owner.timer.Start()); // and it can run again
    owner.timer.Stop();
}

} // namespace
