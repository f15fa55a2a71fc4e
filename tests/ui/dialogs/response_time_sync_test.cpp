#include "dialogs/response_time_dlg.h"
#include "dialogs/sync_status_bar.h"
#include "simulated_display.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace vistrel;

namespace {

constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kGreen = 0xFF008000;

// Where the square's corner is after `steps` one-pixel steps from 0 on an axis whose far turn is at
// `right`: it turns there, and on the near side one step late, at -1.
int Fold(long long steps, int right) {
    const long long cycle = 2LL * (right + 1);
    const long long u = (steps + 1) % cycle;
    return int((u <= right + 1 ? u : cycle - u) - 1);
}

class ResponseTimeSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dialog = new CResponseTimeDlg;
        m_dialog->show();
    }
    void TearDown() override {
        delete m_dialog.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CResponseTimeDlg& Dialog() { return *m_dialog; }
    CSyncStatusBar& Bar() { return *m_dialog->SyncBar(); }
    void SetSync(bool on) { Bar().SyncBox()->setChecked(on); }

    QPointer<CResponseTimeDlg> m_dialog;
};

TEST_F(ResponseTimeSyncTest, SyncIsOffByDefaultAndStartRunsTheTimer) {
    EXPECT_EQ(Bar().SyncBox()->text(), "Sync to display");
    EXPECT_FALSE(Bar().IsSyncOn());
    EXPECT_TRUE(Bar().StatusText().isEmpty());
    // The row lies between the field and the controls' frame.
    EXPECT_GE(Bar().geometry().top(), Dialog().Field().bottom() + 1);
    Dialog().StartStopButton()->click();
    EXPECT_TRUE(Dialog().IsRunning());
    EXPECT_FALSE(Dialog().IsFrameDriven());
    Dialog().StartStopButton()->click();
    EXPECT_FALSE(Dialog().IsRunning());
}

struct SPacing {
    double rate;
    int velocity;
};

class ResponseTimeFramePacing : public ResponseTimeSyncTest, public ::testing::WithParamInterface<SPacing> {};

// The square's place at display frame n is n * v folded at the edges, whatever the jitter and with a
// frame skipped, and every frame shows exactly one square.
TEST_P(ResponseTimeFramePacing, PlaceIsAFunctionOfTheFrameNumber) {
    const SPacing pacing = GetParam();
    SetSync(true);
    Dialog().VelocitySlider()->setValue(pacing.velocity);
    Dialog().Driver().Clock().SetDisplayTimed(true);
    CSimulatedDisplay display(pacing.rate, 1.0, 7);
    display.Skip(400);

    const int side = 2 * CResponseTimeDlg::kInitialBoxSize;
    const int right = Dialog().Field().width() - side;
    const int bottom = Dialog().Field().height() - side;
    for (int i = 0; i < 1200; ++i) {
        Dialog().Driver().OnFramePresented(display.Next());
        const long long n = display.Frame();
        const CResponseTimeMotion motion = Dialog().Motion();
        ASSERT_EQ(motion.X(), Fold(n * pacing.velocity, right)) << "frame " << n;
        ASSERT_EQ(motion.Y(), Fold(n * pacing.velocity, bottom)) << "frame " << n;
    }
    EXPECT_EQ(Dialog().Driver().Clock().DroppedFrames(), 1);
    EXPECT_EQ(Bar().Lamp(), ELamp::Red);
    EXPECT_TRUE(Bar().StatusText().startsWith("Synced at")) << Bar().StatusText().toStdString();
    EXPECT_TRUE(Bar().StatusText().contains("1 dropped"));

    const QImage surface = Dialog().Surface();
    const CResponseTimeMotion motion = Dialog().Motion();
    const QRect inside = QRect(motion.X(), motion.Y(), side, side).adjusted(1, 1, -1, -1);
    EXPECT_EQ(CountOther(surface, inside, kBlue), 0);
    EXPECT_EQ(surface.rect().intersected(Dialog().Field()).width() * Dialog().Field().height() -
                  CountOther(surface, Dialog().Field(), kBlue),
              inside.width() * inside.height());
}

INSTANTIATE_TEST_SUITE_P(Displays, ResponseTimeFramePacing,
                         ::testing::Values(SPacing{60, 8}, SPacing{60, 7}, SPacing{144, 3}, SPacing{144, 10},
                                           SPacing{240, 1}, SPacing{240, 9}));

// A skipped frame turns the lamp red; any change turns it green again.
TEST_F(ResponseTimeSyncTest, AnyChangeResetsTheLamp) {
    const std::function<void(CResponseTimeDlg&)> changes[] = {
        [](CResponseTimeDlg& d) { d.VelocitySlider()->setValue(3); },
        [](CResponseTimeDlg& d) { d.BoxSizeSlider()->setValue(12); },
        [](CResponseTimeDlg& d) { d.DirectionButton(CResponseTimeMotion::DirectionVertical)->click(); },
    };
    SetSync(true);
    Dialog().Driver().Clock().SetDisplayTimed(true);
    CSimulatedDisplay display(144, 1.0);
    for (const auto& change : changes) {
        display.Skip(display.Frame() + 50);
        for (int i = 0; i < 100; ++i)
            Dialog().Driver().OnFramePresented(display.Next());
        ASSERT_EQ(Bar().Lamp(), ELamp::Red);
        change(Dialog());
        EXPECT_EQ(Dialog().Driver().Clock().DroppedFrames(), 0);
        EXPECT_EQ(Bar().Lamp(), ELamp::Green);
        EXPECT_TRUE(Bar().StatusText().contains("0 dropped"));
    }
}

// The headless platform has no display timing: the test says so and the square still moves.
TEST_F(ResponseTimeSyncTest, WithoutDisplayTimingSaysNotSyncedAndStillMoves) {
    SetSync(true);
    Dialog().StartStopButton()->click();
    EXPECT_FALSE(Dialog().IsRunning()); // no timer
    EXPECT_TRUE(Dialog().IsFrameDriven());
    ASSERT_TRUE(
        WaitFor([&] { return Dialog().Driver().Clock().Presentations() > CFrameClock::kWarmUp + 2; }));
    EXPECT_TRUE(Bar().StatusText().startsWith("Not synced")) << Bar().StatusText().toStdString();
    EXPECT_EQ(Bar().Lamp(), ELamp::Off);
    EXPECT_GT(Dialog().Motion().X(), 0);
    Dialog().StartStopButton()->click();
    EXPECT_FALSE(Dialog().IsFrameDriven());
}

TEST_F(ResponseTimeSyncTest, ToggledWhileRunningSwitchesWhatDrivesTheSquare) {
    Dialog().StartStopButton()->click();
    ASSERT_TRUE(Dialog().IsRunning());
    SetSync(true);
    EXPECT_FALSE(Dialog().IsRunning());
    EXPECT_TRUE(Dialog().IsFrameDriven());
    SetSync(false);
    EXPECT_TRUE(Dialog().IsRunning());
    EXPECT_FALSE(Dialog().IsFrameDriven());
    EXPECT_TRUE(Bar().StatusText().isEmpty());
    // The field stays the background's while nothing is drawn in it.
    Dialog().StartStopButton()->click();
    EXPECT_EQ(Rgb(Dialog().Surface(), Dialog().Field().width() - 1, 0), kGreen & 0xFFFFFFu);
}

// Records the parts of the field that the dialog is asked to paint.
class CFieldPaints : public QObject {
public:
    explicit CFieldPaints(QRect field) : m_field(field) {}
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QRect inField = static_cast<QPaintEvent*>(event)->rect() & m_field;
            if (!inField.isEmpty())
                rects.push_back(inField);
        }
        return false;
    }

private:
    QRect m_field;
};

// Each frame repaints the little the square changed, never the whole field, whichever source drives it.
TEST_F(ResponseTimeSyncTest, FramesRepaintOnlyWhatChanged) {
    // Across the motion a late frame moves the square further, so only the height is bounded: the
    // square's side and a little, far less than the field.
    Dialog().DirectionButton(CResponseTimeMotion::DirectionHorizontal)->click();
    ASSERT_GT(Dialog().Field().height(), 200);
    for (const auto source : {CFrameTicker::ESource::Timer, CFrameTicker::ESource::WindowUpdates}) {
        Dialog().Driver().Ticker().SetSource(source);
        SetSync(true);
        Dialog().StartStopButton()->click();
        ASSERT_TRUE(WaitFor([&] { return Dialog().Driver().Clock().Presentations() >= 3; }));
        // The field is a window of its own, painted in its own coordinates.
        CFieldPaints paints(QRect(QPoint(0, 0), Dialog().Field().size()));
        Dialog().FieldWindow()->installEventFilter(&paints);
        const std::int64_t from = Dialog().Driver().Clock().Presentations();
        ASSERT_TRUE(WaitFor(
            [&] { return Dialog().Driver().Clock().Presentations() >= from + 10 && !paints.rects.empty(); }));
        Dialog().FieldWindow()->removeEventFilter(&paints);
        Dialog().StartStopButton()->click();
        // Two squares of side 60 on one row.
        for (const QRect& rect : paints.rects)
            EXPECT_LE(rect.height(), 64) << rect.width() << "x" << rect.height();
    }
}

class ResponseTimeCleanStop : public ResponseTimeSyncTest,
                              public ::testing::WithParamInterface<CFrameTicker::ESource> {};

// Closing, or deleting, the dialog while frames drive the square leaves no frame after it. Run under
// the sanitizers, a frame that reached a closed dialog would also show as a use after free.
TEST_P(ResponseTimeCleanStop, NoFrameAfterTheClose) {
    for (const bool byCancel : {true, false}) {
        if (!m_dialog) {
            m_dialog = new CResponseTimeDlg;
            m_dialog->show();
        }
        QObject counter;
        int frames = 0;
        Dialog().Driver().Ticker().SetSource(GetParam());
        QObject::connect(&Dialog().Driver().Ticker(), &CFrameTicker::FramePresented, &counter,
                         [&] { ++frames; });
        SetSync(true);
        Dialog().VelocitySlider()->setValue(10);
        Dialog().StartStopButton()->click();
        ASSERT_TRUE(WaitFor([&] { return frames >= 3; }));

        if (byCancel)
            Dialog().CancelButton()->click();
        else
            delete m_dialog.data();
        const int atClose = frames;
        // Long enough for several more frames of either source, had any been left.
        QWindow probe;
        int probeFrames = 0;
        QTimer probeTimer;
        QObject::connect(&probeTimer, &QTimer::timeout, [&] { ++probeFrames; });
        probeTimer.start(16);
        ASSERT_TRUE(WaitFor([&] { return probeFrames >= 6; }));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(m_dialog.isNull());
        EXPECT_EQ(frames, atClose);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, ResponseTimeCleanStop,
                         ::testing::Values(CFrameTicker::ESource::Timer,
                                           CFrameTicker::ESource::WindowUpdates));

} // namespace
