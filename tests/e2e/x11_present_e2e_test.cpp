// Frame Skip on Xvfb's simulated display frames, which the program follows through X Present: synced at
// the server's rate, its lit cell keeps step with the display's frame counter, and frames it could not
// show while it was stopped for a moment count as dropped, as many as the display showed meanwhile.
#include "child_process.h"
#include "xvfb_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <set>

using namespace vistrel;

namespace {

constexpr int kTimeoutMs = 90000;

// One line of the frame log: a frame the server reported shown, with the moving pattern's frame in it.
struct CLoggedFrame {
    qint64 msc = 0;
    qint64 ust = 0;
    QString mode;
    qint64 target = 0; // the display frame it was presented for; 0: at once
    qint64 motionFrame = -1;
};

QList<CLoggedFrame> ReadFrameLog(const QString& path) {
    QFile file(path);
    QList<CLoggedFrame> frames;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return frames;
    static const QRegularExpression line(
        R"(^(\d+) (\d+) (Copy|Flip|Skip) \d+ (\d+) pattern 140 frame (\d+)$)");
    for (const QByteArray& text : file.readAll().split('\n')) {
        if (const auto match = line.match(QString::fromUtf8(text)); match.hasMatch())
            frames.append({match.captured(1).toLongLong(), match.captured(2).toLongLong(), match.captured(3),
                           match.captured(4).toLongLong(), match.captured(5).toLongLong()});
    }
    return frames;
}

// The frames shown (skipped ones left out).
QList<CLoggedFrame> Shown(const QList<CLoggedFrame>& frames) {
    QList<CLoggedFrame> shown;
    for (const CLoggedFrame& frame : frames) {
        if (frame.mode != "Skip")
            shown.append(frame);
    }
    return shown;
}

struct CDemoRun {
    QString status;
    int frames = 0;
    int cellsRight = 0;
    QString said;
};

CDemoRun ReadDemo(const QString& out, const QString& err) {
    CDemoRun run;
    run.said = out.right(600) + err.right(1500);
    static const QRegularExpression frameLine(R"(^frame (\d+) cell (-?\d+) of (\d+)$)");
    for (const QString& line : out.split('\n')) {
        if (const auto match = frameLine.match(line); match.hasMatch()) {
            ++run.frames;
            run.cellsRight += match.captured(2).toLongLong() ==
                              match.captured(1).toLongLong() % match.captured(3).toLongLong();
        } else if (line.startsWith("status: ")) {
            run.status = line.mid(8);
        }
    }
    return run;
}

// Frames the pattern drew for a display frame (presented for the one after it) and showed at most
// kLate frames after that: a frame drawn late on a busy machine shows a frame or more later, one drawn
// when the display's word did not come in time (CFrameTicker::kStallPeriods) much later.
constexpr qint64 kLate = 2;
QList<CLoggedFrame> ShownInStep(const QList<CLoggedFrame>& frames) {
    QList<CLoggedFrame> inStep;
    for (const CLoggedFrame& frame : frames) {
        if (frame.target > 0 && frame.msc - frame.target <= kLate)
            inStep.append(frame);
    }
    return inStep;
}

// The differences between the display frame each of `frames` was presented for and the pattern's frame
// drawn in it: one, where the pattern numbers its frames by the display's counter.
std::set<qint64> Offsets(const QList<CLoggedFrame>& frames) {
    std::set<qint64> offsets;
    for (const CLoggedFrame& frame : frames)
        offsets.insert(frame.target - frame.motionFrame);
    return offsets;
}

// Frames shown before the program counts as settled, and after the stop.
constexpr int kSettled = 20;

class XPresentEndToEnd : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        m_x = std::make_unique<CXvfbSession>(QSize(640, 400), 24,
                                             QStringList{"-fakescreenfps", QString::number(GetParam())});
        if (!m_x->Missing().isEmpty())
            GTEST_SKIP() << m_x->Missing().toStdString();
        ASSERT_TRUE(m_dir.isValid());
        m_env = m_x->Environment(m_dir.path());
        m_env.insert("VISTREL_FRAME_LOG", LogPath());
    }
    QString LogPath() const { return m_dir.filePath("frames.log"); }
    QString Demo() const { return QCoreApplication::applicationDirPath() + "/motion_demo"; }

    std::unique_ptr<CXvfbSession> m_x;
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
};

// The status names the server's rate, measured within a tenth of a Hz after two seconds and more; every
// frame shows the cell of its number, and that number moves on with the display's frame counter.
TEST_P(XPresentEndToEnd, FrameSkipIsSyncedAtTheServersRateAndFollowsItsFrameCounter) {
    const int rate = GetParam();
    const CProcessRun demo =
        RunProcess(Demo(), {"--frames", QString::number(rate * 5 / 2)}, m_env, kTimeoutMs);
    ASSERT_TRUE(demo.finished) << demo.err.toStdString();
    const CDemoRun run = ReadDemo(demo.out, demo.err);
    ASSERT_EQ(run.frames, rate * 5 / 2) << run.said.toStdString();
    EXPECT_EQ(run.cellsRight, run.frames) << run.said.toStdString();
    static const QRegularExpression synced(R"(^Synced at ([\d.]+) Hz)");
    const auto match = synced.match(run.status);
    ASSERT_TRUE(match.hasMatch()) << run.status.toStdString();
    // The server's frames are whole microseconds apart: 144 Hz is 6944 us, 144.009 Hz.
    EXPECT_NEAR(match.captured(1).toDouble(), 1e6 / std::floor(1e6 / rate), 0.1) << run.status.toStdString();
    // The panel names the clock: Xvfb drives no display, and its mode has no timing to check against.
    EXPECT_TRUE(
        demo.out.contains("timing: Frame clock: a simulated vblank (an X server without a display), "))
        << run.said.toStdString();
    EXPECT_TRUE(
        demo.out.contains("timing: Display mode 640x400: no timing to check the measured rate against"))
        << run.said.toStdString();

    const QList<CLoggedFrame> shown = Shown(ReadFrameLog(LogPath()));
    // The pattern's frame and the display's counter move on together: each frame is drawn for the display
    // frame it goes out in, never shown sooner, and the cell lit in it is that frame's.
    ASSERT_GE(shown.size(), kSettled);
    const QList<CLoggedFrame> settled = shown.mid(kSettled);
    for (const CLoggedFrame& frame : settled)
        EXPECT_GE(frame.msc, frame.target) << "frame " << frame.motionFrame;
    const QList<CLoggedFrame> inStep = ShownInStep(settled);
    EXPECT_GE(inStep.size(), settled.size() / 2);
    EXPECT_EQ(Offsets(inStep).size(), 1u);
    for (int i = 1; i < shown.size(); ++i)
        ASSERT_GE(shown[i].msc, shown[i - 1].msc) << "line " << i;
}

// Stopped for a tenth of a second, the program finds the display's counter that many frames on and counts
// them as dropped: the pattern's frame jumps with the counter.
TEST_P(XPresentEndToEnd, FramesMissedWhileStoppedCountAsDropped) {
    const int rate = GetParam();
    CChildProcess child(Demo(), {"--frames", QString::number(rate * 3)}, m_env);
    QProcess& demo = child.Process();
    ASSERT_TRUE(child.IsRunning());
    // Synced and steady first.
    ASSERT_TRUE(
        WaitFor([&] { return Shown(ReadFrameLog(LogPath())).size() >= rate; }, kTimeoutMs, kServerPollMs));
    QElapsedTimer stopped;
    ASSERT_EQ(kill(pid_t(demo.processId()), SIGSTOP), 0);
    stopped.start();
    WaitFor([&] { return stopped.elapsed() >= 100; }, 1000, 1);
    ASSERT_EQ(kill(pid_t(demo.processId()), SIGCONT), 0);
    const double stoppedMs = double(stopped.nsecsElapsed()) / 1e6;
    ASSERT_TRUE(FinishProcess(demo, kTimeoutMs));
    ASSERT_EQ(ExitStatus(demo), 0);

    // The widest gap in the display's counter between two frames shown is the stop's.
    const QList<CLoggedFrame> shown = Shown(ReadFrameLog(LogPath()));
    ASSERT_GE(shown.size(), 2 * kSettled);
    int at = 1;
    for (int i = 1; i < shown.size(); ++i) {
        if (shown[i].msc - shown[i - 1].msc > shown[at].msc - shown[at - 1].msc)
            at = i;
    }
    ASSERT_GE(at, kSettled);
    ASSERT_LE(at, shown.size() - kSettled);
    // Frames the display showed while the program stood still, less the one already on its way, give or
    // take one for where in a frame the stop fell; the program may resume a little after it was told to,
    // and show its first frame late on a busy machine.
    const double periods = stoppedMs * rate / 1000;
    const double missed = double(shown[at].msc - shown[at - 1].msc - 1);
    EXPECT_GE(missed, periods - 2) << stoppedMs << " ms stopped";
    EXPECT_LE(missed, periods + 2) << stoppedMs << " ms stopped";
    // The program counted each of them: its frames keep step with the display's counter after the stop as
    // before.
    const QList<CLoggedFrame> inStep = ShownInStep(shown.mid(kSettled / 2));
    EXPECT_EQ(Offsets(inStep).size(), 1u);
    EXPECT_EQ(Offsets(ShownInStep(shown.mid(at))), Offsets(inStep));
}

INSTANTIATE_TEST_SUITE_P(Rates, XPresentEndToEnd, ::testing::Values(60, 144));

} // namespace
