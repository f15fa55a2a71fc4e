#include "test_support.h"
#include "timing/frame_ticker.h"

#include <QObject>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace vistrel;

namespace {

// The ticker alone on a window: each announcement carries the clock's time, and none comes after Stop.
TEST(FrameTicker, AnnouncesWindowUpdatesWithTheClocksTimeUntilStopped) {
    QWindow window;
    window.resize(64, 64);
    window.show();
    CFrameTicker ticker;
    std::int64_t now = 1000;
    ticker.SetClock([&] { return now += 16'666'667; });
    ticker.SetSource(CFrameTicker::ESource::WindowUpdates);
    std::vector<qint64> times;
    QObject::connect(&ticker, &CFrameTicker::FramePresented, [&](qint64 t) { times.push_back(t); });
    ASSERT_TRUE(ticker.Start(&window));
    EXPECT_FALSE(ticker.IsDisplayTimed()); // the headless platform's updates follow no display
    ASSERT_TRUE(WaitFor([&] { return times.size() >= 4; }));
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_EQ(times[i] - times[i - 1], 16'666'667);
    ticker.Stop();
    const std::size_t atStop = times.size();
    int probeFrames = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { ++probeFrames; });
    probe.start(10);
    ASSERT_TRUE(WaitFor([&] { return probeFrames >= 5; }));
    EXPECT_EQ(times.size(), atStop);
    EXPECT_FALSE(ticker.Start(nullptr));
}

struct SPlatformCase {
    const char* platform;
    bool displayTimed;
};

class FrameTickerPlatform : public ::testing::TestWithParam<SPlatformCase> {};

TEST_P(FrameTickerPlatform, KnowsWhetherItFollowsTheDisplay) {
    EXPECT_EQ(CFrameTicker::IsDisplayTimedPlatform(GetParam().platform), GetParam().displayTimed);
}

const SPlatformCase kPlatforms[] = {{"wayland", true}, {"wayland-egl", true}, {"cocoa", true},
                                    {"xcb", false},    {"offscreen", false},  {"minimal", false},
                                    {"windows", false}};

INSTANTIATE_TEST_SUITE_P(Platforms, FrameTickerPlatform, ::testing::ValuesIn(kPlatforms),
                         [](const auto& info) { return RowName(info.param.platform); });

} // namespace
