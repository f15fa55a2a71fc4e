/*
 * Checks the marquee, pattern 126, when display frames move its text in place of a timer. The
 * fixture stores the text and the sync setting before a window is made, then waits until the text
 * is prepared. From there the ticker reports frames to the driver, the clock measures their rate,
 * and the runner moves the text left by its step for each frame. Some tests let the ticker run,
 * while one stops it and presents simulated frames to check exact places. The rest cover the
 * status text, closing, and the dialog that stores the setting.
 */
#include "dialogs/marquee_setting_dlg.h"
#include "dialogs/setting_dlg.h"
#include "dialogs/user_prompt.h"
#include "fullscreen_window.h"
#include "settings/motion_settings.h"
#include "simulated_display.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

class MarqueeSyncTest : public FullScreenWindowTest {
protected:
    void SetUp() override {
        // Messages are collected instead of opening a box that would wait for a user, and a test
        // can then assert that none came up.
        CUserPrompt::SetMessageHandler(
            [this](QWidget*, const QString& text, QMessageBox::Icon) { m_messages << text; });
        ASSERT_TRUE(m_settings.Store().WriteString("Path", "Marquee", "MARQUEE"));
        ASSERT_TRUE(CMotionSettings::SetMarqueeSynced(&m_settings.Store(), true));
    }
    void TearDown() override {
        // The window goes first, so a message raised while it closes still reaches the handler.
        // The handler captures this fixture and must be cleared before the fixture dies.
        FullScreenWindowTest::TearDown();
        CUserPrompt::SetMessageHandler({});
    }
    // Hides the base class's Open() and waits for the prepared text, since its place and width are
    // read straight afterwards. It uses EXPECT because ASSERT needs a function returning void. The
    // reference is good until m_window is deleted.
    CDemonstrationDlg& Open() {
        FullScreenWindowTest::Open(126);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_window->MarqueeRunner().Marquee().IsPrepared(); }, 5000));
        return *m_window;
    }

    QStringList m_messages;
};

TEST_F(MarqueeSyncTest, TheSettingIsOffUnlessStored) {
    // The fixture's own store already has the setting on, so the default is read from an untouched
    // one. No store at all also reads as off.
    CTempSettings fresh;
    EXPECT_FALSE(CMotionSettings::IsMarqueeSynced(&fresh.Store()));
    EXPECT_FALSE(CMotionSettings::IsMarqueeSynced(nullptr));
    EXPECT_TRUE(CMotionSettings::IsMarqueeSynced(&m_settings.Store()));
    ASSERT_TRUE(CMotionSettings::SetMarqueeSynced(&m_settings.Store(), false));
    EXPECT_EQ(m_settings.Store().ReadString("Motion", "Marquee Sync"), "0");
    EXPECT_FALSE(CMotionSettings::IsMarqueeSynced(&m_settings.Store()));
}

// Synced, the frames move the text and no timer runs; without display timing it still moves.
TEST_F(MarqueeSyncTest, FramesDriveTheTextInsteadOfTheTimer) {
    CDemonstrationDlg& window = Open();
    EXPECT_TRUE(window.MarqueeRunner().IsFrameDriven());
    EXPECT_FALSE(window.MarqueeRunner().IsTimerRunning());
    EXPECT_GE(window.MarqueeRunner().Step(), 1);
    const int x = window.MarqueeRunner().Marquee().X();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.MarqueeRunner().Marquee().X() < x; }, 5000));
    // The frames here carry no timing from the display, yet the text has moved, and without a
    // message to the user.
    EXPECT_FALSE(window.MarqueeRunner().Clock().IsDisplayTimed());
    EXPECT_TRUE(m_messages.isEmpty());
}

// The text's place at display frame n is the right edge less n times the step, wrapping once the text
// has left the screen, whatever the jitter and with a frame skipped.
TEST_F(MarqueeSyncTest, PlaceIsAFunctionOfTheFrameNumber) {
    for (const double rate : {60.0, 144.0, 240.0}) {
        CDemonstrationDlg& window = Open();
        window.MarqueeRunner().Driver().Ticker().Stop(); // the test presents the frames
        const int right = window.Surface().width();
        const int width = window.MarqueeRunner().Marquee().TextWidth();
        ASSERT_EQ(window.MarqueeRunner().Marquee().X(), right);
        CSimulatedDisplay display(rate, 1.0, 3);
        display.Skip(100);
        // The text takes each place from right down to -width, both included. With right 320 and
        // width 100 that is 320 to -100, or 421 places.
        const long long cycle = right + width + 1;
        // The step comes from the nominal rate until the display's is measured, then stays.
        long long moved = 0;
        for (int i = 0; i < 2000; ++i) {
            const std::int64_t before = display.Frame();
            window.MarqueeRunner().Driver().OnFramePresented(display.Next());
            // Summed frame by frame because the step may change once the rate is measured; frame
            // number times the final step would then be wrong. The step is read after the frame is
            // presented, as that frame may have changed it. A skipped frame widens the difference,
            // so the text catches up.
            moved += (display.Frame() - (i == 0 ? 0 : before)) * window.MarqueeRunner().Step();
            ASSERT_EQ(window.MarqueeRunner().Marquee().X(), right - int(moved % cycle))
                << rate << " Hz, frame " << display.Frame();
        }
        EXPECT_EQ(window.MarqueeRunner().Step(), CMarqueeRunner::StepForRate(rate));
        EXPECT_EQ(window.MarqueeRunner().Clock().DroppedFrames(), 1);
        delete m_window.data();
    }
}

// The whole pixels per frame nearest to 100 px/s.
TEST(MarqueeStep, ComesNearestToTheTimersSpeed) {
    // The step is 100 divided by the rate, rounded: 60 Hz gives 1.67, so 2, and 144 Hz gives 0.69,
    // so 1. A rate of 0 gives 100, as one frame per second would.
    for (const auto& [rate, step] :
         {std::pair{60.0, 2}, {50.56, 2}, {75.0, 1}, {144.0, 1}, {30.0, 3}, {0.0, 100}})
        EXPECT_EQ(CMarqueeRunner::StepForRate(rate), step) << rate;
}

// The info panel says whether the marquee follows the display and at what speed.
TEST_F(MarqueeSyncTest, TheInfoPanelSaysWhetherItIsSynced) {
    CDemonstrationDlg& window = Open();
    // The step can change when the rate becomes known, so the status and Step() are compared after
    // that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.MarqueeRunner().Clock().IsMeasured(); }, 5000));
    const QString synced = window.MotionStatus();
    // The setting is on, but the frames lack display timing, so the status says "Not synced" with
    // an opening bracket and still gives pixels per frame. With the setting off it names the 10 ms
    // timer instead.
    EXPECT_TRUE(synced.startsWith("Marquee: Not synced (")) << synced.toStdString();
    EXPECT_TRUE(synced.contains(QString("%1 px/frame").arg(window.MarqueeRunner().Step())))
        << synced.toStdString();
    delete m_window.data();
    ASSERT_TRUE(CMotionSettings::SetMarqueeSynced(&m_settings.Store(), false));
    EXPECT_EQ(Open().MotionStatus(), "Marquee: not synced, 1 px each 10 ms = 100 px/s");
}

TEST_F(MarqueeSyncTest, ClosingLeavesNoFrameAfterIt) {
    for (const auto source : {CFrameTicker::ESource::Timer, CFrameTicker::ESource::WindowUpdates}) {
        m_window = new CDemonstrationDlg(&m_settings.Store());
        // The source is chosen before SetPattern(126) starts the marquee, which is why the window
        // is built by hand here.
        m_window->MarqueeRunner().Driver().Ticker().SetSource(source);
        m_window->SetPattern(126);
        m_window->resize(320, 200);
        int frames = 0;
        QObject counter;
        // The counter object is the connection's context and is declared after frames, so it is
        // destroyed first and the lambda cannot write to a dead variable.
        QObject::connect(&m_window->MarqueeRunner().Driver().Ticker(), &CFrameTicker::FramePresented,
                         &counter, [&] { ++frames; });
        m_window->show();
        m_window->repaint();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frames >= 3; }, 5000));
        QTest::keyClick(m_window, Qt::Key_Escape);
        // Taken before the deferred deletion is delivered, so a frame reported during the
        // destruction would count as well.
        const int atClose = frames;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(m_window.isNull());
        int probes = 0;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] { ++probes; });
        // Five ticks of 16 ms keep the event loop running for about 80 ms, time in which a ticker
        // left behind would report frames.
        probe.start(16);
        ASSERT_TRUE(QTest::qWaitFor([&] { return probes >= 5; }, 5000));
        EXPECT_EQ(frames, atClose);
    }
}

TEST_F(MarqueeSyncTest, TheSettingsDialogShowsAndStoresTheChoice) {
    CMarqueeSettingDlg shown(&m_settings.Store());
    EXPECT_EQ(shown.SyncBox()->text(), "Sync to display");
    EXPECT_TRUE(shown.SyncBox()->isChecked());
    // It sits between the text and the buttons.
    EXPECT_GT(shown.SyncBox()->geometry().top(), shown.Edit()->geometry().bottom());
    EXPECT_LT(shown.SyncBox()->geometry().bottom(), shown.OkButton()->geometry().top());
    CMarqueeSettingDlg none(nullptr);
    EXPECT_FALSE(none.SyncBox()->isChecked());

    // The store starts with the setting on, so going off first and then on makes each pass change
    // the stored value.
    for (const bool on : {false, true}) {
        CSettingDlg hub(&m_settings.Store());
        QTimer answer;
        answer.setInterval(5);
        // OnMarquee() blocks in the modal dialog, so the answer has to come from a timer running
        // in that dialog's own event loop. Until the dialog is the active modal widget the cast
        // gives null and the next tick tries again.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<CMarqueeSettingDlg*>(QApplication::activeModalWidget())) {
                answer.stop();
                dialog->SyncBox()->setChecked(on);
                dialog->OkButton()->click();
            }
        });
        answer.start();
        hub.OnMarquee();
        EXPECT_EQ(CMotionSettings::IsMarqueeSynced(&m_settings.Store()), on);
        // OK stores the text along with the choice, and the text must come through unchanged.
        EXPECT_EQ(m_settings.Store().ReadString("Path", "Marquee"), "MARQUEE");
    }
}

} // namespace
