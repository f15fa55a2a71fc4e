// Starts the real program under a private X server, drives it with xdotool and checks screenshots.
#include "browser/browser_layout.h"
#include "browser/pattern_browser_dlg.h"
#include "patterns/renderers.h"

#include <QDir>
#include <QElapsedTimer>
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

namespace {

// In milliseconds, and only an upper limit: WaitFor returns as soon as its condition holds, so a
// generous value costs time only when a test fails.
constexpr int kTimeout = 30000;
// The size of the virtual screen. The full-screen test also has points written out for 1280 x
// 1024, which have to change with it.
const QSize kScreen(1280, 1024);

// Polls `done` until it holds or the time runs out.
bool WaitFor(const std::function<bool()>& done, int ms = kTimeout) {
    QElapsedTimer timer;
    timer.start();
    // The condition is asked before the clock, so it is tried at least once. `ms` does not
    // interrupt a slow condition: one that takes a screenshot may end well after the limit.
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// A private X server on a free display, with the tools that drive it.
class CXServer {
public:
    // False when a tool is missing or the server does not come up; the fixture then skips the test
    // instead of failing it.
    bool Start() {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty() ||
            QStandardPaths::findExecutable("import").isEmpty())
            return false;
        // Xvfb picks a free display itself and writes its number to standard output.
        m_server.start(xvfb,
                       {"-displayfd", "1", "-screen", "0",
                        QString("%1x%2x24").arg(kScreen.width()).arg(kScreen.height()), "-nolisten", "tcp"});
        if (!m_server.waitForStarted(5000))
            return false;
        QByteArray number;
        // The number may arrive in pieces, so output is gathered up to the line's end. The loop
        // also ends when the server exits. The result of WaitFor is not needed, since the
        // conversion below fails on anything but a number. waitForReadyRead also keeps the
        // process's state up to date, as no event loop runs here.
        WaitFor([&] {
            m_server.waitForReadyRead(100);
            number += m_server.readAllStandardOutput();
            return number.contains('\n') || m_server.state() == QProcess::NotRunning;
        });
        bool ok = false;
        // For example, "99\n" is trimmed to 99 and gives the display ":99".
        const int display = number.trimmed().toInt(&ok);
        if (!ok)
            return false;
        m_display = QString(":%1").arg(display);
        return true;
    }
    // Asks the server to end, and kills it after five seconds. The last wait collects the killed
    // process; it returns at once when the server has already ended.
    ~CXServer() {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
    QString Display() const { return m_display; }

    // The test's own environment, pointed at the private server. The platform is forced to xcb, so
    // a value set outside, such as offscreen, cannot keep the program off that server.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        return env;
    }
    // Returns what the tool wrote to standard output. The exit code is not looked at: a tool that
    // fails or cannot start shows only as empty or short text, which callers have to expect.
    QString Run(const QString& tool, const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(tool, arguments);
        if (!process.waitForFinished(kTimeout))
            process.kill();
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }
    QImage Screenshot() const {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start("import", {"-window", "root", "png:-"});
        if (!process.waitForFinished(kTimeout))
            return {};
        // One fixed pixel format, so colours can be compared as numbers. Output that is no PNG
        // gives a null image, for which At finds no valid point.
        return QImage::fromData(process.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
    }
    // The first visible window whose name matches `pattern`; empty when there is none.
    QString FindWindow(const QString& pattern) const {
        // xdotool prints one window a line. Splitting empty output still gives one empty string,
        // so first() is valid when nothing was found.
        return Run("xdotool", {"search", "--onlyvisible", "--name", pattern}).split('\n').first().trimmed();
    }
    QRect Geometry(const QString& window) const {
        const QString shell = Run("xdotool", {"getwindowgeometry", "--shell", window});
        // Picks a number out of lines such as "WIDTH=640". A missing key gives -1, so a window
        // that is gone never passes for one 640 wide.
        const auto value = [&](const char* key) {
            const auto m = QRegularExpression(QString("%1=(-?\\d+)").arg(key)).match(shell);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
    }
    // Moves and clicks in one call of the tool. Button 1 is the left one; X reports a turn of the
    // wheel downwards as button 5.
    void Click(QPoint at, int button = 1) const {
        Run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                        QString::number(button)});
    }
    void Key(const QString& key) const { Run("xdotool", {"key", key}); }

private:
    QProcess m_server;
    QString m_display;
};

// One run of vistrel for a fresh user of its own.
class CProgram {
public:
    // Everything the program keeps for a user lies below `home`. Two programs given the same
    // `home` share settings and lock, which the test of the single copy relies on; a new `home` is
    // a new user.
    CProgram(const CXServer& server, const QString& home) {
        QProcessEnvironment env = server.Environment();
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/config");
        env.insert("XDG_RUNTIME_DIR", home + "/runtime");
        QDir().mkpath(home + "/config");
        QDir().mkpath(home + "/runtime");
        // The XDG rules require a runtime folder that only its owner can enter.
        QFile::setPermissions(home + "/runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_process.setProcessEnvironment(env);
        // The program's error output appears among the test's own, which helps when a start fails.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(VISTREL_BINARY, {});
        m_process.waitForStarted(kTimeout);
    }
    ~CProgram() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QProcess& Process() { return m_process; }

private:
    QProcess m_process;
};

// The colour without its alpha byte. Outside the image the result has bits above the lower 24, so
// it never equals a real colour.
unsigned At(const QImage& image, QPoint p) {
    return image.valid(p) ? image.pixel(p) & 0xFFFFFFu : 0xFF000000u;
}

QString SettingsFile(const QString& home) {
    return home + "/config/Corvalyx/Vistrel.conf";
}

// Where a category's row lies in the browser's tree, as the same build lays it out.
QPoint CategoryPoint(const QString& label) {
    // The browser is built in the test's process and never shown. The row's rectangle is relative
    // to the tree's viewport; mapped to the dialog, it only needs the real window's corner added
    // to give a point on the screen. An unknown label gives a null point.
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
        if (!m_server.Start())
            GTEST_SKIP() << "Xvfb, xdotool or import is missing";
    }
    // Waits for the browser's window and returns its place on the screen.
    QRect WaitForBrowser() {
        QString window;
        // The anchors matter: the browser's caption carries the version, while a message box is
        // called just "Vistrel". An empty rectangle tells the caller that no browser came.
        WaitFor([&] { return !(window = m_server.FindWindow("^Vistrel V3\\.2\\.3$")).isEmpty(); });
        if (window.isEmpty())
            return {};
        QRect geometry;
        // The window can be found before it has its final size, so its place is taken only once it
        // is 640 wide.
        WaitFor([&] { return (geometry = m_server.Geometry(window)).width() == 640; });
        // Painted once the skin shows under a point no control covers.
        const QImage skin(":/bitmaps/129.png");
        WaitFor([&] {
            const QImage shot = m_server.Screenshot();
            return At(shot, geometry.topLeft() + QPoint(320, 30)) == At(skin, QPoint(320, 30));
        });
        return geometry;
    }

    // The programs are locals of the test bodies, so they end before the fixture takes down the
    // server and deletes their home folder.
    CXServer m_server;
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
    // Points at the edges and between the controls, where the skin shows through.
    for (const QPoint p : {QPoint(3, 3), QPoint(20, 250), QPoint(320, 400), QPoint(636, 486)})
        EXPECT_EQ(At(shot, window.topLeft() + p), At(skin, p)) << p.x() << "," << p.y();
    // The first start wrote every setting.
    const QSettings settings(SettingsFile(m_home.path()), QSettings::IniFormat);
    EXPECT_EQ(settings.value("Version/Ver").toString(), "3.00.01");
    EXPECT_EQ(settings.value("Path/Legibility1").toString(), "WWW.CORVALYX.EXAMPLE");

    const QPoint category = CategoryPoint("Full Screen Color");
    ASSERT_FALSE(category.isNull());
    m_server.Click(window.topLeft() + category);
    // The list fills with thumbnails of the patterns: white first.
    const QRect list = CBrowserLayout::kList.translated(window.topLeft());
    const int thumbX = list.left() + 2 + 50;
    ASSERT_TRUE(
        WaitFor([&] { return At(m_server.Screenshot(), QPoint(thumbX, list.top() + 40)) == 0xFFFFFFu; }));

    // Scroll until the sixth row (50 % gray, pattern 18) shows, then release the mouse on it.
    const unsigned gray = FullScreenColour(18) & 0xFFFFFFu;
    // Set by the search below to a point inside the wanted row, in screen coordinates.
    int rowY = -1;
    ASSERT_TRUE(WaitFor([&] {
        shot = m_server.Screenshot();
        for (int y = list.top(); y < list.bottom() - 30; ++y) {
            // Two gray pixels 30 apart mark the thumbnail, where a single one could be a chance
            // match. The lower one is kept: a match at y = 400 gives rowY = 430. The loop stops 30
            // short of the list's end, so both points stay inside it.
            if (At(shot, QPoint(thumbX, y)) == gray && At(shot, QPoint(thumbX, y + 30)) == gray) {
                rowY = y + 30;
                return true;
            }
        }
        // One notch for each failed look. WaitFor then pauses and a new screenshot is taken, so
        // the list is searched as it scrolls past.
        m_server.Click(list.center(), 5); // the wheel, down
        return false;
    }));
    m_server.Click(QPoint(thumbX + 150, rowY));
    ASSERT_TRUE(WaitFor([&] {
        shot = m_server.Screenshot();
        // Near the top left corner, in the middle and near the bottom right one, whose last pixel
        // is (1279, 1023): the colour has to cover the whole screen.
        return At(shot, QPoint(5, 5)) == gray && At(shot, QPoint(640, 512)) == gray &&
               At(shot, QPoint(1275, 1019)) == gray;
    })) << "pattern 18 did not fill the screen";

    // Esc returns to the browser, with the chosen row highlighted.
    m_server.Key("Escape");
    ASSERT_TRUE(WaitFor([&] {
        shot = m_server.Screenshot();
        // The skin has to be back and the screen's corner no longer gray, so a picture taken
        // halfway through the change does not count.
        return At(shot, window.topLeft() + QPoint(320, 30)) == At(skin, QPoint(320, 30)) &&
               At(shot, QPoint(5, 5)) != gray;
    }));
    EXPECT_EQ(At(shot, QPoint(list.left() + 1, rowY)), 0xE6E6FAu);
    EXPECT_EQ(program.Process().state(), QProcess::Running);
}

TEST_F(BrowserOnX, OnlyOneCopyRunsAndAKilledCopyDoesNotBlockTheNext) {
    // Held by pointer, so that this copy can be destroyed in the middle of the test.
    auto first = std::make_unique<CProgram>(m_server, m_home.path());
    ASSERT_FALSE(WaitForBrowser().isEmpty());
    {
        QSettings settings(SettingsFile(m_home.path()), QSettings::IniFormat);
        // An old version serves as a marker: the second copy has to leave it alone, and the third,
        // which does start, has to replace it with 3.00.01.
        settings.setValue("Version/Ver", "2.0");
        settings.sync();
    }

    // The second copy says so and ends when the message is closed, changing no setting.
    CProgram second(m_server, m_home.path());
    QString message;
    ASSERT_TRUE(WaitFor([&] { return !(message = m_server.FindWindow("^Vistrel$")).isEmpty(); }));
    EXPECT_EQ(second.Process().state(), QProcess::Running);
    // xdotool sends keys to the window with the focus, so the message gets it first; --sync waits
    // until it has it.
    m_server.Run("xdotool", {"windowfocus", "--sync", message});
    m_server.Key("Return");
    ASSERT_TRUE(second.Process().waitForFinished(kTimeout));
    EXPECT_EQ(second.Process().exitCode(), 1);
    EXPECT_EQ(QSettings(SettingsFile(m_home.path()), QSettings::IniFormat).value("Version/Ver").toString(),
              "2.0");

    // A copy killed outright leaves its lock behind; the next start takes it over.
    first->Process().kill();
    ASSERT_TRUE(first->Process().waitForFinished(kTimeout));
    first.reset();
    // The killed copy's window has to be gone first, or WaitForBrowser would find it and take it
    // for the third copy's.
    ASSERT_TRUE(WaitFor([&] { return m_server.FindWindow("^Vistrel V3\\.2\\.3$").isEmpty(); }));
    CProgram third(m_server, m_home.path());
    ASSERT_FALSE(WaitForBrowser().isEmpty());
    EXPECT_TRUE(m_server.FindWindow("^Vistrel$").isEmpty());
    EXPECT_EQ(QSettings(SettingsFile(m_home.path()), QSettings::IniFormat).value("Version/Ver").toString(),
              "3.00.01");
}
