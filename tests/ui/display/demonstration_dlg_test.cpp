/*
 * Drives a display window with real Qt key, mouse and timer events, then checks its pattern
 * number, slide counter or painted surface. The fixture holds the window in a QPointer, which
 * turns null when the window is destroyed, whether by a test or by its own closing. A test that
 * opens several windows has to be rid of each before the next, because a new one simply replaces
 * the pointer.
 */
#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "display/demonstration_dlg.h"
#include "patterns/slide_interlude.h"
#include "test_support.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

// Opens a display window of the given size and lets it paint once.
class DisplayWindowTest : public ::testing::Test {
protected:
    CDemonstrationDlg* Open(int pattern, bool slideShow = false, QSize size = QSize(320, 200)) {
        m_window = new CDemonstrationDlg(&m_settings.Store());
        m_window->SetSlideShow(slideShow);
        m_window->SetPattern(pattern);
        m_window->resize(size);
        m_window->show();
        Paint();
        return m_window;
    }
    void Paint() {
        m_window->repaint();
        QCoreApplication::processEvents();
    }
    unsigned Centre() const {
        const QImage& s = m_window->Surface();
        return Rgb(s, s.width() / 2, s.height() / 2);
    }
    // Deleting null does nothing, so tests that already destroyed their window need no special
    // case. The settings store is a fixture member and still exists here.
    void TearDown() override { delete m_window.data(); }

    CTempSettings m_settings;
    QPointer<CDemonstrationDlg> m_window;
};

TEST_F(DisplayWindowTest, EnterAndLeftClickStepThroughTheGroupAndWrap) {
    // Starting at 29 makes the first step the wrap: 29 goes to 13, then 14, then 15.
    Open(29);
    EXPECT_EQ(Centre(), 0xFF00FFu);
    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_EQ(m_window->Pattern(), 13);
    Paint();
    EXPECT_EQ(Centre(), 0xFFFFFFu);
    QTest::mouseClick(m_window, Qt::LeftButton);
    EXPECT_EQ(m_window->Pattern(), 14);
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
            // Closing only posts the deletion, and no event loop runs here to deliver it. Sending
            // it now destroys the window, which clears the QPointer.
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
    for (const int first : {0, 124}) {
        m_window = new CDemonstrationDlg(&m_settings.Store());
        m_window->SetSlideShow(true);
        m_window->SetSlideShowInterval(20);
        m_window->SetPattern(first);
        QList<int> shown;
        // Connected after SetPattern, so the starting pattern is not recorded: from 124 the list
        // begins 125, 0, 1. The lambda refers to the local list, so the window is deleted before
        // the list goes out of scope.
        QObject::connect(m_window, &QWidget::windowTitleChanged, [&] { shown << m_window->Pattern(); });
        m_window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= 3; }, 5000)) << first;
        const QList<int> expected = first == 0 ? QList<int>{1, 2, 3} : QList<int>{125, 0, 1};
        // More slides may have arrived by the time the wait ends, so only the first three are
        // compared.
        EXPECT_EQ(shown.mid(0, 3), expected);
        delete m_window.data();
    }
}

TEST_F(DisplayWindowTest, SlideInterludesShowConsecutiveSlidesOnEveryPaint) {
    ASSERT_FALSE(SlidePicture(1).isNull()) << "the slides are built in";
    Open(6);
    EXPECT_EQ(m_window->SlideCounter(), 2);
    // A deep copy keeps the first slide's pixels whatever the next paint does to the surface.
    const QImage first = m_window->Surface().copy();
    Paint(); // a repaint of the same pattern, as after the window was covered
    EXPECT_EQ(m_window->SlideCounter(), 3);
    EXPECT_NE(first, m_window->Surface());
    // Counter 10 is followed by 1.
    for (int i = 0; i < 8; ++i)
        Paint();
    // From 3, seven paints reach 10 and the eighth wraps to 1.
    EXPECT_EQ(m_window->SlideCounter(), 1);
}

TEST_F(DisplayWindowTest, NumbersOutsideTheRangeLeaveTheSurfaceAsItWas) {
    Open(24);
    EXPECT_EQ(Centre(), 0xFF0000u);
    for (int p : {-1, kPatternCount, 1000}) {
        m_window->SetPattern(p);
        Paint();
        EXPECT_EQ(Centre(), 0xFF0000u) << p;
    }
}

TEST_F(DisplayWindowTest, TinyAndEmptyWindowsPaintWithoutHarm) {
    // Nothing is compared here, since an empty surface has no centre pixel to read; the test
    // passes if painting and stepping survive. Pattern 13 has a successor, so Enter also changes
    // the pattern at these sizes.
    for (const QSize size : {QSize(1, 1), QSize(1, 0), QSize(0, 0), QSize(3, 1)}) {
        for (int p : {0, 6, 13, 31, 126}) {
            Open(p, false, size);
            QTest::keyClick(m_window, Qt::Key_Return);
            Paint();
            delete m_window.data();
        }
    }
}

} // namespace
