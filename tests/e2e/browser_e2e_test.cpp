// Starts the real program under a private X server, drives it with xdotool and checks screenshots.
#include "browser/pattern_browser_dlg.h"
#include "catalogue/pattern_table.h"
#include "child_process.h"
#include "resources/browser_layout.h"
#include "xvfb_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vistrel;

namespace {

constexpr int kTimeout = CXvfbSession::kTimeoutMs;
const QSize kScreen(1280, 1024);

// One run of vistrel for a fresh user of its own.
class CProgram {
public:
    CProgram(const CXvfbSession& server, const QString& home) {
        QProcessEnvironment env = server.Environment(home);
        env.insert("XDG_RUNTIME_DIR", home + "/runtime");
        QDir().mkpath(home + "/config");
        QDir().mkpath(home + "/runtime");
        QFile::setPermissions(home + "/runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_process = std::make_unique<CChildProcess>(VISTREL_BINARY, QStringList(), env, kTimeout);
    }
    QProcess& Process() { return m_process->Process(); }

private:
    std::unique_ptr<CChildProcess> m_process;
};

unsigned At(const QImage& image, QPoint p) {
    return image.valid(p) ? image.pixel(p) & 0xFFFFFFu : 0xFF000000u;
}

QString SettingsFile(const QString& home) {
    return home + "/config/Corvalyx/Vistrel.conf";
}

// Where a category's row lies in the browser's tree, as the same build lays it out.
QPoint CategoryPoint(const QString& label) {
    CPatternBrowserDlg browser(nullptr);
    QTreeWidget* tree = browser.Tree();
    const auto found = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return {};
    return tree->viewport()->mapTo(&browser, tree->visualItemRect(found.first()).center());
}

class BrowserOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_server.Missing().isEmpty())
            GTEST_SKIP() << m_server.Missing().toStdString();
    }
    // Waits for the browser's window and returns its place on the screen.
    QRect WaitForBrowser() {
        QString window;
        WaitFor([&] { return !(window = m_server.FindWindow("^Vistrel V3\\.2\\.3$")).isEmpty(); },
                CXvfbSession::kTimeoutMs, kServerPollMs);
        if (window.isEmpty())
            return {};
        QRect geometry;
        WaitFor([&] { return (geometry = m_server.Geometry(window)).width() == 640; },
                CXvfbSession::kTimeoutMs, kServerPollMs);
        // Painted once the skin shows under a point no control covers.
        const QImage skin(":/bitmaps/129.png");
        WaitFor(
            [&] {
                const QImage shot = m_server.Screenshot();
                return At(shot, geometry.topLeft() + QPoint(320, 30)) == At(skin, QPoint(320, 30));
            },
            CXvfbSession::kTimeoutMs, kServerPollMs);
        return geometry;
    }

    CXvfbSession m_server{kScreen};
    QTemporaryDir m_home;
};

} // namespace

TEST_F(BrowserOnX, NewUserShowsAFullScreenColourAndComesBack) {
    CProgram program(m_server, m_home.path());
    const QRect window = WaitForBrowser();
    ASSERT_EQ(window.size(), QSize(640, 490));
    // Centred on the screen.
    EXPECT_EQ(window.topLeft(), QPoint((kScreen.width() - 640) / 2, (kScreen.height() - 490) / 2));
    const QImage skin(":/bitmaps/129.png");
    QImage shot = m_server.Screenshot();
    for (const QPoint p : {QPoint(3, 3), QPoint(20, 250), QPoint(320, 400), QPoint(636, 486)})
        EXPECT_EQ(At(shot, window.topLeft() + p), At(skin, p)) << p.x() << "," << p.y();
    // The first start wrote every setting.
    const QSettings settings(SettingsFile(m_home.path()), QSettings::IniFormat);
    EXPECT_EQ(settings.value("Version/Ver").toString(), "3.00.01");
    EXPECT_EQ(settings.value("Path/Legibility1").toString(), "WWW.CORVALYX.EXAMPLE");
    // The application's name moves neither the settings nor the single-instance lock.
    EXPECT_TRUE(QFileInfo::exists(m_home.path() + "/runtime/VistrelSolutionV3.lock"));

    const QPoint category = CategoryPoint("Full Screen Color");
    ASSERT_FALSE(category.isNull());
    m_server.Click(window.topLeft() + category);
    // The list fills with thumbnails of the patterns: white first.
    const QRect list = CBrowserLayout::kList.translated(window.topLeft());
    const int thumbX = list.left() + 2 + 50;
    ASSERT_TRUE(
        WaitFor([&] { return At(m_server.Screenshot(), QPoint(thumbX, list.top() + 40)) == 0xFFFFFFu; },
                CXvfbSession::kTimeoutMs, kServerPollMs));

    // Scroll until the sixth row (50 % gray, pattern 18) shows, then release the mouse on it.
    const unsigned gray = FindPatternRow(18)->parameter.color & 0xFFFFFFu;
    int rowY = -1;
    ASSERT_TRUE(WaitFor(
        [&] {
            shot = m_server.Screenshot();
            for (int y = list.top(); y < list.bottom() - 30; ++y) {
                if (At(shot, QPoint(thumbX, y)) == gray && At(shot, QPoint(thumbX, y + 30)) == gray) {
                    rowY = y + 30;
                    return true;
                }
            }
            // The wheel, down; the next look comes once the list has moved, so the row found is where the
            // click will land.
            const QImage before = shot.copy(list);
            m_server.Click(list.center(), 5);
            WaitFor([&] { return m_server.Screenshot().copy(list) != before; }, 5000, kServerPollMs);
            return false;
        },
        CXvfbSession::kTimeoutMs, kServerPollMs));
    m_server.Click(QPoint(thumbX + 150, rowY));
    ASSERT_TRUE(WaitFor(
        [&] {
            shot = m_server.Screenshot();
            return At(shot, QPoint(5, 5)) == gray && At(shot, QPoint(640, 512)) == gray &&
                   At(shot, QPoint(1275, 1019)) == gray;
        },
        CXvfbSession::kTimeoutMs, kServerPollMs))
        << "pattern 18 did not fill the screen";

    // Esc returns to the browser, with the chosen row highlighted.
    m_server.Key("Escape");
    ASSERT_TRUE(WaitFor(
        [&] {
            shot = m_server.Screenshot();
            return At(shot, window.topLeft() + QPoint(320, 30)) == At(skin, QPoint(320, 30)) &&
                   At(shot, QPoint(5, 5)) != gray;
        },
        CXvfbSession::kTimeoutMs, kServerPollMs));
    EXPECT_EQ(At(shot, QPoint(list.left() + 1, rowY)), 0xE6E6FAu);
    EXPECT_EQ(program.Process().state(), QProcess::Running);
}

TEST_F(BrowserOnX, OnlyOneCopyRunsAndAKilledCopyDoesNotBlockTheNext) {
    auto first = std::make_unique<CProgram>(m_server, m_home.path());
    ASSERT_FALSE(WaitForBrowser().isEmpty());
    {
        QSettings settings(SettingsFile(m_home.path()), QSettings::IniFormat);
        settings.setValue("Version/Ver", "2.0");
        settings.sync();
    }

    // The second copy says so and ends when the message is closed, changing no setting.
    CProgram second(m_server, m_home.path());
    QString message;
    ASSERT_TRUE(WaitFor([&] { return !(message = m_server.FindWindow("^Vistrel$")).isEmpty(); },
                        CXvfbSession::kTimeoutMs, kServerPollMs));
    EXPECT_EQ(second.Process().state(), QProcess::Running);
    // Return closes it once it has the keyboard.
    ASSERT_TRUE(WaitFor(
        [&] {
            m_server.Run("xdotool", {"windowfocus", "--sync", message});
            m_server.Key("Return");
            return second.Process().waitForFinished(500);
        },
        CXvfbSession::kTimeoutMs, kServerPollMs));
    EXPECT_EQ(second.Process().exitCode(), 1);
    EXPECT_EQ(QSettings(SettingsFile(m_home.path()), QSettings::IniFormat).value("Version/Ver").toString(),
              "2.0");

    // A copy killed outright leaves its lock behind; the next start takes it over.
    first->Process().kill();
    ASSERT_TRUE(first->Process().waitForFinished(kTimeout));
    first.reset();
    ASSERT_TRUE(WaitFor([&] { return m_server.FindWindow("^Vistrel V3\\.2\\.3$").isEmpty(); },
                        CXvfbSession::kTimeoutMs, kServerPollMs));
    CProgram third(m_server, m_home.path());
    ASSERT_FALSE(WaitForBrowser().isEmpty());
    EXPECT_TRUE(m_server.FindWindow("^Vistrel$").isEmpty());
    EXPECT_EQ(QSettings(SettingsFile(m_home.path()), QSettings::IniFormat).value("Version/Ver").toString(),
              "3.00.01");
}
