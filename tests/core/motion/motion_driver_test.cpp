#include "motion/motion_driver.h"
#include "simulated_display.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace vistrel;

namespace {

using EStart = CMotionDriver::EStart;

// A driver whose frame step and present are recorded; the test presents the frames.
class MotionDriverFrames : public ::testing::Test {
protected:
    void SetUp() override {
        m_driver.SetFrameStep([this](int frames) {
            m_steps.push_back(frames);
            return m_changed;
        });
        m_driver.SetPresent([this](const QRect& rect) { m_presented.push_back(rect); });
    }
    // Presents frames until the clock has measured the rate.
    void WarmUp() {
        while (!m_driver.Clock().IsMeasured())
            m_driver.OnFramePresented(m_display.Next());
        m_steps.clear();
        m_presented.clear();
    }

    CMotionDriver m_driver;
    CSimulatedDisplay m_display{60, 0}; // steady, so a gap of n periods is n frames exactly
    QRect m_changed;                    // what the next step says it changed
    std::vector<int> m_steps;
    std::vector<QRect> m_presented;
};

struct CGap {
    const char* name;
    double periods; // from the last presented frame
    int frames;     // the step is asked to move
};

class MotionDriverGaps : public MotionDriverFrames, public ::testing::WithParamInterface<CGap> {};

// Each frame moves the picture as many frames on as passed, but never further than the bound.
TEST_P(MotionDriverGaps, StepMovesThePassedFramesUpToTheBound) {
    WarmUp();
    const std::int64_t last = m_display.Next();
    m_driver.OnFramePresented(last);
    m_driver.OnFramePresented(last + std::int64_t(GetParam().periods * m_display.Period()));
    ASSERT_EQ(m_steps.size(), 2u);
    EXPECT_EQ(m_steps[0], 1);
    EXPECT_EQ(m_steps[1], GetParam().frames);
    EXPECT_EQ(m_presented.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, MotionDriverGaps,
    ::testing::Values(CGap{"NextFrame", 1, 1}, CGap{"OneSkipped", 2, 2},
                      CGap{"JustBelowTheBound", CFrameClock::kMaxCatchUp - 1, CFrameClock::kMaxCatchUp - 1},
                      CGap{"SuspendedMachine", 10.0 * CFrameClock::kMaxCatchUp, CFrameClock::kMaxCatchUp}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame that changed nothing still presents a pixel, or the display would send no further frames; a
// frame that changed something presents just that.
TEST_F(MotionDriverFrames, PresentsTheChangeOrOnePixelToKeepFramesComing) {
    m_driver.OnFramePresented(m_display.Next());
    m_changed = QRect(40, 30, 20, 10);
    m_driver.OnFramePresented(m_display.Next());
    EXPECT_EQ(m_presented, (std::vector<QRect>{CMotionDriver::kKeepFramesComing, m_changed}));
    EXPECT_EQ(CMotionDriver::kKeepFramesComing, QRect(0, 0, 1, 1));
}

// A timestamp that does not move on is no frame: nothing moves and nothing is presented.
TEST_F(MotionDriverFrames, TimestampThatDoesNotMoveOnIsNoFrame) {
    const std::int64_t time = m_display.Next();
    m_driver.OnFramePresented(time);
    m_driver.OnFramePresented(time);
    m_driver.OnFramePresented(time - 1000);
    EXPECT_EQ(m_steps, std::vector<int>{1});
    EXPECT_EQ(m_presented.size(), 1u);
}

struct CTimerStart {
    const char* name;
    std::uint32_t period;
    bool runningBefore;
    EStart result;
};

class MotionDriverTimerStart : public ::testing::TestWithParam<CTimerStart> {};

TEST_P(MotionDriverTimerStart, RefusesPeriodsOutsideTheRangeAndASecondStart) {
    const CTimerStart c = GetParam();
    CMotionDriver driver;
    if (c.runningBefore) {
        ASSERT_EQ(driver.StartTimer(10), EStart::Started);
    }
    EXPECT_EQ(driver.StartTimer(c.period), c.result);
    EXPECT_EQ(driver.IsTimerRunning(), c.runningBefore || c.result == EStart::Started);
    driver.Stop();
    EXPECT_FALSE(driver.IsTimerRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Starts, MotionDriverTimerStart,
    ::testing::Values(
        CTimerStart{"Shortest", CMultimediaTimer<CMotionDriver>::kMinPeriod, false, EStart::Started},
        CTimerStart{"Longest", CMultimediaTimer<CMotionDriver>::kMaxPeriod, false, EStart::Started},
        CTimerStart{"ZeroPeriod", 0, false, EStart::TimerRefused},
        CTimerStart{"BeyondTheLongest", CMultimediaTimer<CMotionDriver>::kMaxPeriod + 1, false,
                    EStart::TimerRefused},
        CTimerStart{"WhileRunning", 10, true, EStart::TimerRefused}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MotionDriverStart, FramesNeedAWindowAndOneWayRunsAtATime) {
    CMotionDriver driver;
    CWindowFrames none;
    EXPECT_EQ(driver.StartFrames(none), EStart::NoWindow);
    EXPECT_FALSE(driver.IsFrameDriven());

    QWindow window;
    window.resize(64, 48);
    window.show();
    ASSERT_EQ(driver.StartTimer(10), EStart::Started);
    CWindowFrames frames(&window);
    EXPECT_EQ(driver.StartFrames(frames), EStart::Started);
    EXPECT_TRUE(driver.IsFrameDriven());
    EXPECT_FALSE(driver.IsTimerRunning());
    // The headless platform does not time its frames by a display.
    EXPECT_FALSE(driver.Clock().IsDisplayTimed());

    ASSERT_EQ(driver.StartTimer(10), EStart::Started);
    EXPECT_FALSE(driver.IsFrameDriven());
    driver.Stop();
    EXPECT_FALSE(driver.IsTimerRunning());
}

// A frame start measures afresh: the clock of an earlier run counts nothing of the new one.
TEST_F(MotionDriverFrames, FrameStartResetsTheClock) {
    WarmUp();
    QWindow window;
    window.show();
    CWindowFrames frames(&window);
    ASSERT_EQ(m_driver.StartFrames(frames), EStart::Started);
    EXPECT_FALSE(m_driver.Clock().IsMeasured());
    m_driver.Stop();
}

// The hand-over from another thread: every ask made while one waits comes to the UI thread as one show,
// and an ask after that show brings another.
TEST(MotionDriverHandOver, AsksFromAnotherThreadBecomeOneShowOnTheUiThread) {
    CMotionDriver driver;
    int shows = 0;
    QThread* shownOn = nullptr;
    QObject::connect(&driver, &CMotionDriver::ShowTicks, [&] {
        ++shows;
        shownOn = QThread::currentThread();
    });
    std::thread asker([&] {
        for (int i = 0; i < 100; ++i)
            driver.AskToShow();
    });
    asker.join();
    EXPECT_EQ(shows, 0); // nothing runs on the asking thread
    QCoreApplication::sendPostedEvents(&driver, QEvent::MetaCall);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(shownOn, QCoreApplication::instance()->thread());

    std::thread again([&] { driver.AskToShow(); });
    again.join();
    QCoreApplication::sendPostedEvents(&driver, QEvent::MetaCall);
    EXPECT_EQ(shows, 2);
}

// The timer's ticks run on the timer's thread and their change reaches the UI thread.
TEST(MotionDriverHandOver, TimerTicksOnItsOwnThreadAndTheUiThreadShows) {
    CMotionDriver driver;
    std::atomic<int> ticks{0};
    std::atomic<bool> tickedOnUiThread{false};
    QThread* const ui = QThread::currentThread();
    driver.SetTick([&] {
        if (QThread::currentThread() == ui)
            tickedOnUiThread = true;
        ++ticks;
        driver.AskToShow();
    });
    int shows = 0;
    QObject::connect(&driver, &CMotionDriver::ShowTicks, [&] { ++shows; });
    ASSERT_EQ(driver.StartTimer(1), EStart::Started);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows >= 3; }, 5000));
    driver.Stop();
    EXPECT_FALSE(tickedOnUiThread);
    EXPECT_GE(ticks.load(), shows);
}

} // namespace
