// Frame Skip on real display servers: under weston the display's frames drive it and its lit cell
// advances one cell per frame; under Xvfb, which times no frames, it says it is not synced and still
// moves.
#include "weston_session.h"
#include "xvfb_session.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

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
};

CDemoRun RunDemo(const QProcessEnvironment& env) {
    QProcess demo;
    demo.setProcessEnvironment(env);
    demo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    demo.start(QCoreApplication::applicationDirPath() + "/motion_demo",
               {"--frames", QString::number(kFrames)});
    CDemoRun run;
    run.finished = demo.waitForFinished(kTimeoutMs);
    if (!run.finished)
        demo.kill();
    static const QRegularExpression frameLine(R"(^frame (\d+) cell (-?\d+) of (\d+)$)");
    for (const QString& line : QString::fromLocal8Bit(demo.readAllStandardOutput()).split('\n')) {
        if (const auto match = frameLine.match(line); match.hasMatch())
            run.frames.append(
                {match.captured(1).toLongLong(), match.captured(2).toInt(), match.captured(3).toInt()});
        else if (line.startsWith("status: "))
            run.status = line.mid(8);
    }
    return run;
}

// Each frame shows exactly the cell of its number, and most frames follow the one before.
void ExpectCellsFollowFrames(const CDemoRun& run) {
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.frames.size(), kFrames);
    int stepsOfOne = 0;
    for (int i = 0; i < run.frames.size(); ++i) {
        const auto [frame, cell, cells] = run.frames[i];
        EXPECT_EQ(cell, frame % cells) << "frame " << frame;
        if (i > 0 && frame == run.frames[i - 1].number + 1)
            ++stepsOfOne;
    }
    EXPECT_GE(stepsOfOne, kFrames / 2);
}

TEST(MotionEndToEnd, UnderWestonTheLitCellAdvancesFrameByFrame) {
    CWestonSession weston(QSize(640, 400), 1);
    if (!weston.Missing().isEmpty())
        GTEST_SKIP() << weston.Missing().toStdString();
    const CDemoRun run = RunDemo(weston.Environment());
    ExpectCellsFollowFrames(run);
    EXPECT_FALSE(run.status.contains("by a timer")) << run.status.toStdString();
}

TEST(MotionEndToEnd, UnderXvfbItSaysNotSyncedAndStillMoves) {
    CXvfbSession x(QSize(640, 400));
    if (!x.Missing().isEmpty())
        GTEST_SKIP() << x.Missing().toStdString();
    const CDemoRun run = RunDemo(x.Environment());
    ExpectCellsFollowFrames(run);
    EXPECT_TRUE(run.status.startsWith("Not synced")) << run.status.toStdString();
    EXPECT_TRUE(run.status.contains("dropped frames unknown")) << run.status.toStdString();
}

} // namespace
