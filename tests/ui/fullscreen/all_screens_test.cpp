// One pattern on every screen at once, on two screens of Qt's offscreen platform of different sizes and
// scales: each window at its own device size, stepped, closed and joined together.
#include "fullscreen/all_screens.h"

#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "display/screen_list.h"
#include "fullscreen/demonstration_dlg.h"
#include "offscreen_screens.h"
#include "test_support.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

class AllScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_screens.IsAvailable())
            GTEST_SKIP() << "needs the offscreen platform";
        m_screens.Set(COffscreenScreens::TwoScreens());
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
    }
    void TearDown() override {
        if (m_all) {
            for (CDemonstrationDlg* window : m_all->Windows())
                delete window;
        }
        delete m_first.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Pattern `pattern` (or the slide show) on DP-1, then spread to every screen.
    CAllScreens* Spread(int pattern, bool slideShow = false) {
        m_first = new CDemonstrationDlg(&m_settings.Store());
        m_first->SetSlideShow(slideShow);
        m_first->SetSlideShowInterval(3600 * 1000); // stepped by hand
        m_first->SetPattern(pattern);
        m_first->ShowFullScreen(COffscreenScreens::Named("DP-1"));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_first));
        m_all = CAllScreens::Spread(m_first, &m_settings.Store());
        return m_all;
    }
    // Every window shows `pattern` at its own screen's device size, as its render does.
    void ExpectEveryScreenShows(int pattern) {
        ASSERT_TRUE(m_all);
        for (QScreen* screen : QGuiApplication::screens()) {
            SCOPED_TRACE(screen->name().toStdString());
            CDemonstrationDlg* window = m_all->WindowOn(screen);
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            window->repaint();
            EXPECT_EQ(window->Pattern(), pattern);
            const QSize device = CScreenList::DeviceSize(screen);
            EXPECT_EQ(window->Surface(), RenderPatternImage(pattern, device, &m_settings.Store()));
        }
    }

    COffscreenScreens m_screens;
    CTempSettings m_settings;
    QPointer<CDemonstrationDlg> m_first;
    QPointer<CAllScreens> m_all;
};

TEST_F(AllScreensTest, EachScreenShowsThePatternAtItsOwnDeviceSize) {
    ASSERT_TRUE(Spread(31));
    EXPECT_EQ(m_all->Windows().size(), 2u);
    EXPECT_EQ(m_all->WindowOn(COffscreenScreens::Named("DP-1")), m_first);
    ExpectEveryScreenShows(31);
    // Spread once: a second A changes nothing.
    EXPECT_EQ(CAllScreens::Spread(m_first, &m_settings.Store()), nullptr);
    QTest::keyClick(m_first, Qt::Key_A);
    EXPECT_EQ(m_all->Windows().size(), 2u);
}

TEST_F(AllScreensTest, AStepInAnyWindowStepsThemAll) {
    ASSERT_TRUE(Spread(13));
    const int next = *CPatternCatalogue::NextInCycle(13);
    QTest::keyClick(m_all->WindowOn(COffscreenScreens::Named("HDMI-2")), Qt::Key_Return);
    ExpectEveryScreenShows(next);
    QTest::mouseClick(m_first, Qt::LeftButton, {}, QPoint(10, 10));
    ExpectEveryScreenShows(*CPatternCatalogue::NextInCycle(next));
    // S has nowhere to go: every screen has its window.
    QTest::keyClick(m_first, Qt::Key_S);
    EXPECT_EQ(m_first->screen(), COffscreenScreens::Named("DP-1"));
}

TEST_F(AllScreensTest, OneSlideShowTimerStepsEveryScreen) {
    ASSERT_TRUE(Spread(0, true));
    CDemonstrationDlg* other = m_all->WindowOn(COffscreenScreens::Named("HDMI-2"));
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->IsSlideShow());
    EXPECT_TRUE(m_first->LeadsSlideShow());
    EXPECT_FALSE(other->LeadsSlideShow());
    // The leader's step (as its timer gives it) reaches the other screen.
    m_first->SetPattern(1);
    EXPECT_EQ(other->Pattern(), 1);
    // Enter does not step a slide show, on any screen.
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(m_first->Pattern(), 1);
}

TEST_F(AllScreensTest, EscInAnyWindowClosesThemAll) {
    ASSERT_TRUE(Spread(31));
    QPointer<CDemonstrationDlg> other = m_all->WindowOn(COffscreenScreens::Named("HDMI-2"));
    QTest::keyClick(other, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_first && !other && !m_all; }));
}

TEST_F(AllScreensTest, AScreenThatComesGetsAWindowAndOneThatGoesTakesItsOwn) {
    ASSERT_TRUE(Spread(0, true));
    m_screens.Set({COffscreenScreens::Screen("DP-1", 0, 800, 600, 1),
                   COffscreenScreens::Screen("HDMI-2", 800, 640, 360, 1.5),
                   COffscreenScreens::Screen("DP-3", 1440, 320, 200, 1)});
    ASSERT_EQ(QGuiApplication::screens().size(), 3);
    EXPECT_EQ(m_all->Windows().size(), 3u);
    ExpectEveryScreenShows(0);
    // DP-1 goes, with the window that led the slide show: the others stay, and one of them leads now.
    m_screens.Set({COffscreenScreens::Screen("HDMI-2", 800, 640, 360, 1.5),
                   COffscreenScreens::Screen("DP-3", 1440, 320, 200, 1)});
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_first; }));
    ASSERT_TRUE(m_all);
    ASSERT_EQ(m_all->Windows().size(), 2u);
    int leaders = 0;
    for (CDemonstrationDlg* window : m_all->Windows()) {
        EXPECT_TRUE(window->isVisible());
        leaders += window->LeadsSlideShow();
    }
    EXPECT_EQ(leaders, 1);
    ExpectEveryScreenShows(0);
}

} // namespace
