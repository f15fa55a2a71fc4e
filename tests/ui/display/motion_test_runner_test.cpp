#include "catalogue/pattern_dispatch.h"
#include "display/demonstration_dlg.h"
#include "patterns/motion_tests.h"
#include "test_support.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

constexpr int kFrameSkip = 140;
constexpr int kMotionLanes = 141;

// The full-screen window on a motion test; the headless platform times no frames, so the ticker's
// timer counts them at the nominal rate.
class MotionTestWindow : public ::testing::Test {
protected:
    CDemonstrationDlg& Open(int pattern) {
        m_window = new CDemonstrationDlg(&m_settings.Store());
        m_window->SetPattern(pattern);
        m_window->resize(320, 200);
        m_window->show();
        m_window->repaint();
        EXPECT_TRUE(WaitFor([&] { return m_window->MotionTests().IsFrameDriven(); }));
        return *m_window;
    }
    void TearDown() override { delete m_window.data(); }
    CMotionTestRunner& Runner() { return m_window->MotionTests(); }
    std::int64_t ShownFrame() { return Runner().Shown().motionFrame; }
    // What a render of the frame the window shows draws.
    QImage Expected() {
        return RenderPatternImage(m_window->Pattern(), m_window->Surface().size(), Runner().Shown());
    }
    // Runs the event loop through `n` periods of the frames, whatever they do meanwhile.
    void LetPeriodsPass(int n) {
        int ticks = 0;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] { ++ticks; });
        probe.start(17);
        ASSERT_TRUE(WaitFor([&] { return ticks >= n; }));
    }

    CTempSettings m_settings;
    QPointer<CDemonstrationDlg> m_window;
};

// Frame after frame the surface is exactly the render of the frame it shows.
TEST_F(MotionTestWindow, EachFrameShownIsTheRenderOfItsNumber) {
    for (const int pattern : {kFrameSkip, kMotionLanes}) {
        Open(pattern);
        EXPECT_TRUE(Runner().IsFrameDriven());
        std::int64_t seen = -1;
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(WaitFor([&] { return ShownFrame() > seen; })) << pattern;
            seen = ShownFrame();
            EXPECT_EQ(m_window->Surface(), Expected()) << "pattern " << pattern << ", frame " << seen;
        }
        delete m_window.data();
    }
}

// Space stops the count where it stands and goes on from there; Enter moves to the other test, which
// starts at frame 0.
TEST_F(MotionTestWindow, SpacePausesAndGoesOnWhereItStood) {
    Open(kFrameSkip);
    ASSERT_TRUE(WaitFor([&] { return ShownFrame() >= 2; }));
    QTest::keyClick(m_window, Qt::Key_Space);
    EXPECT_TRUE(Runner().IsPaused());
    EXPECT_FALSE(Runner().IsFrameDriven());
    EXPECT_TRUE(m_window->MotionStatus().startsWith("Paused"));
    const std::int64_t paused = Runner().Content().motionFrame;
    LetPeriodsPass(6);
    EXPECT_EQ(Runner().Content().motionFrame, paused);
    QTest::keyClick(m_window, Qt::Key_Space);
    EXPECT_FALSE(Runner().IsPaused());
    ASSERT_TRUE(WaitFor([&] { return ShownFrame() > paused; }));
    EXPECT_LE(ShownFrame(), paused + 100); // on from where it stood, not from a clock

    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_EQ(m_window->Pattern(), kMotionLanes);
    m_window->repaint();
    EXPECT_LT(Runner().Shown().motionFrame, paused);
}

// Up and Down step Frame Skip's hold (and the cadence) and Motion Lanes' speed, within their limits,
// and the whole picture follows at once.
TEST_F(MotionTestWindow, UpAndDownChangeTheChoice) {
    Open(kFrameSkip);
    QTest::keyClick(m_window, Qt::Key_Space); // held still, so the render can be compared
    for (int i = 1; i < kFrameSkipChoices + 2; ++i) {
        QTest::keyClick(m_window, Qt::Key_Up);
        m_window->repaint();
        EXPECT_EQ(Runner().Shown().frameSkipChoice, std::min(i, kFrameSkipChoices - 1));
        EXPECT_EQ(m_window->Surface(), Expected());
    }
    QTest::keyClick(m_window, Qt::Key_Space);
    ASSERT_TRUE(WaitFor([&] { return m_window->MotionStatus().contains("24-fps cadence"); }));

    delete m_window.data();
    Open(kMotionLanes);
    QTest::keyClick(m_window, Qt::Key_Space);
    const int speed = Runner().PixelsPerFrame();
    QTest::keyClick(m_window, Qt::Key_Up);
    EXPECT_EQ(Runner().PixelsPerFrame(), speed + kLaneSpeedStep);
    QTest::keyClick(m_window, Qt::Key_Down);
    QTest::keyClick(m_window, Qt::Key_Down);
    m_window->repaint();
    EXPECT_EQ(Runner().Shown().laneSpeed, speed - kLaneSpeedStep);
    EXPECT_EQ(m_window->Surface(), Expected());
}

// Without display timing the status says so: the timer's rate, and no count of dropped frames.
TEST_F(MotionTestWindow, SaysNotSyncedWhereNoFramesAreTimed) {
    Open(kMotionLanes);
    ASSERT_TRUE(WaitFor([&] { return Runner().Clock().IsMeasured(); }));
    const QString status = m_window->MotionStatus();
    EXPECT_TRUE(status.startsWith("Not synced (")) << status.toStdString();
    EXPECT_TRUE(status.contains("by a timer")) << status.toStdString();
    EXPECT_TRUE(status.contains("dropped frames unknown")) << status.toStdString();
    EXPECT_FALSE(status.contains(" 0 dropped")) << status.toStdString();
    QTest::keyClick(m_window, Qt::Key_I);
    m_window->repaint();
    EXPECT_EQ(m_window->MeasuredClock(), &Runner().Clock());
    QTest::keyClick(m_window, Qt::Key_Escape);
}

} // namespace
