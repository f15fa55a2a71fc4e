// Frame Skip on real display servers: under weston the display's frames drive it and its lit cell
// advances one cell per frame; under Xvfb through the window system's copy, which times no frames, it
// says it is not synced and still moves (x11_present_e2e_test follows Xvfb's frames through X Present).
// On both, nothing shows or moves before the photosensitivity notice was answered.
#include "child_process.h"
#include "weston_session.h"
#include "xvfb_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <sys/types.h>

#include <functional>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

constexpr int kTimeoutMs = 60000;
constexpr int kFrames = 90;

struct CDemoRun {
    struct CFrame {
        qint64 number;
        int cell;
        int cells;
    };
    QList<CFrame> frames;
    QString status;
    bool finished = false;
    QString said; // the demo's last output, for a failure's message
};

CDemoRun RunDemo(const QProcessEnvironment& env) {
    const CProcessRun demo = RunProcess(QCoreApplication::applicationDirPath() + "/motion_demo",
                                        {"--frames", QString::number(kFrames)}, env, kTimeoutMs);
    CDemoRun run;
    run.finished = demo.finished;
    run.said = demo.out.right(600) + demo.err.right(1500);
    static const QRegularExpression frameLine(R"(^frame (\d+) cell (-?\d+) of (\d+)$)");
    for (const QString& line : demo.out.split('\n')) {
        if (const auto match = frameLine.match(line); match.hasMatch())
            run.frames.append(
                {match.captured(1).toLongLong(), match.captured(2).toInt(), match.captured(3).toInt()});
        else if (line.startsWith("status: "))
            run.status = line.mid(8);
    }
    return run;
}

// Each frame shows exactly the cell of its number, and the numbers move on; where frames are numbered by
// the program's own wake-ups, most follow the one before (a display's frames may be missed on a busy
// machine, each of which the number skips).
void ExpectCellsFollowFrames(const CDemoRun& run, bool byWakeUps) {
    ASSERT_TRUE(run.finished) << run.said.toStdString();
    ASSERT_EQ(run.frames.size(), kFrames) << run.said.toStdString();
    int stepsOfOne = 0;
    for (int i = 0; i < run.frames.size(); ++i) {
        const auto [frame, cell, cells] = run.frames[i];
        EXPECT_EQ(cell, frame % cells) << "frame " << frame;
        if (i > 0) {
            EXPECT_GT(frame, run.frames[i - 1].number);
            stepsOfOne += frame == run.frames[i - 1].number + 1;
        }
    }
    if (byWakeUps)
        EXPECT_GE(stepsOfOne, kFrames / 2);
}

TEST(MotionEndToEnd, UnderWestonTheLitCellAdvancesFrameByFrame) {
    CWestonSession weston(QSize(640, 400), 1);
    if (!weston.Missing().isEmpty())
        GTEST_SKIP() << weston.Missing().toStdString();
    const CDemoRun run = RunDemo(weston.Environment());
    ExpectCellsFollowFrames(run, false);
    // Numbered by the output's frames, whose period weston reports: its rate, whatever rate its frame
    // callbacks come at.
    EXPECT_TRUE(run.status.startsWith("Synced at 60.00 Hz")) << run.status.toStdString();
}

// Weston answers every committed frame with when it was shown: the panel gives the output's rate, and a
// program stopped for a fifth of a second has missed at least the display frames of that time.
TEST(MotionEndToEnd, UnderWestonPresentationFeedbackCountsTheFramesMissed) {
    CWestonSession weston(QSize(640, 400), 1);
    if (!weston.Missing().isEmpty())
        GTEST_SKIP() << weston.Missing().toStdString();
    CChildProcess child(QCoreApplication::applicationDirPath() + "/motion_demo", {"--frames", "120"},
                        weston.Environment());
    QProcess& demo = child.Process();
    QString said;
    const auto hear = [&](const std::function<bool()>& heard) {
        return WaitFor(
            [&] {
                demo.waitForReadyRead(50);
                said += QString::fromUtf8(demo.readAllStandardOutput());
                return heard() || demo.state() == QProcess::NotRunning;
            },
            kTimeoutMs, kServerPollMs);
    };
    // Thirty frames shown, whichever display frames they were drawn for.
    const auto thirtyFrames = [&] { return said.count(QStringLiteral("frame ")) >= 30; };
    ASSERT_TRUE(hear(thirtyFrames) && thirtyFrames()) << said.toStdString();
    // Signalled only while it runs: the process id of none is 0, which would stop this test's own group.
    const auto pid = pid_t(demo.processId());
    ASSERT_GT(pid, 0) << said.toStdString();
    constexpr int kStopMs = 200;
    ::kill(pid, SIGSTOP);
    // The stop itself is what is measured: the program cannot run meanwhile.
    QThread::msleep(kStopMs);
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(hear([&] { return said.contains("Frames: "); }) && FinishProcess(demo, kTimeoutMs))
        << said.toStdString();
    said += QString::fromUtf8(demo.readAllStandardOutput());
    EXPECT_TRUE(said.contains("timing: Presentation feedback: 60.00 Hz reported")) << said.toStdString();
    static const QRegularExpression missed(R"(; (\d+) missed between frames drawn back to back)");
    const auto match = missed.match(said);
    ASSERT_TRUE(match.hasMatch()) << said.toStdString();
    EXPECT_GE(match.captured(1).toLongLong(), kStopMs * 60 / 1000 - 1) << said.toStdString();
    // The moving picture's own count follows the output's frames as well.
    EXPECT_TRUE(said.contains("timing: Frame clock: the compositor's presentation feedback"));
    static const QRegularExpression status(R"(status: Synced at 60\.00 Hz, [^\n]*, (\d+) dropped)");
    const auto dropped = status.match(said);
    ASSERT_TRUE(dropped.hasMatch()) << said.toStdString();
    EXPECT_GE(dropped.captured(1).toLongLong(), kStopMs * 60 / 1000 - 1) << said.toStdString();
}

TEST(MotionEndToEnd, UnderXvfbThroughTheBackingStoreItSaysNotSyncedAndStillMoves) {
    CXvfbSession x(QSize(640, 400));
    if (!x.Missing().isEmpty())
        GTEST_SKIP() << x.Missing().toStdString();
    QProcessEnvironment env = x.Environment();
    env.insert("VISTREL_PRESENTER", "backing-store");
    const CDemoRun run = RunDemo(env);
    ExpectCellsFollowFrames(run, true);
    EXPECT_TRUE(run.status.startsWith("Not synced")) << run.status.toStdString();
    EXPECT_TRUE(run.status.contains("dropped frames unknown")) << run.status.toStdString();
}

// How many pixels of `b` differ from `a`; every pixel when the sizes differ.
qint64 ChangedPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return qint64(std::max(a.width() * a.height(), b.width() * b.height()));
    qint64 changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return changed;
}

// How many pixels of `b` outside `ignore` differ from `a`.
qint64 ChangedPixelsBeside(const QImage& a, const QImage& b, const QRect& ignore) {
    if (a.size() != b.size())
        return ChangedPixels(a, b);
    qint64 changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += !ignore.contains(x, y) && (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return changed;
}

// Once the screen has settled (two screenshots in a row alike outside `ignore`: a compositor may still
// be drawing its desktop or fading a window in), the most pixels outside `ignore` that any of several
// screenshots taken over at least `ms` differs from the first by; a moving test changes hundreds within
// a tenth of that. -1 when the screen never settled.
qint64 MostChangedWhileWatching(const std::function<QImage()>& shoot, const QRect& ignore = QRect(),
                                int ms = 1500) {
    QImage first = shoot();
    const bool settled = WaitFor(
        [&] {
            const QImage next = shoot();
            const bool same =
                !first.isNull() && !next.isNull() && ChangedPixelsBeside(first, next, ignore) == 0;
            first = next;
            return same;
        },
        CXvfbSession::kTimeoutMs, kServerPollMs);
    if (!settled)
        return -1;
    qint64 most = 0;
    QElapsedTimer clock;
    clock.start();
    for (int shots = 0; shots < 4 || clock.elapsed() < ms; ++shots)
        most = std::max(most, ChangedPixelsBeside(first, shoot(), ignore));
    return most;
}

// Whether two screenshots in a row differ, within the timeout.
bool SeenMoving(const std::function<QImage()>& shoot) {
    QImage last = shoot();
    return WaitFor(
        [&] {
            const QImage next = shoot();
            const bool moved = !last.isNull() && !next.isNull() && ChangedPixels(last, next) > 0;
            last = next;
            return moved;
        },
        CXvfbSession::kTimeoutMs, kServerPollMs);
}

// Under X: while the notice is up, no window of the test shows and nothing on the screen changes; OK
// (Enter) brings the test, which moves.
TEST(MotionEndToEnd, UnderXvfbNothingMovesBeforeTheNoticeIsAnswered) {
    CXvfbSession x(QSize(640, 400));
    if (!x.Missing().isEmpty())
        GTEST_SKIP() << x.Missing().toStdString();
    for (const char* pattern : {"140", "141"}) {
        QTemporaryDir home;
        CChildProcess child(VISTREL_BINARY, {"--pattern", pattern}, x.Environment(home.path()));
        QProcess& vistrel = child.Process();
        QString notice;
        ASSERT_TRUE(WaitFor([&] { return !(notice = x.FindWindow("^Photosensitivity warning$")).isEmpty(); },
                            CXvfbSession::kTimeoutMs, kServerPollMs))
            << pattern;
        const QString title = QString("^Vistrel: pattern %1$").arg(pattern);
        EXPECT_EQ(MostChangedWhileWatching([&] { return x.Screenshot(); }), 0) << pattern;
        EXPECT_TRUE(x.FindWindow(title).isEmpty()) << pattern;

        ASSERT_TRUE(x.XDoTool({"windowfocus", "--sync", notice}));
        ASSERT_TRUE(x.Key("Return"));
        ASSERT_TRUE(
            WaitFor([&] { return !x.FindWindow(title).isEmpty(); }, CXvfbSession::kTimeoutMs, kServerPollMs))
            << pattern;
        EXPECT_TRUE(WaitFor([&] { return x.FindWindow("^Photosensitivity warning$").isEmpty(); },
                            CXvfbSession::kTimeoutMs, kServerPollMs));
        EXPECT_TRUE(SeenMoving([&] { return x.Screenshot(); })) << pattern;
        vistrel.terminate();
        EXPECT_TRUE(vistrel.waitForFinished(kTimeoutMs));
    }
}

// Under weston, which cannot be typed into, a small program opens the test as the command line does and
// answers the notice when told. While the notice is up the screen stands still; OK brings the test,
// which moves; Cancel ends the program with nothing shown.
TEST(MotionEndToEnd, UnderWestonNothingMovesBeforeTheNoticeIsAnswered) {
    CWestonSession weston(QSize(640, 400), 1);
    if (!weston.Missing().isEmpty())
        GTEST_SKIP() << weston.Missing().toStdString();
    for (const bool accept : {true, false}) {
        QTemporaryDir home;
        QProcessEnvironment env = weston.Environment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        CChildProcess child(QCoreApplication::applicationDirPath() + "/notice_demo", {"--pattern", "140"},
                            env);
        QProcess& demo = child.Process();
        QString said;
        const auto hear = [&](const char* line) {
            return WaitFor(
                       [&] {
                           demo.waitForReadyRead(100);
                           said += QString::fromLocal8Bit(demo.readAllStandardOutput());
                           return said.contains(line) || demo.state() == QProcess::NotRunning;
                       },
                       CXvfbSession::kTimeoutMs, kServerPollMs) &&
                   said.contains(line);
        };
        ASSERT_TRUE(hear("notice shown")) << said.toStdString();
        // The panel along the top of weston's desktop has a clock, which may turn a minute meanwhile.
        EXPECT_EQ(MostChangedWhileWatching([&] { return weston.Screenshot(); }, QRect(0, 0, 640, 40)), 0);
        EXPECT_FALSE(said.contains("window shown"));
        demo.write(accept ? "ok\n" : "cancel\n");
        if (accept) {
            ASSERT_TRUE(hear("window shown")) << said.toStdString();
            EXPECT_TRUE(SeenMoving([&] { return weston.Screenshot(); }));
            demo.terminate();
        }
        EXPECT_TRUE(demo.waitForFinished(kTimeoutMs));
        if (!accept) {
            EXPECT_EQ(demo.exitCode(), 0);
            EXPECT_FALSE(said.contains("window shown"));
        }
    }
}

} // namespace
