#include "child_process.h"
#include "defects/panel_report.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vistrel;

// The report's page as a browser shows it: headless Chromium takes a screenshot, and the map's rings,
// its outline and the table's rules must be on it.
TEST(ReportHtmlInBrowser, ShowsTheMapAndTheTable) {
    const QString chromium = QStandardPaths::findExecutable("chromium");
    if (chromium.isEmpty())
        GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CPanelReport report;
    report.programVersion = "3.2.3";
    report.date = QDateTime(QDate(2026, 12, 16), QTime(21, 0, 0), Qt::UTC);
    report.screen = {"DP-1", "Acme", "View 27", "SN123", QSize(1920, 1080), 1, 60};
    report.marks = {{QPoint(100, 100), DefectKind::Bright, 23},
                    {QPoint(1800, 900), DefectKind::Dark, 13},
                    {QPoint(960, 540), DefectKind::StuckBlue, 24},
                    // A cluster: marks two pixels apart share a ring, their numbers side by side.
                    {QPoint(1500, 300), DefectKind::Dark, 23},
                    {QPoint(1502, 300), DefectKind::Dark, 23},
                    {QPoint(1504, 301), DefectKind::Bright, 23}};
    const QString page = dir.filePath("report.html");
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ReportHtml(report).toUtf8());
    }
    const QString shot = dir.filePath("shot.png");
    // A closed network and no profile of the user's: nothing reaches out, nothing is kept.
    const CProcessRun browser = RunProcess(
        chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--user-data-dir=" + dir.filePath("profile"), "--hide-scrollbars",
                   "--window-size=1000,1600", "--screenshot=" + shot, "file://" + page});
    ASSERT_TRUE(browser.finished) << (browser.out + browser.err).toStdString();
    const QImage image(shot);
    ASSERT_FALSE(image.isNull()) << (browser.out + browser.err).toStdString();
    if (qEnvironmentVariableIsSet("VISTREL_KEEP_SHOT"))
        image.save(qEnvironmentVariable("VISTREL_KEEP_SHOT"));
    int red = 0;
    int black = 0;
    int rule = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
            black += c.red() < 20 && c.green() < 20 && c.blue() < 20;
            rule += c.red() == 0x88 && c.green() == 0x88 && c.blue() == 0x88;
        }
    }
    EXPECT_GT(red, 30) << "the rings of the map";
    EXPECT_GT(black, 1000) << "the map's outline and the text";
    EXPECT_GT(rule, 500) << "the table's rules";
}
