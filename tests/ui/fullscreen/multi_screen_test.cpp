// Two screens of different sizes and scales on Qt's offscreen platform: choosing, listing, moving the
// pattern between them and a screen going away.
#include "browser/pattern_browser_dlg.h"
#include "catalogue/pattern_catalogue.h"
#include "display/display_overlay.h"
#include "display/screen_list.h"
#include "fullscreen_window.h"
#include "offscreen_screens.h"
#include "test_support.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace vistrel;

namespace {

QJsonObject Screen(const char* name, int x, int w, int h, double dpr) {
    return COffscreenScreens::Screen(name, x, w, h, dpr);
}

// DP-1 (800x600 at scale 1) with HDMI-2 to its right (640x360 logical at scale 1.5: 960x540 device
// pixels). The platform's own screens come back afterwards.
class MultiScreenTest : public FullScreenWindowTest {
protected:
    void SetUp() override {
        if (!QGuiApplication::platformName().startsWith("offscreen"))
            GTEST_SKIP() << "needs the offscreen platform";
        ASSERT_TRUE(m_screens.IsAvailable());
        SetScreens(COffscreenScreens::TwoScreens());
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
    }
    void TearDown() override {
        FullScreenWindowTest::TearDown();
        m_browser.reset();
    }
    void SetScreens(const QJsonArray& screens) { m_screens.Set(screens); }
    static QScreen* Named(const QString& name) { return COffscreenScreens::Named(name); }
    // A full-screen window on `screen` showing `pattern`, painted.
    CDemonstrationDlg* Open(int pattern, QScreen* screen) { return OpenFullScreen(pattern, screen); }
    // Waits until the window is on `name` and its surface has that screen's device size.
    bool WaitForScreen(const QString& name, QSize device) {
        return QTest::qWaitFor([&] {
            if (!m_window || !m_window->screen() || m_window->screen()->name() != name)
                return false;
            m_window->repaint();
            return m_window->Surface().size() == device;
        });
    }

    COffscreenScreens m_screens; // the platform's own screens come back when the test ends
    std::unique_ptr<CPatternBrowserDlg> m_browser;
};

TEST_F(MultiScreenTest, DeviceSizesComeFromThePlatformGeometry) {
    EXPECT_EQ(CScreenList::DeviceSize(Named("DP-1")), QSize(800, 600));
    EXPECT_EQ(CScreenList::DeviceSize(Named("HDMI-2")), QSize(960, 540));
    EXPECT_EQ(CScreenList::ScaleText(Named("HDMI-2")), "1.5");
}

TEST_F(MultiScreenTest, ScreensAreChosenByIndexOrByName) {
    QString error;
    EXPECT_EQ(CScreenList::FindScreen("0", &error), Named("DP-1"));
    EXPECT_EQ(CScreenList::FindScreen("1", &error), Named("HDMI-2"));
    EXPECT_EQ(CScreenList::FindScreen("HDMI-2", &error), Named("HDMI-2"));
    EXPECT_EQ(CScreenList::FindScreen("DP-1", &error), Named("DP-1"));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    for (const char* bad : {"7", "2", "-1", "NOPE", "hdmi-2"}) {
        EXPECT_EQ(CScreenList::FindScreen(bad, &error), nullptr) << bad;
        EXPECT_EQ(error,
                  QString("there is no screen '%1'; the screens are 0 \"DP-1\", 1 \"HDMI-2\"").arg(bad));
    }
}

// Separate X screens are all named "screen": the name chooses none of them, the index still does.
TEST_F(MultiScreenTest, ANameSharedByTwoScreensChoosesNoneAndAnIndexStillChooses) {
    SetScreens({Screen("screen", 0, 800, 600, 1), Screen("screen", 800, 640, 360, 1.5)});
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    QString error;
    EXPECT_EQ(CScreenList::FindScreen("screen", &error), nullptr);
    EXPECT_EQ(error, "2 screens are named 'screen', choose one by its index; the screens are 0 \"screen\", 1 "
                     "\"screen\"");
    error.clear();
    EXPECT_EQ(CScreenList::FindScreen("1", &error), QGuiApplication::screens()[1]);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

TEST_F(MultiScreenTest, EachScreenIsDescribedOnOneLine) {
    const auto screens = QGuiApplication::screens();
    EXPECT_EQ(CScreenList::Describe(0, screens[0]), "0\tDP-1\t-\t800x600\tscale 1\t60 Hz");
    EXPECT_EQ(CScreenList::Describe(1, screens[1]), "1\tHDMI-2\t-\t960x540\tscale 1.5\t60 Hz");
}

TEST_F(MultiScreenTest, ThePatternMovesToTheNextScreenAndRedrawsAtItsSize) {
    Open(0, Named("DP-1"));
    ASSERT_TRUE(WaitForScreen("DP-1", QSize(800, 600)));
    EXPECT_EQ(m_window->Surface(), RenderPatternImage(0, QSize(800, 600), &m_settings.Store()));

    QTest::keyClick(m_window, Qt::Key_S);
    ASSERT_TRUE(WaitForScreen("HDMI-2", QSize(960, 540)));
    EXPECT_TRUE(m_window->isFullScreen());
    EXPECT_EQ(m_window->Surface(), RenderPatternImage(0, QSize(960, 540), &m_settings.Store()));

    // The last screen is followed by the first.
    QTest::keyClick(m_window, Qt::Key_S);
    ASSERT_TRUE(WaitForScreen("DP-1", QSize(800, 600)));
    EXPECT_EQ(m_window->Surface(), RenderPatternImage(0, QSize(800, 600), &m_settings.Store()));
}

TEST_F(MultiScreenTest, ANewResolutionOfTheScreenIsCoveredAtItsNewSize) {
    Open(0, Named("HDMI-2"));
    ASSERT_TRUE(WaitForScreen("HDMI-2", QSize(960, 540)));
    SetScreens({Screen("DP-1", 0, 800, 600, 1), Screen("HDMI-2", 800, 1280, 720, 1.5)});
    ASSERT_TRUE(WaitForScreen("HDMI-2", QSize(1920, 1080)));
    // The window follows: it covers the screen's new logical size.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_window->geometry() == QRect(800, 0, 1280, 720); }))
        << m_window->geometry().width() << "x" << m_window->geometry().height();
    EXPECT_EQ(m_window->Surface(), RenderPatternImage(0, QSize(1920, 1080), &m_settings.Store()));
}

TEST_F(MultiScreenTest, TheMarqueeStartsAfreshOnTheNextScreen) {
    Open(kMarqueePattern, Named("DP-1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->MarqueeRunner().IsTimerRunning(); }));
    EXPECT_EQ(m_window->MarqueeRunner().Marquee().Area(), QRect(0, 0, 800, 600));
    QTest::keyClick(m_window, Qt::Key_S);
    ASSERT_TRUE(WaitForScreen("HDMI-2", QSize(960, 540)));
    EXPECT_EQ(m_window->MarqueeRunner().Marquee().Area(), QRect(0, 0, 960, 540));
    EXPECT_TRUE(m_window->MarqueeRunner().IsTimerRunning());
}

TEST_F(MultiScreenTest, AScreenGoingAwayMovesThePatternToOneThatRemains) {
    Open(13, Named("HDMI-2"));
    ASSERT_TRUE(WaitForScreen("HDMI-2", QSize(960, 540)));
    SetScreens({Screen("DP-1", 0, 800, 600, 1)});
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    ASSERT_TRUE(WaitForScreen("DP-1", QSize(800, 600)));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_window->isFullScreen());
    EXPECT_EQ(Rgb(m_window->Surface(), 799, 599), 0xFFFFFFu);
    // With one screen left, the next screen is the same one.
    QTest::keyClick(m_window, Qt::Key_S);
    EXPECT_TRUE(WaitForScreen("DP-1", QSize(800, 600)));

    // With no screen left the pattern closes.
    SetScreens({});
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_window == nullptr; }));
}

TEST_F(MultiScreenTest, TheBrowserOpensPatternsOnTheScreenItStandsOn) {
    m_browser = std::make_unique<CPatternBrowserDlg>(&m_settings.Store());
    m_browser->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_browser.get()));
    // Dragged onto the second screen.
    m_browser->move(850, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_browser->frameGeometry().left() >= 800; }));
    m_browser->OpenDisplayWindow(18);
    m_window = m_browser->DisplayWindow();
    ASSERT_NE(m_window, nullptr);
    ASSERT_TRUE(WaitForScreen("HDMI-2", QSize(960, 540)));
    EXPECT_EQ(Rgb(m_window->Surface(), 959, 539), 0x7F7F7Fu);
    m_window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_browser->DisplayWindow() == nullptr; }));

    // And back on the first.
    m_browser->move(100, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_browser->frameGeometry().right() < 800; }));
    m_browser->OpenDisplayWindow(18);
    m_window = m_browser->DisplayWindow();
    ASSERT_NE(m_window, nullptr);
    EXPECT_TRUE(WaitForScreen("DP-1", QSize(800, 600)));
}

TEST_F(MultiScreenTest, InfoAndHelpPanelsShowOverTheWindowOnly) {
    Open(31, Named("HDMI-2"));
    ASSERT_TRUE(WaitForScreen("HDMI-2", QSize(960, 540)));
    const QImage before = m_window->Surface();
    EXPECT_FALSE(m_window->IsInfoShown());
    EXPECT_FALSE(m_window->IsHelpShown());

    QTest::keyClick(m_window, Qt::Key_I);
    EXPECT_TRUE(m_window->IsInfoShown());
    QTest::keyClick(m_window, Qt::Key_H);
    EXPECT_TRUE(m_window->IsHelpShown());
    // The panels show over the window, dark over the white bar at its top-left corner, and never reach
    // the pattern's surface.
    const QImage shown = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Rgb(before, 40, 40), 0xFFFFFFu);
    EXPECT_LT(qGray(shown.pixel(40, 40)), 0x80);
    EXPECT_EQ(m_window->Surface(), before);
    const QStringList info =
        CDisplayOverlay::InfoLines(31, Named("HDMI-2"), nullptr, CScreenList::MonitorLines(Named("HDMI-2")));
    // After the rate, what the monitor says of itself, or why that is not known.
    ASSERT_GE(info.size(), 6);
    EXPECT_TRUE(info[0].startsWith("Pattern 31: Color Bar + Gray Scale")) << info[0].toStdString();
    EXPECT_EQ(info[1], "Screen \"HDMI-2\"");
    EXPECT_TRUE(info[2].contains("960 x 540")) << info[2].toStdString();
    EXPECT_TRUE(info[2].contains("scale 1.5"));
    EXPECT_TRUE(info[3].contains("60 Hz"));
    EXPECT_TRUE(info[3].contains("colour depth"));
    // The offscreen platform times no frames: the panel says so and measures nothing.
    EXPECT_EQ(info[4], CDisplayOverlay::MeasuredRateText(nullptr));
    EXPECT_EQ(m_window->MeasuredClock(), nullptr);
    EXPECT_FALSE(m_window->InfoFrames().IsRunning());
    EXPECT_EQ(CDisplayOverlay::HelpLines().size(), CDisplayOverlay::kKeyCount + 1);

    // The keys toggle; F1 is the help key too. Steps and the pattern stay as they were.
    QTest::keyClick(m_window, Qt::Key_I);
    QTest::keyClick(m_window, Qt::Key_F1);
    EXPECT_FALSE(m_window->IsInfoShown());
    EXPECT_FALSE(m_window->IsHelpShown());
    // Without panels the window shows its surface one to one at scale 1.5.
    EXPECT_EQ(m_window->grab().toImage().convertToFormat(QImage::Format_RGB32), before);
    QTest::keyClick(m_window, Qt::Key_F1);
    EXPECT_TRUE(m_window->IsHelpShown());
    EXPECT_EQ(m_window->Pattern(), 31);
}

} // namespace
