// The pixel hunt in the real window under Xvfb: marks made with the keyboard reach the saved report,
// and none of the hunt stays on the screen once it ends.
#include "catalogue/pattern_dispatch.h"
#include "child_process.h"
#include "defects/report_files.h"
#include "xvfb_session.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

constexpr int kTimeout = 60000;

// The one report file a folder holds, once there is one; empty when none came in time.
QString WaitForReport(const QString& folder) {
    QString found;
    WaitFor(
        [&] {
            // The names are claimed before the report is written into them: a report is there once it
            // reads.
            const QStringList reports = QDir(folder).entryList({"vistrel-report-*.json"}, QDir::Files);
            CPanelReport report;
            QString error;
            if (reports.size() == 1 &&
                QFileInfo(QDir(folder).filePath(reports[0]).replace(".json", ".html")).size() > 0 &&
                ReadReportFile(QDir(folder).filePath(reports[0]), &report, &error))
                found = QDir(folder).filePath(reports[0]);
            return !found.isEmpty();
        },
        kTimeout, kServerPollMs);
    return found;
}

// Whether two pictures show the same colours, whatever their formats keep in alpha.
bool SameColors(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

} // namespace

TEST(PixelHuntWindow, MarksMadeWithKeysReachTheReport) {
    CXvfbSession x(QSize(800, 600));
    if (!x.Missing().isEmpty())
        GTEST_SKIP() << x.Missing().toStdString();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
    CChildProcess vistrel(VISTREL_BINARY, {"--pattern", "23"}, x.Environment(home.path()));
    ASSERT_TRUE(vistrel.IsRunning());
    ASSERT_TRUE(x.WaitForWindowTitle("Vistrel: pattern 23"));
    const QImage render = RenderPatternImage(23, QSize(800, 600), nullptr);
    ASSERT_TRUE(x.WaitForPixel(QPoint(10, 10), 0x000000));

    // From the centre: a dark pixel there, a bright one 100 px right, a stuck green one 10 px below that.
    for (const char* key : {"p", "m", "1", "ctrl+Right", "m", "2", "shift+Down", "m", "4"})
        ASSERT_TRUE(x.Key(key)) << key;
    // The hunt shows over the pattern: the crosshair's dashes cross the black screen.
    ASSERT_TRUE(WaitFor([&] { return !SameColors(x.Screenshot(), render); }, kTimeout, kServerPollMs));
    ASSERT_TRUE(x.Key("ctrl+s"));
    const QString saved = WaitForReport(QDir(home.path()).filePath("Documents"));
    ASSERT_FALSE(saved.isEmpty()) << "no report in " << home.path().toStdString();

    CPanelReport report;
    QString error;
    ASSERT_TRUE(ReadReportFile(saved, &report, &error)) << error.toStdString();
    EXPECT_EQ(report.screen.deviceSize, QSize(800, 600));
    ASSERT_EQ(report.marks.size(), 3u);
    const CDefectMark expected[] = {{QPoint(400, 300), DefectKind::Dark, 23},
                                    {QPoint(500, 300), DefectKind::Bright, 23},
                                    {QPoint(500, 310), DefectKind::StuckGreen, 23}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(report.marks[i].at, expected[i].at) << i;
        EXPECT_EQ(report.marks[i].kind, expected[i].kind) << i;
        EXPECT_EQ(report.marks[i].pattern, 23) << i;
    }

    // Leaving the hunt (the marks are saved, so no second report) and letting the note fade leaves the
    // pattern exactly as rendered.
    ASSERT_TRUE(x.Key("p"));
    EXPECT_TRUE(WaitFor([&] { return SameColors(x.Screenshot(), render); }, kTimeout, kServerPollMs));
    EXPECT_EQ(QDir(QDir(home.path()).filePath("Documents")).entryList({"*.json"}).size(), 1);
}

// The RandR monitor being hunted on goes away (xrandr --delmonitor): the program lives on, its window
// moves to the monitor left, and the marks made are saved as the report of the monitor that went.
TEST(PixelHuntWindow, TheHuntedMonitorGoingAwayKeepsTheMarks) {
    if (QStandardPaths::findExecutable("xrandr").isEmpty())
        GTEST_SKIP() << "xrandr is not installed";
    CXvfbSession x(QSize(1024, 300));
    if (!x.Missing().isEmpty())
        GTEST_SKIP() << x.Missing().toStdString();
    ASSERT_TRUE(SetTwoMonitors(x));
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString documents = QDir(home.path()).filePath("Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    CChildProcess vistrel(VISTREL_BINARY, {"--pattern", "0", "--screen", "M2"}, x.Environment(home.path()));
    ASSERT_TRUE(vistrel.IsRunning());
    ASSERT_TRUE(x.WaitForWindowTitle("Vistrel: pattern 0"));
    // Pattern 0 fills M2 at its size: wait until it is drawn there before the keys go to it.
    const QImage render = RenderPatternImage(0, kTwoMonitors[1].size(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return SameColors(x.Screenshot().copy(kTwoMonitors[1]), render); }, kTimeout,
                        kServerPollMs));
    for (const char* key : {"p", "m", "1", "Right", "m", "2"})
        ASSERT_TRUE(x.Key(key)) << key;
    ASSERT_TRUE(WaitFor([&] { return !SameColors(x.Screenshot().copy(kTwoMonitors[1]), render); }, kTimeout,
                        kServerPollMs));
    ASSERT_TRUE(x.Run("xrandr", {"--delmonitor", "M2"}));

    const QString saved = WaitForReport(documents);
    ASSERT_FALSE(saved.isEmpty()) << "no report; the program "
                                  << (vistrel.Process().state() == QProcess::Running ? "runs" : "ended");
    EXPECT_EQ(vistrel.Process().state(), QProcess::Running);
    CPanelReport report;
    QString error;
    ASSERT_TRUE(ReadReportFile(saved, &report, &error)) << error.toStdString();
    EXPECT_EQ(report.screen.name, "M2");
    EXPECT_EQ(report.screen.deviceSize, kTwoMonitors[1].size());
    ASSERT_EQ(report.marks.size(), 2u);
    EXPECT_EQ(report.marks[0].at, QPoint(192, 150));
    EXPECT_EQ(report.marks[0].kind, DefectKind::Dark);
    EXPECT_EQ(report.marks[1].at, QPoint(193, 150));
    EXPECT_EQ(report.marks[1].kind, DefectKind::Bright);
    // The window lives on M1 and still takes keys: Esc leaves the new hunt, Esc again ends the program.
    ASSERT_TRUE(x.Key("Escape"));
    ASSERT_TRUE(x.Key("Escape"));
    ASSERT_TRUE(vistrel.Process().waitForFinished(kTimeout));
    EXPECT_EQ(ExitStatus(vistrel.Process()), 0);
}
