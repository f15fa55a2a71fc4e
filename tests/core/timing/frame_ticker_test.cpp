#include "test_support.h"
#include "timing/frame_clock.h"
#include "timing/frame_ticker.h"

#include <QObject>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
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

// A compositor that tells which display frame each window update goes out in: the announcements carry that
// frame's time and number, and an update it cannot place yet keeps the clock's time.
TEST(FrameTicker, AnnouncesTheDisplayFrameTheWindowSystemPlacesAnUpdateIn) {
    QWindow window;
    window.resize(64, 64);
    window.show();
    CFrameTicker ticker;
    constexpr std::int64_t kPeriod = 16'666'667;
    // Updates arrive 1.3 display frames apart, so now and then the display shows one frame twice.
    std::int64_t now = 0;
    ticker.SetClock([&] { return now += kPeriod * 13 / 10; });
    ticker.SetSource(CFrameTicker::ESource::WindowUpdates);
    std::vector<std::pair<qint64, std::int64_t>> announced;
    QObject::connect(&ticker, &CFrameTicker::FramePresented,
                     [&](qint64 t) { announced.emplace_back(t, ticker.Counter()); });
    ASSERT_TRUE(ticker.Start(&window));
    int asked = 0;
    ticker.SetDisplayFrame([&](std::int64_t at, std::int64_t* time, std::int64_t* counter) {
        if (++asked == 1)
            return false; // no word from the compositor yet
        *counter = at / kPeriod + 1;
        *time = *counter * kPeriod;
        return true;
    });
    ASSERT_TRUE(WaitFor([&] { return announced.size() >= 8; }));
    ticker.Stop();
    EXPECT_EQ(announced[0].second, -1);
    EXPECT_EQ(announced[0].first, kPeriod * 13 / 10);
    std::set<std::int64_t> gaps;
    for (std::size_t i = 1; i < announced.size(); ++i) {
        EXPECT_EQ(announced[i].first, announced[i].second * kPeriod) << i;
        if (i > 1)
            gaps.insert(announced[i].second - announced[i - 1].second);
    }
    EXPECT_EQ(gaps, (std::set<std::int64_t>{1, 2}));
}

// A display of the test's own at 60 Hz: it answers a request only when the test says so, and its clock
// moves only when the test moves it.
class FrameTickerSource : public ::testing::Test {
protected:
    static constexpr std::int64_t kPeriod = 16'666'667;
    void SetUp() override {
        m_ticker.SetClock([this] { return m_now; });
        QObject::connect(&m_ticker, &CFrameTicker::FramePresented, [this](qint64 t) {
            m_times.push_back(t);
            m_clock.AddPresentation(t);
        });
        m_clock.SetDisplayTimed(true);
        m_ticker.StartSource([this] { ++m_requests; }, true, 60);
    }
    // The source answers the frame asked for, a period after the last.
    void Answer() {
        m_now += kPeriod;
        m_ticker.FrameArrived();
    }

    CFrameTicker m_ticker;
    CFrameClock m_clock;
    std::int64_t m_now = 1'000'000'000;
    int m_requests = 0;
    std::vector<qint64> m_times;
};

TEST_F(FrameTickerSource, AsksForEachFrameAfterTheLastCame) {
    EXPECT_TRUE(m_ticker.IsDisplayTimed());
    EXPECT_EQ(m_requests, 1);
    for (int i = 0; i < 20; ++i)
        Answer();
    EXPECT_EQ(m_requests, 21);
    EXPECT_EQ(m_times.size(), 20u);
    EXPECT_EQ(m_clock.DroppedFrames(), 0);
    EXPECT_FALSE(m_ticker.IsStalled());
    // An update at the same moment as the last frame is none of the display's.
    m_ticker.FrameArrived();
    EXPECT_EQ(m_times.size(), 20u);
}

// A source that says when its frames were shown and numbers them: the announcement carries its time, not
// the moment it arrived, and its number; a frame the ticker's own timer stands in for has none.
TEST_F(FrameTickerSource, AnnouncesTheTimeAndNumberTheSourceGives) {
    Answer();
    EXPECT_EQ(m_ticker.Counter(), -1);
    m_now += 3 * kPeriod;
    const std::int64_t shown = m_now - kPeriod / 2;
    m_ticker.FrameArrived(shown, 4242);
    ASSERT_EQ(m_times.size(), 2u);
    EXPECT_EQ(m_times.back(), shown);
    EXPECT_EQ(m_ticker.Counter(), 4242);
    // The display learnt its rate is 120 Hz: frames 8.3 ms apart are no longer too soon.
    m_ticker.SetNominalRate(120);
    EXPECT_NEAR(m_ticker.NominalPeriod(), 1e9 / 120, 1);
    m_ticker.FrameArrived(shown + 8'333'333, 4243);
    EXPECT_EQ(m_times.size(), 3u);
    m_ticker.Stop();
    EXPECT_EQ(m_ticker.Counter(), -1);
}

// Updates that come at once, as a window's do when it presented nothing and so awaits no frame callback,
// are no frames of a display that names its rate: announced, they would teach the clock a fraction of the
// display's period, which every later frame fits as well.
TEST_F(FrameTickerSource, TakesNoUpdateWithinHalfAPeriodForAFrame) {
    Answer();
    for (int i = 0; i < 4; ++i) {
        const int requests = m_requests;
        m_now += 2'000'000;
        m_ticker.FrameArrived();
        ASSERT_TRUE(WaitFor([&] { return m_requests > requests; })); // asked again, a moment later
    }
    EXPECT_EQ(m_times.size(), 1u);
    for (int i = 0; i < 40; ++i) {
        const int requests = m_requests;
        Answer();
        ASSERT_TRUE(m_requests > requests || WaitFor([&] { return m_requests > requests; }));
    }
    EXPECT_NEAR(m_clock.RefreshRate(), 60, 0.5);
    EXPECT_EQ(m_clock.DroppedFrames(), 0);
}

// The source stops answering and loses the frame it owed: the ticker goes on by its timer, counting the
// frames that passed as dropped, keeps asking, and follows the source again once it answers.
TEST_F(FrameTickerSource, GoesOnByItselfWhenTheSourceStalls) {
    for (int i = 0; i < 20; ++i)
        Answer();
    const std::int64_t frame = m_clock.FrameNumber();
    const int requests = m_requests;
    m_now += 5 * kPeriod;
    ASSERT_TRUE(WaitFor([&] { return m_clock.FrameNumber() > frame; }));
    EXPECT_TRUE(m_ticker.IsStalled());
    EXPECT_EQ(m_ticker.Stalls(), 1);
    EXPECT_EQ(m_clock.FrameNumber(), frame + 5);
    EXPECT_EQ(m_clock.DroppedFrames(), 4);
    EXPECT_GT(m_requests, requests);

    // Stalled, the timer stands in for every frame.
    m_now += kPeriod;
    ASSERT_TRUE(WaitFor([&] { return m_clock.FrameNumber() > frame + 5; }));
    EXPECT_EQ(m_clock.FrameNumber(), frame + 6);
    EXPECT_EQ(m_clock.DroppedFrames(), 4);

    Answer();
    EXPECT_FALSE(m_ticker.IsStalled());
    EXPECT_EQ(m_times.back(), m_now);
    EXPECT_EQ(m_clock.FrameNumber(), frame + 7);
    EXPECT_EQ(m_ticker.Stalls(), 1);

    m_ticker.Stop();
    const std::size_t atStop = m_times.size();
    m_ticker.FrameArrived();
    int probeFrames = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { ++probeFrames; });
    probe.start(20);
    ASSERT_TRUE(WaitFor([&] { return probeFrames >= 8; })); // past several stall periods
    EXPECT_EQ(m_times.size(), atStop);
}

// Without display timing the timer keeps absolute deadlines at the nominal rate: every announced time is
// a whole number of periods after the start, whatever the event loop's delays.
TEST(FrameTickerTimer, AnnouncesFramesOnTheNominalRatesDeadlines) {
    QWindow window;
    window.resize(64, 64);
    window.show();
    CFrameTicker ticker;
    std::vector<qint64> times;
    QObject::connect(&ticker, &CFrameTicker::FramePresented, [&](qint64 t) { times.push_back(t); });
    ticker.SetSource(CFrameTicker::ESource::Timer);
    ASSERT_TRUE(ticker.Start(&window));
    EXPECT_FALSE(ticker.IsDisplayTimed());
    const double period = ticker.NominalPeriod();
    EXPECT_GE(period, 1e6);
    ASSERT_TRUE(WaitFor([&] { return times.size() >= 6; }));
    for (std::size_t i = 1; i < times.size(); ++i) {
        const double periods = double(times[i] - times[0]) / period;
        EXPECT_GE(periods, double(i) - 0.01);
        EXPECT_NEAR(periods, std::round(periods), 1e-6) << i;
    }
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
