#include "catalogue/pattern_dispatch.h"
#include "dialogs/sync_status_bar.h"
#include "display/display_overlay.h"
#include "fullscreen_window.h"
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
class MotionTestWindow : public FullScreenWindowTest {
protected:
    CDemonstrationDlg& Open(int pattern) {
        FullScreenWindowTest::Open(pattern);
        EXPECT_TRUE(WaitFor([&] { return m_window->MotionTests().IsFrameDriven(); }));
        return *m_window;
    }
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
    // The header now says how to go on.
    m_window->repaint();
    EXPECT_TRUE(Runner().Shown().motionPaused);
    EXPECT_EQ(m_window->Surface(), Expected());
    LetPeriodsPass(6);
    EXPECT_EQ(Runner().Content().motionFrame, paused);
    QTest::keyClick(m_window, Qt::Key_Space);
    EXPECT_FALSE(Runner().IsPaused());
    ASSERT_TRUE(WaitFor([&] { return ShownFrame() > paused; }));
    EXPECT_FALSE(Runner().Shown().motionPaused);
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

// With the info panel shown, the dropped-frame lamp sits inside the panel at the end of the status
// line: outside the panel the window shows the pattern untouched (Frame Skip's header included).
TEST_F(MotionTestWindow, TheLampSitsInsideTheInfoPanel) {
    Open(kFrameSkip);
    m_window->resize(1280, 720);
    ASSERT_TRUE(WaitFor([&] { return Runner().Clock().IsMeasured(); }));
    QTest::keyClick(m_window, Qt::Key_I);
    ASSERT_NE(m_window->MeasuredClock(), nullptr);
    const QImage shown = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage surface = m_window->Surface().convertToFormat(QImage::Format_RGB32);
    const QString status = m_window->MotionStatus();
    ASSERT_EQ(shown.size(), QSize(1280, 720));
    ASSERT_EQ(surface.size(), shown.size());
    const QRect box = m_window->InfoBox();
    ASSERT_TRUE(shown.rect().contains(box));
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (!box.contains(x, y)) {
                ASSERT_EQ(shown.pixel(x, y), surface.pixel(x, y)) << x << "," << y;
            }
        }
    }
    const QRect line = CDisplayOverlay::PanelTextRect(box, 1, status, 1);
    const QPoint lamp(line.right() + 1 + 12, line.center().y() + 1);
    EXPECT_TRUE(box.contains(lamp + QPoint(6, 6)));
    EXPECT_EQ(shown.pixel(lamp) & 0xFFFFFF, LampColor(LampFor(*m_window->MeasuredClock())) & 0xFFFFFF)
        << status.toStdString();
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
