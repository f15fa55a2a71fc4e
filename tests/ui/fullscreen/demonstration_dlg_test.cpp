/*
 * Drives the display window with synthetic keys, clicks and repaints, then reads back the pattern
 * number, the choices and the pixels it produced. The usual path is Open() with a pattern number,
 * an input event, Paint(), and a look at Surface(), mostly through its centre pixel. State such as
 * the pattern can be read right after an event, but pixels are read after a paint has brought the
 * surface up to date. Where time matters, a test puts its own clock into the window before showing
 * it and moves that clock by hand.
 */
#include "catalogue/family_choice.h"
#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "display/display_overlay.h"
#include "fullscreen_window.h"
#include "pattern_pixels.h"
#include "patterns/image_retention.h"
#include "patterns/light_window.h"
#include "patterns/slide_interlude.h"
#include "test_support.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

class DisplayWindowTest : public FullScreenWindowTest {
protected:
    // Samples the surface as last painted, so a test that changes the pattern or a choice calls
    // Paint() before reading it. The halves round down: a 400x300 surface is read at (200, 150).
    unsigned Centre() const {
        const QImage& s = m_window->Surface();
        return Rgb(s, s.width() / 2, s.height() / 2);
    }
};

// The first step takes the number from 29 down to 13, and the next ones rise through 14 and 15, so
// the order is that of the group and not simply the next number.
TEST_F(DisplayWindowTest, EnterAndLeftClickStepThroughTheGroupAndWrap) {
    Open(29);
    EXPECT_EQ(Centre(), 0xFF00FFu);
    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_EQ(m_window->Pattern(), 13);
    Paint();
    EXPECT_EQ(Centre(), 0xFFFFFFu);
    QTest::mouseClick(m_window, Qt::LeftButton);
    EXPECT_EQ(m_window->Pattern(), 14);
    // Key_Enter is the keypad's key, which Qt reports apart from Key_Return, so both need a press
    // of their own.
    QTest::keyClick(m_window, Qt::Key_Enter);
    EXPECT_EQ(m_window->Pattern(), 15);
    Paint();
    EXPECT_EQ(Centre(), 0xCCCCCCu);
}

TEST_F(DisplayWindowTest, PatternsInNoGroupDoNotStep) {
    for (int p : {31, 61, 126, 6, 125}) {
        Open(p);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTest::mouseClick(m_window, Qt::LeftButton);
        EXPECT_EQ(m_window->Pattern(), p);
        // Deleting destroys the window at once and the QPointer turns null, so the next pass
        // starts without the old window.
        delete m_window.data();
    }
}

TEST_F(DisplayWindowTest, EscAndRightClickCloseTheWindow) {
    for (bool slideShow : {false, true}) {
        for (bool rightClick : {false, true}) {
            Open(18, slideShow);
            if (rightClick)
                QTest::mouseClick(m_window, Qt::RightButton);
            else
                QTest::keyClick(m_window, Qt::Key_Escape);
            // A deferred deletion waits for control to return to the event loop, which does not
            // happen inside the test. Delivering it here lets the QPointer show whether the window
            // was really destroyed and not just hidden.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(m_window.isNull()) << slideShow << rightClick;
        }
    }
}

TEST_F(DisplayWindowTest, SlideShowKeepsEachSlideUpThreeSecondsUnlessTold) {
    Open(0, true);
    EXPECT_EQ(m_window->SlideShowInterval(), 3000);
    // Nothing advances while steps are sent.
    QTest::keyClick(m_window, Qt::Key_Return);
    QTest::mouseClick(m_window, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_window->Pattern(), 0);
}

TEST_F(DisplayWindowTest, SlideShowAdvancesOnItsTimerAndWrapsFrom125ToZeroPastTheMarquee) {
    // Starting at 0 shows the plain order 1, 2, 3. Starting at 124 gives 125, 0, 1, which leaves
    // out pattern 126.
    for (const int first : {0, 124}) {
        m_window = new CDemonstrationDlg(&m_settings.Store());
        m_window->SetSlideShow(true);
        m_window->SetSlideShowInterval(20);
        m_window->SetPattern(first);
        QList<int> shown;
        // Connected after SetPattern(first), so the starting pattern is not recorded. The handler
        // reads Pattern() during the signal, which needs the number to be updated before the
        // title.
        QObject::connect(m_window, &QWidget::windowTitleChanged, [&] { shown << m_window->Pattern(); });
        m_window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= 3; }, 5000)) << first;
        const QList<int> expected = first == 0 ? QList<int>{1, 2, 3} : QList<int>{125, 0, 1};
        // The timer may have added a further slide before the wait noticed the third, so just the
        // first three are compared.
        EXPECT_EQ(shown.mid(0, 3), expected);
        delete m_window.data();
    }
}

TEST_F(DisplayWindowTest, SlideInterludesShowConsecutiveSlidesOnEveryPaint) {
    // Without the built-in pictures the comparison of two slides below would fail for a reason
    // that has nothing to do with the counter.
    ASSERT_FALSE(SlidePicture(1).isNull()) << "the slides are built in";
    Open(6);
    // The counter is already past the slide on the surface: one paint leaves it at 2, the next at
    // 3. The eight further paints then take it through 4 to 10 and back to 1.
    EXPECT_EQ(m_window->SlideCounter(), 2);
    const QImage first = m_window->Surface().copy();
    Paint(); // a repaint of the same pattern, as after the window was covered
    EXPECT_EQ(m_window->SlideCounter(), 3);
    EXPECT_NE(first, m_window->Surface());
    // Counter 10 is followed by 1.
    for (int i = 0; i < 8; ++i)
        Paint();
    EXPECT_EQ(m_window->SlideCounter(), 1);
}

TEST_F(DisplayWindowTest, NumbersOutsideTheRangeLeaveTheSurfaceAsItWas) {
    Open(24);
    EXPECT_EQ(Centre(), 0xFF0000u);
    // One number below the range, the first one past its end, and one far beyond. The red of
    // pattern 24 must survive the paint after each.
    for (int p : {-1, kPatternCount, 1000}) {
        m_window->SetPattern(p);
        Paint();
        EXPECT_EQ(Centre(), 0xFF0000u) << p;
    }
}

TEST_F(DisplayWindowTest, TinyAndEmptyWindowsPaintWithoutHarm) {
    // The sizes include a zero height and a fully empty window, where sums with the width or
    // height can reach zero. Nothing is compared: the test passes if the keys and paints run
    // through.
    for (const QSize size : {QSize(1, 1), QSize(1, 0), QSize(0, 0), QSize(3, 1)}) {
        for (int p : {0, 6, 13, 31, 126}) {
            Open(p, false, size);
            QTest::keyClick(m_window, Qt::Key_Return);
            Paint();
            delete m_window.data();
        }
    }
}

// The arrows step the choices the pattern's row declares, the surface shows them at once, and the panels
// name them.
TEST_F(DisplayWindowTest, ArrowsStepThePatternsChoices) {
    Open(136);
    // The gray is the percentage of 255 with the fraction cut off: 25 % is 63.75, so 63 or 0x3F,
    // and 5 % is 12.75, so 12 or 0x0C.
    EXPECT_EQ(Centre(), 0x3F3F3Fu); // 25 %
    QTest::keyClick(m_window, Qt::Key_Up);
    Paint();
    EXPECT_EQ(Centre(), 0x7F7F7Fu);
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(m_window, Qt::Key_Down);
    Paint();
    EXPECT_EQ(Centre(), 0x0C0C0Cu); // 5 %, the lowest
    // The same choice on the other uniformity pattern, which shares it.
    m_window->SetPattern(137);
    Paint();
    EXPECT_EQ(Centre(), 0x0C0C0Cu);
    EXPECT_EQ(m_window->ChoiceContent().uniformityStep, 0);

    m_window->SetPattern(148);
    Paint();
    EXPECT_EQ(Centre(), 0xFFFFFFu);
    QTest::keyClick(m_window, Qt::Key_Left);
    Paint();
    EXPECT_EQ(Centre(), 0xBFBFBFu); // 75 %
    // Up and Down choose the size here, Left and Right the level. The level must stay at the 75
    // just chosen.
    QTest::keyClick(m_window, Qt::Key_Up);
    EXPECT_EQ(m_window->ChoiceContent().windowPercent, 18);
    EXPECT_EQ(m_window->ChoiceContent().windowLevel, 75);

    m_window->SetPattern(149);
    QTest::keyClick(m_window, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(m_window, Qt::Key_Right);
    QTest::keyClick(m_window, Qt::Key_Up);
    EXPECT_EQ(m_window->ChoiceContent().boxX, 61);
    EXPECT_EQ(m_window->ChoiceContent().boxY, 49);
    Paint();
    // A direct render with the same size and choices must match pixel for pixel, so the window has
    // to hand its current choices to the painting.
    EXPECT_EQ(m_window->Surface(),
              RenderPatternImage(149, m_window->Surface().size(), m_window->ChoiceContent()));

    // A pattern without choices lets the arrows be.
    m_window->SetPattern(31);
    QTest::keyClick(m_window, Qt::Key_Left);
    // The expected values gather what the earlier steps left behind: the uniformity step from 136,
    // the size and level from 148, the box from 149. Choices outlive a change of pattern, and the
    // Left just sent altered none of them.
    EXPECT_TRUE(SameChoiceValues(m_window->ChoiceContent(), [] {
        CUserContent c;
        c.uniformityStep = 0;
        c.windowPercent = 18;
        c.windowLevel = 75;
        c.boxX = 61;
        c.boxY = 49;
        return c;
    }()));
    EXPECT_TRUE(CDisplayOverlay::HelpLines(148).contains("Choices of this pattern"));
    EXPECT_FALSE(CDisplayOverlay::HelpLines(31).contains("Choices of this pattern"));
}

// A change of the window's size or level is named for two seconds on the window's clock, outside the
// measured window, and never drawn into it.
TEST_F(DisplayWindowTest, WindowChoiceIsNamedForTwoSecondsOutsideTheWindow) {
    qint64 now = 1000;
    // The window is made but not yet shown, so that the test's clock is in place before the first
    // paint.
    Make(148);
    m_window->SetClock([&now] { return now; });
    m_window->resize(640, 480);
    m_window->show();
    Paint();
    EXPECT_FALSE(m_window->ChoiceNote().IsShown());
    QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_TRUE(m_window->ChoiceNote().IsShown());
    EXPECT_EQ(m_window->ChoiceNote().Text(), "size: 5 %    level: 100 %");
    // The grab takes in the note, which is drawn over the pattern. In Format_RGB32 black reads as
    // 0xFF000000, the value the counts below compare with.
    const QImage shot = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect window = LightWindowRect(shot.size(), 5);
    EXPECT_EQ(Colours(shot, window), std::set<unsigned>{0xFFFFFFu});
    // The white window alone accounts for width times height pixels that are not black; more than
    // that means the note is drawn outside it.
    EXPECT_GT(CountOther(shot, shot.rect(), 0xFF000000), window.width() * window.height());
    // The end is exclusive: one millisecond before kShownMs the note is still shown, at kShownMs
    // it is gone. No events run between these checks, so IsShown() follows the clock and needs no
    // timer to fire.
    now += CChoiceNote::kShownMs - 1;
    EXPECT_TRUE(m_window->ChoiceNote().IsShown());
    now += 1;
    EXPECT_FALSE(m_window->ChoiceNote().IsShown());
    const QImage after = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(CountOther(after, after.rect(), 0xFF000000), window.width() * window.height());
    // The uniformity step is no measured window: no note.
    m_window->SetPattern(136);
    QTest::keyClick(m_window, Qt::Key_Up);
    EXPECT_FALSE(m_window->ChoiceNote().IsShown());
}

// The retention test counts the seconds on the window's clock: the countdown moves each second, and the
// gray follows once the held time is up.
TEST_F(DisplayWindowTest, RetentionCountsDownOnTheWindowsClock) {
    qint64 now = 5000;
    Make(150)->SetClock([&now] { return now; });
    m_window->SetPattern(150); // its seconds counted on the test's clock from now
    m_window->resize(400, 300);
    m_window->show();
    Paint();
    const QSize size = m_window->Surface().size();
    EXPECT_EQ(m_window->Surface(), RenderPatternImage(150, size, m_window->ChoiceContent()));
    EXPECT_EQ(m_window->ChoiceContent().shownSeconds, 0);
    QTest::keyClick(m_window, Qt::Key_Down); // 5 minutes
    // The half second is cut off, giving 61 whole seconds. Five minutes are 300 seconds, and 300 -
    // 61 = 239 leaves 3:59.
    now += 61'500;
    m_window->OnSecond();
    Paint();
    EXPECT_EQ(m_window->ChoiceContent().shownSeconds, 61);
    EXPECT_EQ(RetentionClockText(m_window->ChoiceContent()), "Gray in 3:59");
    EXPECT_EQ(m_window->Surface(), RenderPatternImage(150, size, m_window->ChoiceContent()));
    // The total is now 361 seconds, past the 300 held, so the gray replaces the retention picture.
    now += 5 * 60'000;
    m_window->OnSecond();
    Paint();
    EXPECT_EQ(Centre(), 0x7F7F7Fu);
    QTest::keyClick(m_window, Qt::Key_Left);
    Paint();
    EXPECT_EQ(Centre(), 0x262626u); // 15 %
    // Coming back to the pattern starts the count afresh.
    m_window->SetPattern(149);
    m_window->SetPattern(150);
    EXPECT_EQ(m_window->ChoiceContent().shownSeconds, 0);
}

} // namespace
