// The real full-screen window on scaled X and Wayland desktops, compared pixel for pixel with the
// headless render at the screen's device size; and choosing screens from the command line.
#include "catalogue/pattern_dispatch.h"
#include "child_process.h"
#include "cli/command_line.h"
#include "settings/settings_store.h"
#include "weston_session.h"
#include "xvfb_session.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vistrel;

namespace {

constexpr int kTimeout = 60000;

// How many pixels differ; -1 when the sizes do.
qint64 DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    qint64 count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += (p[x] & 0xFFFFFF) != (q[x] & 0xFFFFFF);
    }
    return count;
}

// Waits until a screenshot equals `expected`; returns the last one taken.
QImage WaitForShot(const std::function<QImage()>& shoot, const QImage& expected) {
    QImage shot;
    WaitFor(
        [&] {
            shot = shoot();
            return DifferentPixels(shot, expected) == 0;
        },
        kTimeout, kServerPollMs);
    return shot;
}

// One run of vistrel for a fresh user of its own.
class CVistrelRun {
public:
    CVistrelRun(const QProcessEnvironment& env, const QStringList& arguments)
        : m_process(VISTREL_BINARY, arguments, WithHome(env, m_home), kTimeout) {}
    bool IsRunning() const { return m_process.IsRunning(); }
    QProcess& Process() { return m_process.Process(); }

private:
    static QProcessEnvironment WithHome(QProcessEnvironment env, const QTemporaryDir& home) {
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        return env;
    }

    QTemporaryDir m_home;
    CChildProcess m_process;
};

// Patterns with lines on the outermost rows and columns, bars and one-pixel checks.
const int kEdgePatterns[] = {0, 31, 120};

struct CScaleCase {
    const char* scale;
    QSize screen; // size / scale is not whole (but for scale 1)
};

// QT_SCALE_FACTOR scales the desktop as a fractional desktop setting does.
TEST(ScaledScreenEndToEnd, ScreenshotEqualsTheHeadlessRenderAtEveryScale) {
    const CScaleCase cases[] = {
        {"1", QSize(1366, 768)},    {"1.25", QSize(1366, 768)}, {"1.5", QSize(1366, 768)},
        {"1.75", QSize(1366, 768)}, {"2", QSize(1367, 769)},
    };
    for (const CScaleCase& c : cases) {
        CXvfbSession x(c.screen);
        if (!x.Missing().isEmpty())
            GTEST_SKIP() << x.Missing().toStdString();
        QProcessEnvironment env = x.Environment();
        env.insert("QT_SCALE_FACTOR", c.scale);
        for (int pattern : kEdgePatterns) {
            const QImage expected = RenderPatternImage(pattern, c.screen, nullptr);
            CVistrelRun vistrel(env, {"--pattern", QString::number(pattern)});
            const QImage shot = WaitForShot([&] { return x.Screenshot(); }, expected);
            EXPECT_EQ(DifferentPixels(shot, expected), 0)
                << "scale " << c.scale << ", pattern " << pattern << ", screenshot " << shot.width() << "x"
                << shot.height();
        }
    }
}

// An interlude shows the next slide on every paint, so a window that painted more than once on
// opening would show a later slide than the render's first one.
TEST(ScaledScreenEndToEnd, AnInterludeOpensOnTheSlideItsRenderShows) {
    for (const char* scale : {"1", "2"}) {
        CXvfbSession x(QSize(1024, 768));
        if (!x.Missing().isEmpty())
            GTEST_SKIP() << x.Missing().toStdString();
        QProcessEnvironment env = x.Environment();
        env.insert("QT_SCALE_FACTOR", scale);
        for (int pattern : {6, 125}) {
            const QImage expected = RenderPatternImage(pattern, QSize(1024, 768), nullptr);
            CVistrelRun vistrel(env, {"--pattern", QString::number(pattern)});
            const QImage shot = WaitForShot([&] { return x.Screenshot(); }, expected);
            EXPECT_EQ(DifferentPixels(shot, expected), 0) << "scale " << scale << ", pattern " << pattern;
        }
    }
}

// Enter shows the next pattern's prepared frame, copied into the window's image or drawn again
// straight into it over the pattern before (plain colours are quick to draw, text is not): either way
// the screen shows what the next render shows.
TEST(ScaledScreenEndToEnd, EnterStepsThroughAGroupAsItsRendersShow) {
    const std::vector<int> groups[] = {{13, 14, 15}, {122, 123}};
    // The texts a fresh user has, as the program's own renders draw them.
    QTemporaryDir fresh;
    CSettingsStore defaults(fresh.filePath("Vistrel.conf"));
    defaults.SetDefaultsWhenEmpty(true);
    for (const char* scale : {"1", "2"}) {
        CXvfbSession x(QSize(1024, 768));
        if (!x.Missing().isEmpty())
            GTEST_SKIP() << x.Missing().toStdString();
        QProcessEnvironment env = x.Environment();
        env.insert("QT_SCALE_FACTOR", scale);
        for (const std::vector<int>& steps : groups) {
            CVistrelRun vistrel(env, {"--pattern", QString::number(steps.front())});
            for (size_t i = 0; i < steps.size(); ++i) {
                if (i > 0) {
                    ASSERT_TRUE(x.XDoTool({"key", "Return"}));
                }
                const QImage expected = RenderPatternImage(steps[i], QSize(1024, 768), &defaults);
                const QImage shot = WaitForShot([&] { return x.Screenshot(); }, expected);
                EXPECT_EQ(DifferentPixels(shot, expected), 0)
                    << "scale " << scale << ", pattern " << steps[i];
            }
        }
    }
}

// At 3840x2160 the X server takes longer over the presenter's pixmaps than at the sizes above: the first
// frame and each step, shown from a pixmap filled ahead, are their renders all the same.
TEST(ScaledScreenEndToEnd, AFourKScreenShowsTheFirstPatternAndEachStepAsRendered) {
    const QSize screen(3840, 2160);
    QTemporaryDir fresh;
    CSettingsStore defaults(fresh.filePath("Vistrel.conf"));
    defaults.SetDefaultsWhenEmpty(true);
    CXvfbSession x(screen);
    if (!x.Missing().isEmpty())
        GTEST_SKIP() << x.Missing().toStdString();
    CVistrelRun vistrel(x.Environment(), {"--pattern", "13"});
    for (const int pattern : {13, 14, 15}) {
        if (pattern != 13) {
            ASSERT_TRUE(x.XDoTool({"key", "Return"}));
        }
        const QImage expected = RenderPatternImage(pattern, screen, &defaults);
        EXPECT_EQ(DifferentPixels(WaitForShot([&] { return x.Screenshot(); }, expected), expected), 0)
            << "pattern " << pattern;
    }
}

// Under weston the window asks for full screen and the compositor places it; at scale 2 the output has
// 2732x1536 device pixels.
TEST(WaylandEndToEnd, ScreenshotEqualsTheHeadlessRenderAtScaleOneAndTwo) {
    for (int scale : {1, 2}) {
        CWestonSession weston(QSize(1366, 768), scale);
        if (!weston.Missing().isEmpty())
            GTEST_SKIP() << weston.Missing().toStdString();
        const QSize device = QSize(1366, 768) * scale;
        for (int pattern : {0, 31}) {
            const QImage expected = RenderPatternImage(pattern, device, nullptr);
            CVistrelRun vistrel(weston.Environment(), {"--pattern", QString::number(pattern)});
            const QImage shot = WaitForShot([&] { return weston.Screenshot(); }, expected);
            EXPECT_EQ(DifferentPixels(shot, expected), 0)
                << "scale " << scale << ", pattern " << pattern << ", screenshot " << shot.width() << "x"
                << shot.height();
        }
    }
}

// Two X screens without Xinerama, each its own root: S takes the window to the other root and back,
// exact at each screen's size, and Esc and SIGTERM still end the program wherever it stands.
TEST(SeparateXScreensEndToEnd, SMovesThePatternToTheOtherScreenAndBack) {
    const QList<QSize> sizes{QSize(1280, 720), QSize(1024, 768)};
    CXvfbSession x(sizes);
    if (!x.Missing().isEmpty())
        GTEST_SKIP() << x.Missing().toStdString();
    const QImage expected[] = {RenderPatternImage(0, sizes[0], nullptr),
                               RenderPatternImage(0, sizes[1], nullptr)};
    for (const bool byEscape : {true, false}) {
        CVistrelRun vistrel(x.Environment(), {"--pattern", "0"});
        QImage shot = WaitForShot([&] { return x.Screenshot(0); }, expected[0]);
        ASSERT_EQ(DifferentPixels(shot, expected[0]), 0);
        for (const int to : {1, 0, 1}) {
            ASSERT_TRUE(x.Key("S"));
            shot = WaitForShot([&] { return x.Screenshot(to); }, expected[to]);
            EXPECT_EQ(DifferentPixels(shot, expected[to]), 0) << "on screen " << to;
            // Nothing of the window is left on the screen it came from.
            const int from = 1 - to;
            EXPECT_TRUE(WaitFor([&] { return DifferentPixels(x.Screenshot(from), expected[from]) != 0; },
                                CXvfbSession::kTimeoutMs, kServerPollMs))
                << "still on screen " << from;
        }
        if (byEscape)
            ASSERT_TRUE(x.Key("Escape"));
        else
            vistrel.Process().terminate();
        ASSERT_TRUE(vistrel.Process().waitForFinished(kTimeout)) << (byEscape ? "Esc" : "SIGTERM");
        if (byEscape) {
            EXPECT_EQ(vistrel.Process().exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(vistrel.Process().exitCode(), 0);
        }
    }
}

// Two RandR monitors on one X screen, as two monitors on one graphics card are: --all-screens shows the
// pattern on each at its own size, Enter in either steps both, and Esc ends the program.
TEST(AllScreensEndToEnd, TwoMonitorsOfOneXScreenEachShowThePatternAtItsSize) {
    if (QStandardPaths::findExecutable("xrandr").isEmpty())
        GTEST_SKIP() << "xrandr is not installed";
    CXvfbSession x(QSize(1024, 300));
    if (!x.Missing().isEmpty())
        GTEST_SKIP() << x.Missing().toStdString();
    ASSERT_TRUE(SetTwoMonitors(x));
    const auto bothShow = [&](int pattern) {
        const QImage expected[] = {RenderPatternImage(pattern, kTwoMonitors[0].size(), nullptr),
                                   RenderPatternImage(pattern, kTwoMonitors[1].size(), nullptr)};
        qint64 different[2] = {-1, -1};
        WaitFor(
            [&] {
                const QImage shot = x.Screenshot();
                for (int i = 0; i < 2; ++i)
                    different[i] = DifferentPixels(shot.copy(kTwoMonitors[i]), expected[i]);
                return different[0] == 0 && different[1] == 0;
            },
            kTimeout, kServerPollMs);
        EXPECT_EQ(different[0], 0) << "pattern " << pattern << " on M1";
        EXPECT_EQ(different[1], 0) << "pattern " << pattern << " on M2";
    };
    // Concentric boxes: every size draws them differently.
    CVistrelRun vistrel(x.Environment(), {"--pattern", "75", "--all-screens"});
    bothShow(75);
    ASSERT_TRUE(x.Key("Return"));
    bothShow(76);
    ASSERT_TRUE(x.Key("Escape"));
    ASSERT_TRUE(vistrel.Process().waitForFinished(kTimeout));
    EXPECT_EQ(vistrel.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vistrel.Process().exitCode(), 0);
}

// Key N on two RandR monitors: a label window stands in the middle of each, over the pattern, and the
// next key takes them away and leaves the pattern's pixels as its render has them.
TEST(IdentifyEndToEnd, EachMonitorGetsItsLabelAndAKeyLeavesThePatternAsItWas) {
    if (QStandardPaths::findExecutable("xrandr").isEmpty())
        GTEST_SKIP() << "xrandr is not installed";
    CXvfbSession x(QSize(1024, 300));
    if (!x.Missing().isEmpty())
        GTEST_SKIP() << x.Missing().toStdString();
    ASSERT_TRUE(SetTwoMonitors(x));
    const QImage expected = RenderPatternImage(75, kTwoMonitors[0].size(), nullptr);
    CVistrelRun vistrel(x.Environment(), {"--pattern", "75", "--screen", "M1"});
    const auto m1 = [&] { return x.Screenshot().copy(kTwoMonitors[0]); };
    ASSERT_EQ(DifferentPixels(WaitForShot(m1, expected), expected), 0);
    ASSERT_TRUE(x.Key("n"));
    for (int i = 0; i < 2; ++i) {
        const QString title = QString("Vistrel: screen %1").arg(i);
        ASSERT_TRUE(x.WaitForWindowTitle(title)) << title.toStdString();
        const QRect label = x.Geometry(x.FindWindow("^" + title + "$"));
        EXPECT_TRUE(kTwoMonitors[i].contains(label)) << i;
        EXPECT_LE((label.center() - kTwoMonitors[i].center()).manhattanLength(), 2) << i;
    }
    EXPECT_GT(DifferentPixels(m1(), expected), 0);
    ASSERT_TRUE(x.Key("Escape"));
    EXPECT_EQ(DifferentPixels(WaitForShot(m1, expected), expected), 0);
    EXPECT_TRUE(vistrel.IsRunning());
    ASSERT_TRUE(x.Key("Escape"));
    EXPECT_TRUE(vistrel.Process().waitForFinished(kTimeout));
}

// Two screens from a configuration of Qt's offscreen platform.
class ScreenChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteScreens("DP-1", "HDMI-2");
        QFile::setPermissions(m_runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    void WriteScreens(const QString& first, const QString& second) {
        const QJsonArray screens{
            QJsonObject{{"name", first}, {"x", 0}, {"y", 0}, {"width", 1366}, {"height", 768}, {"dpr", 1}},
            QJsonObject{
                {"name", second}, {"x", 1366}, {"y", 0}, {"width", 1280}, {"height", 720}, {"dpr", 2}},
        };
        QFile file(m_folder.filePath("screens.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"screens", screens}}).toJson());
    }
    // Runs vistrel to its end with a home of its own, which must stay empty.
    CProcessRun Run(const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + m_folder.filePath("screens.json"));
        env.insert("HOME", m_home.path());
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        return RunProcess(VISTREL_BINARY, arguments, env, kTimeout);
    }

    QTemporaryDir m_folder;
    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
};

TEST_F(ScreenChoiceTest, ListScreensPrintsOneLinePerScreen) {
    const CProcessRun run = Run({"--list-screens"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Each screen's line is followed by indented lines of what its monitor says of itself, which
    // depend on the machine's connectors: here only that there is at least one.
    QStringList screens;
    int indented = 0;
    for (const QString& line : run.out.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith('\t'))
            ++indented;
        else
            screens << line;
    }
    EXPECT_EQ(screens, QStringList({"0\tDP-1\t-\t1366x768\tscale 1\t60 Hz",
                                    "1\tHDMI-2\t-\t2560x1440\tscale 2\t60 Hz"}));
    EXPECT_GE(indented, 2);
}

TEST_F(ScreenChoiceTest, AScreenThatDoesNotExistExitsWithStatusTwoAndWritesNothing) {
    for (const char* choice : {"7", "2", "NOPE"}) {
        for (const char* mode : {"--pattern", "--slideshow"}) {
            QStringList arguments{mode};
            if (QString(mode) == "--pattern")
                arguments << "13";
            const CProcessRun run = Run(arguments << "--screen" << choice);
            EXPECT_EQ(run.status, kBadArgumentsStatus) << choice;
            EXPECT_EQ(run.err, QString("vistrel: there is no screen '%1'; the screens are 0 \"DP-1\", 1 "
                                       "\"HDMI-2\"\n")
                                   .arg(choice));
            EXPECT_TRUE(run.out.isEmpty());
            EXPECT_TRUE(QDir(m_home.path()).isEmpty()) << choice;
        }
    }
}

// Separate X screens are all named "screen": a shared name chooses none and the error gives the indexes.
TEST_F(ScreenChoiceTest, ANameSharedByTwoScreensIsRefusedWithTheirIndexes) {
    WriteScreens("screen", "screen");
    for (const char* mode : {"--pattern", "--slideshow"}) {
        QStringList arguments{mode};
        if (QString(mode) == "--pattern")
            arguments << "13";
        const CProcessRun run = Run(QStringList(arguments) << "--screen"
                                                           << "screen");
        EXPECT_EQ(run.status, kBadArgumentsStatus) << mode;
        EXPECT_EQ(run.err,
                  "vistrel: 2 screens are named 'screen', choose one by its index; the screens are 0 "
                  "\"screen\", 1 \"screen\"\n");
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(QDir(m_home.path()).isEmpty()) << mode;
    }
}

} // namespace
