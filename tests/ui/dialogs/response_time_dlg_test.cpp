/*
 * Works the response time dialog through its own buttons, sliders and colour swatches, and checks
 * where its square moves, how it is drawn and when its timer runs. Calling Tick() on a stopped
 * dialog moves the square one step, which gives exact positions; after Start the timer makes the
 * ticks, and the tests can only wait for them. A tick shows on Surface() at once but reaches the
 * window later through the UI thread, so window pixels are awaited. The dialog deletes itself when
 * closed, so the fixture keeps it in a QPointer and delivers deferred deletes by hand.
 */
#include "dialogs/response_time_dlg.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace vistrel;

namespace {

// Colours carry a full alpha byte, while Rgb() gives only the lower 24 bits. That is why the
// checks mask these with 0xFFFFFF: 0xFF008000 is compared as 0x008000.
constexpr QRgb kGreen = 0xFF008000;
constexpr QRgb kBlue = 0xFF0000FF;

// The condition is never true, so WaitFor() uses up the whole time given.
void Pump(int ms) {
    WaitFor([] { return false; }, ms);
}

// Answers the next modal dialog of type T with `answer` as soon as it shows.
template <typename T> void AnswerModal(std::function<void(T*)> answer) {
    // A modal dialog blocks the code that opens it, so this has to be called first; the timer then
    // fires inside the dialog's own event loop. A modal widget of another type, or none, just lets
    // it poll again 5 ms later.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before the answer runs, so that events processed while answering cannot set
            // it off a second time.
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start();
}

// The release alone opens the colour dialog, so no press is sent. sendEvent() returns after the
// dialog has been answered, and callers can read the new colour straight away.
void ChooseColour(QWidget* swatch, QRgb color) {
    AnswerModal<QColorDialog>([color](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(color));
        dialog->accept();
    });
    const QPointF centre = QRectF(swatch->rect()).center();
    QMouseEvent release(QEvent::MouseButtonRelease, centre, swatch->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(swatch, &release);
}

// The event goes directly to the widget, so the result does not depend on which window has the
// focus.
void PressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Deletes a dialog that closed itself.
void FlushDeletes() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ResponseTimeDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dialog = new CResponseTimeDlg;
        m_dialog->show();
    }
    void TearDown() override {
        // If the test already closed the dialog the pointer is null, and deleting null does
        // nothing.
        delete m_dialog.data(); // also while running: destruction stops the timer first
        FlushDeletes();
    }
    CResponseTimeDlg& Dialog() { return *m_dialog; }
    // Reads the controls into the dialog, as a click on a direction does.
    void ReadControls(int direction = CResponseTimeMotion::DirectionBoth) {
        Dialog().DirectionButton(direction)->click();
    }
    // The field starts at the dialog's top left corner, so a pixel in this image has the same
    // coordinates as the square's position.
    QImage Field() { return Dialog().grab(Dialog().Field()).toImage(); }

    QPointer<CResponseTimeDlg> m_dialog;
};

TEST_F(ResponseTimeDlgTest, LabelsHoldTheirWholeTextAndClearTheSwatches) {
    CResponseTimeDlg& d = Dialog();
    const QStringList texts{"Direction", "Velocity", "Box Size", "Background Color", "Box Color"};
    ASSERT_EQ(d.Labels().size(), size_t(texts.size()));
    for (size_t i = 0; i < d.Labels().size(); ++i) {
        const QLabel* label = d.Labels()[i];
        EXPECT_EQ(label->text(), texts[int(i)]);
        // The ink of the last letter lies inside the label, not cut at its edge.
        const QFontMetricsF metrics(label->font());
        // The last pixel column of a label is width() - 1: in a label 50 pixels wide the ink has
        // to end at 49 or before.
        EXPECT_LE(metrics.tightBoundingRect(label->text()).right(), label->width() - 1)
            << texts[int(i)].toStdString();
        EXPECT_LE(label->sizeHint().width(), label->width()) << texts[int(i)].toStdString();
        for (const QWidget* swatch : {d.BackgroundSwatch(), d.BoxSwatch()})
            EXPECT_FALSE(label->geometry().intersects(swatch->geometry())) << texts[int(i)].toStdString();
    }
}

TEST_F(ResponseTimeDlgTest, TheSlidersShowTheirValuesBesideThem) {
    CResponseTimeDlg& d = Dialog();
    const struct {
        QSlider* slider;
        QLabel* value;
    } pairs[] = {{d.VelocitySlider(), d.VelocityValue()}, {d.BoxSizeSlider(), d.BoxSizeValue()}};
    for (const auto& pair : pairs) {
        ASSERT_NE(pair.value, nullptr);
        EXPECT_EQ(pair.value->text(), QString::number(pair.slider->value()));
        // Beside the slider, on its row, and wide enough for the largest value.
        EXPECT_GE(pair.value->x(), pair.slider->geometry().right());
        // A strip one pixel wide, at the label's left edge and as tall as the slider, meets the
        // label only if the two overlap vertically. That is what being on the same row means here.
        EXPECT_TRUE(pair.value->geometry().intersects(
            QRect(pair.value->x(), pair.slider->y(), 1, pair.slider->height())));
        EXPECT_LE(QFontMetrics(pair.value->font()).horizontalAdvance(QString::number(pair.slider->maximum())),
                  pair.value->width());
        pair.slider->setValue(pair.slider->minimum());
        EXPECT_EQ(pair.value->text(), QString::number(pair.slider->minimum()));
    }
    EXPECT_EQ(d.VelocityValue()->text(), "1");
    EXPECT_EQ(d.BoxSizeValue()->text(), "10");
}

TEST_F(ResponseTimeDlgTest, OpensWithTheInitialValues) {
    CResponseTimeDlg& d = Dialog();
    EXPECT_EQ(d.windowTitle(), "Response Time");
    EXPECT_TRUE(d.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(d.isModal());
    // This is 386 by 327 dialog units on a 6 by 13 font: 386 * 6 / 4 = 579, and 327 * 13 / 8 =
    // 531.4, rounded to 531. The Start button's rectangle below comes from 325, 259, 45, 14 in the
    // same way.
    EXPECT_EQ(d.size(), QSize(579, 531));
    EXPECT_EQ(d.Field(), QRect(0, 0, 579, 361));
    EXPECT_EQ(d.StartStopButton()->text(), "&Start");
    EXPECT_TRUE(d.StartStopButton()->isDefault());
    EXPECT_EQ(d.StartStopButton()->geometry(), QRect(488, 421, 67, 23));
    EXPECT_EQ(d.CancelButton()->text(), "&Cancel");
    EXPECT_EQ(d.VelocitySlider()->minimum(), 1);
    EXPECT_EQ(d.VelocitySlider()->maximum(), 10);
    EXPECT_EQ(d.VelocitySlider()->value(), 8);
    EXPECT_EQ(d.BoxSizeSlider()->minimum(), 10);
    EXPECT_EQ(d.BoxSizeSlider()->maximum(), 50);
    EXPECT_EQ(d.BoxSizeSlider()->value(), 30);
    EXPECT_TRUE(d.DirectionButton(0)->isChecked());
    EXPECT_EQ(d.DirectionButton(0)->text(), "Both");
    EXPECT_EQ(d.DirectionButton(1)->text(), "Horizontal");
    EXPECT_EQ(d.DirectionButton(2)->text(), "Vertical");
    EXPECT_FALSE(d.IsRunning());
    EXPECT_EQ(d.BackgroundColor(), kGreen);
    EXPECT_EQ(d.BoxColor(), kBlue);
    const CResponseTimeMotion motion = d.Motion();
    EXPECT_EQ(motion.X(), 0);
    EXPECT_EQ(motion.Y(), 0);

    const QImage field = Field();
    // The motion stands at (0, 0), but no square is drawn before the first tick, so the whole
    // field is background.
    EXPECT_EQ(CountOther(field, field.rect(), kGreen), 0);
    const QImage background = d.BackgroundSwatch()->grab().toImage();
    const QImage box = d.BoxSwatch()->grab().toImage();
    EXPECT_EQ(Rgb(background, background.width() / 2, background.height() / 2), kGreen & 0xFFFFFFu);
    EXPECT_EQ(Rgb(box, box.width() / 2, box.height() / 2), kBlue & 0xFFFFFFu);
    EXPECT_EQ(Rgb(box, 0, 0), 0u); // the black frame
}

TEST_F(ResponseTimeDlgTest, FirstTickDrawsTheSquareAtOneOne) {
    ReadControls();
    Dialog().Tick();
    const CResponseTimeMotion motion = Dialog().Motion();
    EXPECT_EQ(motion.X(), 1);
    EXPECT_EQ(motion.Y(), 1);
    // The change reaches the window through the UI thread.
    ASSERT_TRUE(WaitFor([&] { return Rgb(Field(), 2, 2) == (kBlue & 0xFFFFFFu); }));
    const QImage field = Field();
    EXPECT_EQ(Rgb(field, 1, 1), kGreen & 0xFFFFFFu);
    // Box size 30 gives a square of 60 pixels a side whose outermost pixel on each side has the
    // background colour. At (1, 1) the blue therefore covers 2 to 59 both ways, 58 by 58 pixels.
    EXPECT_EQ(CountOther(field, field.rect(), kGreen), 58 * 58);
}

// Changing the direction keeps the position: ten horizontal ticks lead to (10, 0), one vertical
// tick to (10, 1), and one tick both ways to (11, 2).
TEST_F(ResponseTimeDlgTest, HorizontalKeepsTheRowAndBothResumes) {
    ReadControls(CResponseTimeMotion::DirectionHorizontal);
    for (int i = 0; i < 10; ++i)
        Dialog().Tick();
    EXPECT_EQ(Dialog().Motion().X(), 10);
    EXPECT_EQ(Dialog().Motion().Y(), 0);
    ReadControls(CResponseTimeMotion::DirectionVertical);
    Dialog().Tick();
    EXPECT_EQ(Dialog().Motion().X(), 10);
    EXPECT_EQ(Dialog().Motion().Y(), 1);
    ReadControls(CResponseTimeMotion::DirectionBoth);
    Dialog().Tick();
    EXPECT_EQ(Dialog().Motion().X(), 11);
    EXPECT_EQ(Dialog().Motion().Y(), 2);
}

// The side is twice the box size, so size 10 can go as far as 579 - 20 = 559. Raising the size to
// 30 moves the square back by 20 to 539, where its 60 pixels still reach past the edge; the next
// tick puts it at 579 - 60 = 519.
TEST_F(ResponseTimeDlgTest, RaisingTheBoxSizeAtTheRightEdgeStepsBackThenFits) {
    Dialog().BoxSizeSlider()->setValue(10);
    ReadControls(CResponseTimeMotion::DirectionHorizontal);
    const int right = 579 - 20;
    for (int i = 0; i < right; ++i)
        Dialog().Tick();
    ASSERT_EQ(Dialog().Motion().X(), right);
    Dialog().BoxSizeSlider()->setValue(30);
    EXPECT_EQ(Dialog().Motion().X(), right - 20);
    Dialog().Tick();
    EXPECT_EQ(Dialog().Motion().X(), 579 - 60);
    // Lowering it again leaves the square where it is.
    Dialog().BoxSizeSlider()->setValue(20);
    // Size 20 makes a side of 40, which fits at 519, so nothing has to move.
    EXPECT_EQ(Dialog().Motion().X(), 579 - 60);
}

TEST_F(ResponseTimeDlgTest, TrackbarMoveClearsAStoppedSquare) {
    ReadControls();
    Dialog().Tick();
    // The square must have reached the window first, or the wait for an empty field below would
    // succeed without anything being cleared.
    ASSERT_TRUE(WaitFor([&] { return CountOther(Field(), Dialog().Field(), kGreen) > 0; }));
    Dialog().VelocitySlider()->setValue(3);
    EXPECT_FALSE(Dialog().IsRunning()); // stopped: a new velocity waits for Start
    ASSERT_TRUE(WaitFor([&] { return CountOther(Field(), Dialog().Field(), kGreen) == 0; }));
    EXPECT_EQ(CountOther(Dialog().Surface(), Dialog().Field(), kGreen), 0);
}

TEST_F(ResponseTimeDlgTest, StartAndStopFollowTheCaption) {
    CResponseTimeDlg& d = Dialog();
    d.StartStopButton()->click();
    EXPECT_EQ(d.StartStopButton()->text(), "Sto&p");
    EXPECT_TRUE(d.IsRunning());
    // The period in milliseconds is 11 minus the velocity, so velocity 8 gives 3.
    EXPECT_EQ(d.TimerPeriod(), 3u);                             // velocity 8
    ASSERT_TRUE(WaitFor([&] { return d.Motion().X() > 100; })); // far enough from a restart at (0, 0)
    // The square shows on the window while it runs.
    ASSERT_TRUE(WaitFor([&] { return CountOther(Field(), d.Field(), kGreen) > 0; }));

    d.StartStopButton()->click();
    EXPECT_EQ(d.StartStopButton()->text(), "&Start");
    EXPECT_FALSE(d.IsRunning());
    // No tick after Stop returns.
    const long long ticks = d.Motion().Ticks();
    // At a period of 3 ms this leaves room for about a dozen ticks, so a timer still running would
    // be noticed.
    Pump(40);
    EXPECT_EQ(d.Motion().Ticks(), ticks);

    // The square goes on from where it stopped: a restart does not put it back at (0, 0).
    const CResponseTimeMotion stopped = d.Motion();
    d.StartStopButton()->click();
    ASSERT_TRUE(WaitFor([&] { return d.Motion().Ticks() > ticks; }));
    d.StartStopButton()->click();
    const CResponseTimeMotion resumed = d.Motion();
    const long long moved = resumed.Ticks() - stopped.Ticks();
    // A tick moves the square by at most one pixel each way, so it cannot have gone further than
    // the number of ticks since the stop. A jump back to (0, 0) from beyond 100 would break this
    // bound after a few ticks.
    EXPECT_LE(std::abs(resumed.X() - stopped.X()), moved);
    EXPECT_LE(std::abs(resumed.Y() - stopped.Y()), moved);
}

// Both keys are sent to the dialog itself: Enter reaches Start because that is the default button,
// and Escape closes the dialog while its timer is still running.
TEST_F(ResponseTimeDlgTest, EnterPressesStartAndEscapeCloses) {
    PressKey(&Dialog(), Qt::Key_Return);
    EXPECT_EQ(Dialog().StartStopButton()->text(), "Sto&p");
    EXPECT_TRUE(Dialog().IsRunning());
    PressKey(&Dialog(), Qt::Key_Escape);
    FlushDeletes();
    EXPECT_TRUE(m_dialog.isNull());
}

TEST_F(ResponseTimeDlgTest, VelocityWhileRunningRestartsWithTheNewPeriod) {
    CResponseTimeDlg& d = Dialog();
    d.StartStopButton()->click();
    for (int v = 1; v <= 10; ++v) {
        d.VelocitySlider()->setValue(v);
        EXPECT_TRUE(d.IsRunning());
        // The period runs from 10 ms at velocity 1 down to 1 ms at velocity 10, and the dialog
        // still counts as running after each change.
        EXPECT_EQ(d.TimerPeriod(), std::uint32_t(11 - v));
    }
    const long long ticks = d.Motion().Ticks();
    ASSERT_TRUE(WaitFor([&] { return d.Motion().Ticks() > ticks + 10; }));
}

TEST_F(ResponseTimeDlgTest, TimerErrorWhenTheTimerRunsAlready) {
    Dialog().StartStopButton()->click();
    QString shown;
    AnswerModal<QMessageBox>([&shown](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    // Called directly because a click on the button would stop the running timer instead. The call
    // stays inside the message box until the answer set up above closes it, and the first timer
    // goes on afterwards.
    Dialog().StartTimer();
    EXPECT_EQ(shown, "Timer error");
    EXPECT_TRUE(Dialog().IsRunning());
}

TEST_F(ResponseTimeDlgTest, ColourChosenWhileRunningRepaintsFieldAndNextTickUsesIt) {
    CResponseTimeDlg& d = Dialog();
    d.VelocitySlider()->setValue(10);
    d.StartStopButton()->click();
    ASSERT_TRUE(WaitFor([&] { return d.Motion().Ticks() > 20; }));

    const QRgb red = 0xFFFF0000, yellow = 0xFFFFFF00;
    ChooseColour(d.BackgroundSwatch(), red);
    EXPECT_EQ(d.BackgroundColor(), red);
    ChooseColour(d.BoxSwatch(), yellow);
    EXPECT_EQ(d.BoxColor(), yellow);
    EXPECT_TRUE(d.IsRunning());

    // The whole field is repainted in the new colour and the square comes back in its new colours.
    const auto shown = [&] {
        // Both counts are taken from one grabbed image, because the square moves on between two
        // grabs.
        const QImage field = Field();
        const QRect all = field.rect();
        // The first count says that 58 * 58 = 3364 pixels are not red, the second that all the
        // others, 209019 - 3364 = 205655, are not yellow. Together they leave exactly a yellow
        // square on a red field.
        return CountOther(field, all, red) == 58 * 58 &&
               CountOther(field, all, yellow) == all.width() * all.height() - 58 * 58;
    };
    ASSERT_TRUE(WaitFor(shown));
    const QImage swatch = d.BackgroundSwatch()->grab().toImage();
    EXPECT_EQ(Rgb(swatch, swatch.width() / 2, swatch.height() / 2), red & 0xFFFFFFu);
}

TEST_F(ResponseTimeDlgTest, ColourChosenWhileStoppedIsDrawnAtTheNextTick) {
    CResponseTimeDlg& d = Dialog();
    ReadControls();
    d.Tick();
    const QRgb white = 0xFFFFFFFF;
    ChooseColour(d.BoxSwatch(), white);
    EXPECT_EQ(CountOther(d.Surface(), d.Field(), kGreen), 0); // painting leaves no square
    d.Tick();
    const QImage surface = d.Surface();
    // The second tick puts the square at (2, 2). Its outer pixel row and column keep the
    // background colour, so the white starts at (3, 3).
    EXPECT_EQ(CountOther(surface, QRect(3, 3, 58, 58), white), 0);
    EXPECT_EQ(Rgb(surface, 2, 2), kGreen & 0xFFFFFFu);
}

TEST_F(ResponseTimeDlgTest, CancelledColourDialogChangesNothing) {
    AnswerModal<QColorDialog>([](QColorDialog* dialog) {
        // A colour is picked before the dialog is rejected, so a choice taken over before it is
        // accepted would show up in the check below.
        dialog->setCurrentColor(Qt::red);
        dialog->reject();
    });
    const QPointF centre = QRectF(Dialog().BackgroundSwatch()->rect()).center();
    QMouseEvent release(QEvent::MouseButtonRelease, centre, centre, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(Dialog().BackgroundSwatch(), &release);
    EXPECT_EQ(Dialog().BackgroundColor(), kGreen);
}

// Cancel, the close box and destruction while the square runs at full speed.
TEST_F(ResponseTimeDlgTest, ClosingWhileRunningStopsTheTimer) {
    Dialog().VelocitySlider()->setValue(10);
    Dialog().StartStopButton()->click();
    ASSERT_TRUE(WaitFor([&] { return Dialog().Motion().Ticks() > 5; }));
    Dialog().CancelButton()->click();
    FlushDeletes();
    EXPECT_TRUE(m_dialog.isNull());

    // The new dialog goes into the fixture's pointer, so TearDown() still deletes it if an ASSERT
    // below ends the test early.
    m_dialog = new CResponseTimeDlg;
    m_dialog->show();
    // A new dialog starts over.
    EXPECT_EQ(Dialog().Motion().X(), 0);
    EXPECT_EQ(Dialog().VelocitySlider()->value(), 8);
    Dialog().StartStopButton()->click();
    ASSERT_TRUE(WaitFor([&] { return Dialog().Motion().Ticks() > 5; }));
    Dialog().close();
    FlushDeletes();
    EXPECT_TRUE(m_dialog.isNull());

    // Here the dialog is deleted outright, without being closed first. Waits of 0 to 3 ms let the
    // destruction fall at different moments of the 1 ms timer; the loop passes if every round ends
    // without a crash or a hang.
    for (int i = 0; i < 20; ++i) {
        auto* dialog = new CResponseTimeDlg;
        dialog->show();
        dialog->VelocitySlider()->setValue(10);
        dialog->StartStopButton()->click();
        Pump(i % 4);
        delete dialog;
    }
}

// Mixes starts, stops and slider moves at a fast tick, then checks that the last stop holds. The
// first click starts the timer, so the dialog runs after the click when i is even and is stopped
// when i is odd; the sliders are moved in both states.
TEST_F(ResponseTimeDlgTest, RapidStartStopAndSliderMovesWhileTicking) {
    CResponseTimeDlg& d = Dialog();
    d.VelocitySlider()->setValue(10);
    for (int i = 0; i < 200; ++i) {
        d.StartStopButton()->click();
        // i % 41 is at most 40, which keeps the size between 10 and 50, the slider's own range.
        if (i % 3 == 0)
            d.BoxSizeSlider()->setValue(10 + i % 41);
        // i is a multiple of 5 here, so i % 10 is 0 or 5 and the velocity alternates between 1 and
        // 6.
        if (i % 5 == 0)
            d.VelocitySlider()->setValue(1 + i % 10);
        if (i % 7 == 0)
            Pump(2);
    }
    EXPECT_EQ(d.StartStopButton()->text(), "&Start"); // an even number of presses
    EXPECT_FALSE(d.IsRunning());
    const long long ticks = d.Motion().Ticks();
    // Long enough for several ticks at either velocity, so a timer that outlived the last Stop
    // would change the count.
    Pump(20);
    EXPECT_EQ(d.Motion().Ticks(), ticks);
}

} // namespace
