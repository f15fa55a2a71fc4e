// Key N over two screens on Qt's offscreen platform: a label on each screen, over the pattern and never
// in it, gone after three seconds on an injected clock or at the next key.
#include "fullscreen/screen_identifier.h"

#include "catalogue/pattern_dispatch.h"
#include "display/screen_list.h"
#include "edid_block.h"
#include "fullscreen_window.h"
#include "offscreen_screens.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

class ScreenIdentifierTest : public FullScreenWindowTest {
protected:
    void SetUp() override {
        if (!m_screens.IsAvailable())
            GTEST_SKIP() << "needs the offscreen platform";
        m_screens.Set(COffscreenScreens::TwoScreens());
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
    }
    CDemonstrationDlg* Open(int pattern) {
        OpenFullScreen(pattern, COffscreenScreens::Named("DP-1"));
        m_window->Identifier().SetClock([this] { return m_now; });
        return m_window;
    }

    COffscreenScreens m_screens;
    qint64 m_now = 0;
};

TEST_F(ScreenIdentifierTest, NShowsEachScreenItsOwnLabelOverThePatternAndNeverInIt) {
    CDemonstrationDlg* window = Open(31);
    const QImage before = window->Surface();
    QTest::keyClick(window, Qt::Key_N);
    CScreenIdentifier& identifier = window->Identifier();
    ASSERT_TRUE(identifier.IsShown());
    const std::vector<QWidget*> labels = identifier.Windows();
    ASSERT_EQ(labels.size(), 2u);
    const QStringList names{"DP-1", "HDMI-2"};
    for (int i = 0; i < 2; ++i) {
        QScreen* screen = COffscreenScreens::Named(names[i]);
        EXPECT_TRUE(labels[i]->isVisible());
        EXPECT_EQ(labels[i]->screen(), screen);
        // Whole on its screen, and in its middle.
        EXPECT_TRUE(screen->geometry().contains(labels[i]->geometry())) << i;
        EXPECT_LE((labels[i]->geometry().center() - screen->geometry().center()).manhattanLength(), 2) << i;
        EXPECT_EQ(CScreenIdentifier::LinesFor(screen).mid(0, 2), (QStringList{QString::number(i), names[i]}));
    }
    // The pattern's own pixels stay those of its render; the window keeps the keys.
    window->repaint();
    EXPECT_EQ(window->Surface(), before);
    EXPECT_EQ(before, RenderPatternImage(31, QSize(800, 600), &m_settings.Store()));
    EXPECT_TRUE(window->isActiveWindow() || !labels[0]->isActiveWindow());
}

TEST_F(ScreenIdentifierTest, TheLabelsGoAfterThreeSecondsOnTheClock) {
    CDemonstrationDlg* window = Open(0);
    CScreenIdentifier& identifier = window->Identifier();
    QTest::keyClick(window, Qt::Key_N);
    ASSERT_TRUE(identifier.IsShown());
    m_now = CScreenIdentifier::kShowMs - 1;
    identifier.CheckExpiry();
    EXPECT_TRUE(identifier.IsShown());
    m_now = CScreenIdentifier::kShowMs;
    identifier.CheckExpiry();
    EXPECT_FALSE(identifier.IsShown());
    EXPECT_TRUE(identifier.Windows().empty());
    // Shown again, the three seconds start afresh.
    QTest::keyClick(window, Qt::Key_N);
    m_now += CScreenIdentifier::kShowMs - 1;
    identifier.CheckExpiry();
    EXPECT_TRUE(identifier.IsShown());
}

TEST_F(ScreenIdentifierTest, AnyKeyOnlyPutsTheLabelsAway) {
    struct {
        Qt::Key key;
        const char* name;
    } const keys[] = {{Qt::Key_Escape, "Esc"}, {Qt::Key_Return, "Enter"}, {Qt::Key_N, "N"}, {Qt::Key_I, "I"}};
    CDemonstrationDlg* window = Open(13);
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        QTest::keyClick(window, Qt::Key_N);
        ASSERT_TRUE(window->Identifier().IsShown());
        QTest::keyClick(window, k.key);
        EXPECT_FALSE(window->Identifier().IsShown());
        ASSERT_TRUE(m_window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->Pattern(), 13);
        EXPECT_FALSE(window->IsInfoShown());
    }
    // Closing the pattern takes the labels with it.
    QTest::keyClick(window, Qt::Key_N);
    window->OnCancel();
    EXPECT_FALSE(m_window && m_window->Identifier().IsShown());
}

// The monitor's own word (its EDID) names maker and model where it can be read; else the platform's.
TEST_F(ScreenIdentifierTest, MakerAndModelComeFromTheEdidWhereThereIsOne) {
    QTemporaryDir drm;
    ASSERT_TRUE(QDir(drm.path()).mkpath("card0-HDMI-A-2"));
    QFile file(drm.filePath("card0-HDMI-A-2/edid"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(MakeEdid());
    file.close();
    EXPECT_EQ(CScreenList::IdentifyLines(1, COffscreenScreens::Named("HDMI-2"), drm.path()),
              (QStringList{"1", "HDMI-2", "DEL VIEW 27"}));
    // No connector of that name: the platform knows no maker either, so the line is left out.
    const QStringList platform = CScreenList::IdentifyLines(0, COffscreenScreens::Named("DP-1"), drm.path());
    EXPECT_EQ(platform.mid(0, 2), (QStringList{"0", "DP-1"}));
    EXPECT_EQ(platform.size() == 3, CScreenList::MakerAndModel(COffscreenScreens::Named("DP-1")) != "-");
    EXPECT_EQ(CScreenList::IdentifyLines(4, nullptr, drm.path()), QStringList{"4"});
}

} // namespace
