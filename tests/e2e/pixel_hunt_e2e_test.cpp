// The pixel hunt in the real window under Xvfb: marks made with the keyboard reach the saved report,
// and none of the hunt stays on the screen once it ends.
#include "catalogue/pattern_dispatch.h"
#include "inspection/report_files.h"
#include "xvfb_session.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

constexpr int kTimeout = 60000;

// The one report file a folder holds, once there is one; empty when none came in time.
QString WaitForReport(const QString& folder) {
    QString found;
    PollUntil(
        [&] {
            const QStringList reports = QDir(folder).entryList({"vistrel-report-*.json"}, QDir::Files);
            if (reports.size() == 1 &&
                QFileInfo::exists(QDir(folder).filePath(reports[0]).replace(".json", ".html")))
                found = QDir(folder).filePath(reports[0]);
            return !found.isEmpty();
        },
        kTimeout);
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
    QProcess vistrel;
    vistrel.setProcessEnvironment(x.Environment(home.path()));
    vistrel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    vistrel.start(VISTREL_BINARY, {"--pattern", "23"});
    ASSERT_TRUE(vistrel.waitForStarted(kTimeout));
    ASSERT_TRUE(x.WaitForWindowTitle("Vistrel: pattern 23"));
    const QImage render = RenderPatternImage(23, QSize(800, 600), nullptr);
    ASSERT_TRUE(x.WaitForPixel(QPoint(10, 10), 0x000000));

    // From the centre: a dark pixel there, a bright one 100 px right, a stuck green one 10 px below that.
    for (const char* key : {"p", "m", "1", "ctrl+Right", "m", "2", "shift+Down", "m", "4"})
        ASSERT_TRUE(x.Key(key)) << key;
    // The hunt shows over the pattern: the crosshair's dashes cross the black screen.
    ASSERT_TRUE(PollUntil([&] { return !SameColors(x.Screenshot(), render); }, kTimeout));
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
    QImage last;
    EXPECT_TRUE(PollUntil(
        [&] {
            last = x.Screenshot();
            return SameColors(last, render);
        },
        kTimeout));
    if (!SameColors(last, render))
        last.save("/tmp/r22/hunt_last.png");
    EXPECT_EQ(QDir(QDir(home.path()).filePath("Documents")).entryList({"*.json"}).size(), 1);
    vistrel.kill();
    vistrel.waitForFinished(5000);
}
