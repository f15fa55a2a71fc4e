// A step of the full-screen window shows the next pattern of its group, drawn ahead while the user looked
// at the one before: the same pixels as a render.
#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "fullscreen_window.h"

#include <QBackingStore>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

const QSize kSize(480, 270);

// The display window prepares the next pattern of the group after each frame and steps onto it.
class PreparedStepTest : public FullScreenWindowTest {
protected:
    void Open(int pattern, bool slideShow = false) {
        FullScreenWindowTest::Open(pattern, slideShow, kSize);
        Paint();
    }
    // The preparation starts once the frame is shown: a frame presented while the first paint's events
    // ran (the window's size settling) goes out with the second.
    void Paint() {
        FullScreenWindowTest::Paint();
        FullScreenWindowTest::Paint();
    }
};

TEST_F(PreparedStepTest, AStepShowsThePreparedNextPatternAsARenderDoes) {
    Open(122);
    EXPECT_EQ(m_window->Preparer().Finish(), 123);
    QTest::keyClick(m_window, Qt::Key_Return);
    Paint();
    EXPECT_EQ(m_window->Surface(), RenderPatternImage(123, kSize, &m_settings.Store()));
    EXPECT_EQ(m_window->Preparer().Finish(), 124);
    QTest::keyClick(m_window, Qt::Key_Return);
    Paint();
    EXPECT_EQ(m_window->Surface(), RenderPatternImage(124, kSize, &m_settings.Store()));
    // The group wraps.
    EXPECT_EQ(m_window->Preparer().Finish(), 122);
}

// The pixels the window hands to the screen.
QImage WindowImageOf(QWidget* window) {
    const QPaintDevice* device = window->backingStore()->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return QImage();
    return static_cast<const QImage*>(device)->convertToFormat(QImage::Format_RGB32);
}

// A step shows the prepared frame over whatever the pattern before left there: the window shows what a
// render shows, and keeps the frame for later frames.
TEST_F(PreparedStepTest, AStepPutsTheRenderInTheWindowsImage) {
    for (const int first : {122, 13}) {
        Open(first);
        for (int step = 0; step < 3; ++step) {
            QTest::keyClick(m_window, Qt::Key_Return);
            Paint();
            const QImage render = RenderPatternImage(m_window->Pattern(), kSize, &m_settings.Store());
            EXPECT_EQ(WindowImageOf(m_window), render) << "pattern " << m_window->Pattern();
            EXPECT_EQ(m_window->Surface(), render) << "pattern " << m_window->Pattern();
        }
        delete m_window.data();
    }
}

// Help shown over a stepped frame and taken away again: the pattern comes back from the kept frame.
TEST_F(PreparedStepTest, APanelOverAStepGoesAwayWithoutATrace) {
    Open(13);
    QTest::keyClick(m_window, Qt::Key_Return);
    Paint();
    const QImage shown = WindowImageOf(m_window);
    QTest::keyClick(m_window, Qt::Key_H);
    Paint();
    EXPECT_NE(WindowImageOf(m_window), shown);
    QTest::keyClick(m_window, Qt::Key_H);
    Paint();
    EXPECT_EQ(WindowImageOf(m_window), shown);
}

TEST_F(PreparedStepTest, NothingIsPreparedWhereNoStepLeads) {
    struct CCase {
        const char* name;
        int pattern;
        bool slideShow;
    };
    for (const CCase& c : {CCase{"an interlude", 6, false}, CCase{"a pattern in no group", 31, false},
                           CCase{"the marquee", kMarqueePattern, false}, CCase{"the slide show", 13, true}}) {
        Open(c.pattern, c.slideShow);
        EXPECT_EQ(m_window->Preparer().Finish(), -1) << c.name;
        delete m_window.data();
    }
}

} // namespace
