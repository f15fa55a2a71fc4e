/*
 * Runs the marquee, pattern 126, in a real window and checks its text, timer, repaints and
 * shutdown. Each test makes the window through the fixture, then shows and paints it, because
 * outside a slide show the first paint prepares the text and starts the timer. The tests then poll
 * the text's x position while the event loop runs, so that ticks can arrive. The text comes from
 * the settings store filled before each test, and user messages are collected in a list.
 */
#include "dialogs/user_prompt.h"
#include "fullscreen_window.h"
#include "test_support.h"

#include <QPaintEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

// Records the rectangles the window is asked to paint.
class CPaintRecorder : public QObject {
public:
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The event's rect is the bounding box of its region, so two distant areas painted
        // together are recorded as one wide rectangle.
        if (event->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        // False lets the event through to the window, which still has to paint itself.
        return false;
    }
};

class MarqueeWindowTest : public FullScreenWindowTest {
protected:
    void SetUp() override {
        CUserPrompt::SetMessageHandler(
            [this](QWidget*, const QString& text, QMessageBox::Icon) { m_messages << text; });
        // Must be stored before a window first paints, as a window keeps the text it read then.
        ASSERT_TRUE(m_settings.Store().WriteString("Path", "Marquee", "MARQUEE"));
    }
    void TearDown() override {
        FullScreenWindowTest::TearDown();
        // The handler captures this fixture, so it must not outlive it; clearing it last still
        // collects messages raised during the base teardown.
        CUserPrompt::SetMessageHandler({});
    }
    // Leaves the window hidden, so a test can still change the timer period before the first
    // paint.
    CDemonstrationDlg* Make(bool slideShow = false, QSize size = QSize(320, 200)) {
        FullScreenWindowTest::Make(126, slideShow)->resize(size);
        return m_window;
    }
    void ShowAndPaint() {
        m_window->show();
        Paint();
    }
    bool SurfaceHasInk() const {
        const QImage& s = m_window->Surface();
        return CountOther(s, s.rect(), 0xFF000000) > 0;
    }

    QStringList m_messages;
};

TEST_F(MarqueeWindowTest, TheFirstPaintPreparesTheMarqueeAndItsTimerScrollsTheTextIn) {
    Make();
    ShowAndPaint();
    EXPECT_TRUE(m_window->MarqueeRunner().Marquee().IsPrepared());
    EXPECT_TRUE(m_window->MarqueeRunner().IsTimerRunning());
    EXPECT_EQ(m_window->MarqueeRunner().Marquee().Text(), "MARQUEE");
    // The text starts at x = 320, the window's width, but a tick may already have moved it.
    EXPECT_LE(m_window->MarqueeRunner().Marquee().X(), 320);
    // The text enters at the right edge and moves left; the surface shows it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return SurfaceHasInk(); }, 5000));
    const int x = m_window->MarqueeRunner().Marquee().X();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_window->MarqueeRunner().Marquee().X() < x; }, 5000));
    EXPECT_TRUE(m_messages.isEmpty());
    // Steps do not leave the marquee.
    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_EQ(m_window->Pattern(), 126);
}

TEST_F(MarqueeWindowTest, RepaintsAreAskedForOnlyWhereTheTextMoved) {
    Make(false, QSize(1280, 400));
    CPaintRecorder recorder;
    m_window->installEventFilter(&recorder);
    ShowAndPaint();
    const QRect text = m_window->MarqueeRunner().Marquee().TextRect(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->MarqueeRunner().Marquee().X() < 1250; }, 5000));
    // Drops the paints of the start, which may cover the whole window.
    recorder.rects.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.rects.size() >= 5; }, 5000));
    for (const QRect& r : recorder.rects) {
        EXPECT_LE(r.height(), text.height()) << r.y();
        // A moved text needs its old and new places repainted: after 10 pixels that is its width +
        // 10.
        EXPECT_LE(r.width(), text.width() + 30) << r.x();
    }
}

TEST_F(MarqueeWindowTest, TheTextIsReadOncePerWindow) {
    Make();
    ShowAndPaint();
    ASSERT_TRUE(m_settings.Store().WriteString("Path", "Marquee", "CHANGED"));
    m_window->repaint();
    EXPECT_EQ(m_window->MarqueeRunner().Marquee().Text(), "MARQUEE");
    // Deleting the window empties the guarded pointer, and the next window reads the store afresh.
    delete m_window.data();
    Make();
    ShowAndPaint();
    EXPECT_EQ(m_window->MarqueeRunner().Marquee().Text(), "CHANGED");
}

TEST_F(MarqueeWindowTest, ATimerThatCannotRunIsReportedOnceAndTheTextStaysOutside) {
    Make();
    m_window->MarqueeRunner().SetPeriod(0); // a period no timer accepts
    ShowAndPaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_messages, QStringList{"Timer Error"});
    EXPECT_FALSE(m_window->MarqueeRunner().IsTimerRunning());
    // Each further paint is another chance to report the failed timer again.
    for (int i = 0; i < 3; ++i) {
        m_window->repaint();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(m_messages, QStringList{"Timer Error"});
    // Column 319 is the last visible one, so text still at 320 leaves no ink.
    EXPECT_EQ(m_window->MarqueeRunner().Marquee().X(), 320);
    EXPECT_FALSE(SurfaceHasInk());
}

TEST_F(MarqueeWindowTest, TheSlideShowNeverStartsTheMarquee) {
    Make(true);
    ShowAndPaint();
    EXPECT_FALSE(m_window->MarqueeRunner().Marquee().IsPrepared());
    EXPECT_FALSE(m_window->MarqueeRunner().IsTimerRunning());
}

TEST_F(MarqueeWindowTest, ClosingStopsTheTimerBeforeTheWindowGoes) {
    for (int round = 0; round < 5; ++round) {
        Make();
        ShowAndPaint();
        ASSERT_TRUE(m_window->MarqueeRunner().IsTimerRunning());
        // Ticks and their repaint requests are on the way.
        const int x = m_window->MarqueeRunner().Marquee().X();
        // Round 0 waits for 1 pixel of travel and round 4 for 5, so closing falls at different
        // points of the scroll.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return m_window->MarqueeRunner().Marquee().X() <= x - 1 - round; }, 5000));
        QTest::keyClick(m_window, Qt::Key_Escape);
        // Delivers the deferred delete now, as processEvents alone may leave it pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(m_window.isNull());
        // Requests still queued reach no freed window.
        QCoreApplication::processEvents();
    }
}

TEST_F(MarqueeWindowTest, TinyWindowsRunTheMarqueeWithoutHarm) {
    // QSize(1, 0) has no area, so the timer may not start there; the loop below then makes no
    // passes.
    for (const QSize size : {QSize(1, 1), QSize(1, 0), QSize(3, 1)}) {
        Make(false, size);
        ShowAndPaint();
        // Where the marquee runs, it ticks a few times.
        for (int tick = 0; tick < 3 && m_window->MarqueeRunner().IsTimerRunning(); ++tick) {
            const int x = m_window->MarqueeRunner().Marquee().X();
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->MarqueeRunner().Marquee().X() != x; }, 5000))
                << size.width();
        }
        delete m_window.data();
    }
}

} // namespace
