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

using namespace vistrel;

namespace {

constexpr int kTimeoutMs = 90000;

// One line of the frame log: a frame the server reported shown, with the moving pattern's frame in it.
struct CLoggedFrame {
    qint64 msc = 0;
    qint64 ust = 0;
    QString mode;
    qint64 motionFrame = -1;
};

QList<CLoggedFrame> ReadFrameLog(const QString& path) {
    QFile file(path);
    QList<CLoggedFrame> frames;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return frames;
    static const QRegularExpression line(R"(^(\d+) (\d+) (Copy|Flip|Skip) (\d+) pattern 140 frame (\d+)$)");
    for (const QByteArray& text : file.readAll().split('\n')) {
        if (const auto match = line.match(QString::fromUtf8(text)); match.hasMatch())
            frames.append({match.captured(1).toLongLong(), match.captured(2).toLongLong(), match.captured(3),
                           match.captured(5).toLongLong()});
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

    const QList<CLoggedFrame> shown = Shown(ReadFrameLog(LogPath()));
    ASSERT_GE(shown.size(), run.frames / 2);
    // The pattern's frame and the display's counter move on together: a frame shown at the counter it
    // was drawn for keeps their difference. One drawn late on a busy machine shows a frame later.
    QMap<qint64, int> offsets;
    for (const CLoggedFrame& frame : shown)
        ++offsets[frame.msc - frame.motionFrame];
    int most = 0;
    for (const int count : offsets)
        most = std::max(most, count);
    EXPECT_GE(most, shown.size() * 8 / 10) << offsets.size() << " offsets";
    for (int i = 1; i < shown.size(); ++i)
        ASSERT_GT(shown[i].msc, shown[i - 1].msc) << "line " << i;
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
    ASSERT_GE(shown.size(), 2);
    int at = 1;
    for (int i = 1; i < shown.size(); ++i) {
        if (shown[i].msc - shown[i - 1].msc > shown[at].msc - shown[at - 1].msc)
            at = i;
    }
    const qint64 counterGap = shown[at].msc - shown[at - 1].msc;
    const qint64 frameGap = shown[at].motionFrame - shown[at - 1].motionFrame;
    const double periods = stoppedMs * rate / 1000;
    // Frames the display showed while the program stood still, give or take the one it was drawing.
    EXPECT_NEAR(double(counterGap - 1), periods, 1.5) << stoppedMs << " ms stopped";
    // And the program counted each of them.
    EXPECT_NEAR(double(frameGap), double(counterGap), 1) << stoppedMs << " ms stopped";
}

INSTANTIATE_TEST_SUITE_P(Rates, XPresentEndToEnd, ::testing::Values(60, 144));

} // namespace
