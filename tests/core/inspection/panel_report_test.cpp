/*
 * Checks that a panel report survives writing and reading as JSON, that bad JSON is refused, and
 * that the HTML page and the file name stay harmless whatever the screen calls itself.
 * SampleReport is the common starting point. Edited writes it as JSON, changes the parsed object
 * and gives the new text, so that most bad inputs differ from a valid report in one field and a
 * refusal can be traced to it.
 */
#include "inspection/panel_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <ostream>

using namespace vistrel;

namespace {

CPanelReport SampleReport() {
    CPanelReport report;
    report.programVersion = "9.8.7";
    report.date = QDateTime(QDate(2026, 12, 16), QTime(21, 5, 9), Qt::UTC);
    report.screen = {"DP-1", "Acme", "View 27", "SN123", QSize(1920, 1080), 1.5, 59.95};
    // The first two marks sit on opposite corners, the smallest and largest coordinates a
    // 1920x1080 screen allows.
    report.marks = {{QPoint(0, 0), DefectKind::Dark, 23},
                    {QPoint(1919, 1079), DefectKind::Bright, 13},
                    {QPoint(960, 540), DefectKind::StuckGreen, 24}};
    return report;
}

QByteArray Edited(const std::function<void(QJsonObject&)>& edit) {
    QJsonObject root = QJsonDocument::fromJson(ReportJson(SampleReport())).object();
    edit(root);
    return QJsonDocument(root).toJson();
}

// toObject() returns a copy, so the changed screen has to be put back into the root, or the edit
// would be lost.
QJsonObject WithScreen(QJsonObject root, const char* key, const QJsonValue& value) {
    QJsonObject screen = root["screen"].toObject();
    screen[key] = value;
    root["screen"] = screen;
    return root;
}

// Changes the first defect. The array and the object in it are both copies, so each is stored back
// in turn, from the inside out.
QJsonObject WithDefect(QJsonObject root, const char* key, const QJsonValue& value) {
    QJsonArray defects = root["defects"].toArray();
    QJsonObject first = defects[0].toObject();
    first[key] = value;
    defects[0] = first;
    root["defects"] = defects;
    return root;
}

// Each case makes its text only when it runs: the largest are megabytes.
struct CHostileReport {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    QByteArray (*make)();
};

// Lets GoogleTest print the case by its name when it fails.
std::ostream& operator<<(std::ostream& out, const CHostileReport& c) {
    return out << c.name;
}

// The cases go from text that is no JSON object, through wrong types and ranges, to excessive
// sizes. An x of 1920 is one past the last column, 1919, and 1e300 is a valid JSON number that no
// int can hold.
const CHostileReport kHostileReports[] = {
    {"Empty", [] { return QByteArray(); }},
    {"Truncated",
     [] {
         const QByteArray whole = ReportJson(SampleReport());
         return whole.left(whole.size() / 2);
     }},
    {"NotAnObject", [] { return QByteArray("[1, 2, 3]"); }},
    {"DeeplyNested", [] { return QByteArray(100000, '['); }},
    {"OtherFormat", [] { return Edited([](QJsonObject& r) { r["format"] = "something else"; }); }},
    {"NewerVersion", [] { return Edited([](QJsonObject& r) { r["version"] = kReportVersion + 1; }); }},
    {"VersionAsText", [] { return Edited([](QJsonObject& r) { r["version"] = "1"; }); }},
    {"WidthAsText", [] { return Edited([](QJsonObject& r) { r = WithScreen(r, "width", "1920"); }); }},
    {"NegativeHeight", [] { return Edited([](QJsonObject& r) { r = WithScreen(r, "height", -1080); }); }},
    {"HugeWidth", [] { return Edited([](QJsonObject& r) { r = WithScreen(r, "width", 1e300); }); }},
    {"NameAsNumber", [] { return Edited([](QJsonObject& r) { r = WithScreen(r, "name", 7); }); }},
    {"DefectsAsObject", [] { return Edited([](QJsonObject& r) { r["defects"] = QJsonObject(); }); }},
    {"DefectOffTheScreen", [] { return Edited([](QJsonObject& r) { r = WithDefect(r, "x", 1920); }); }},
    {"FractionalDefect", [] { return Edited([](QJsonObject& r) { r = WithDefect(r, "y", 2.5); }); }},
    {"UnknownKind", [] { return Edited([](QJsonObject& r) { r = WithDefect(r, "kind", "purple"); }); }},
    {"TooManyDefects",
     [] {
         return Edited([](QJsonObject& r) {
             QJsonArray many;
             // The bound is included, so the list is exactly one longer than the limit.
             for (int i = 0; i <= kMaxReportMarks; ++i)
                 many.append(QJsonObject{{"x", 0}, {"y", 0}, {"kind", "dark"}, {"pattern", 0}});
             r["defects"] = many;
         });
     }},
    {"LargerThanAllowed", [] { return QByteArray(kMaxReportBytes + 1, ' '); }},
};

class HostileReportCases : public ::testing::TestWithParam<CHostileReport> {};

} // namespace

TEST(PanelReport, JsonRoundTrips) {
    const CPanelReport sample = SampleReport();
    CPanelReport read;
    QString error;
    // ASSERT, because comparing the fields makes no sense after a failed read.
    ASSERT_TRUE(ReadReportJson(ReportJson(sample), &read, &error)) << error.toStdString();
    EXPECT_EQ(read.programVersion, sample.programVersion);
    EXPECT_EQ(read.date, sample.date);
    EXPECT_EQ(read.screen.name, "DP-1");
    EXPECT_EQ(read.screen.serialNumber, "SN123");
    EXPECT_EQ(read.screen.deviceSize, QSize(1920, 1080));
    EXPECT_DOUBLE_EQ(read.screen.scaleFactor, 1.5);
    EXPECT_DOUBLE_EQ(read.screen.refreshRate, 59.95);
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(read.marks.size(), sample.marks.size());
    for (size_t i = 0; i < read.marks.size(); ++i) {
        EXPECT_EQ(read.marks[i].at, sample.marks[i].at);
        EXPECT_EQ(read.marks[i].kind, sample.marks[i].kind);
        EXPECT_EQ(read.marks[i].pattern, sample.marks[i].pattern);
    }
}

TEST(PanelReport, JsonCarriesTheTallyAndClass) {
    const QJsonObject root = QJsonDocument::fromJson(ReportJson(SampleReport())).object();
    EXPECT_EQ(root["format"].toString(), kReportFormat);
    EXPECT_EQ(root["version"].toInt(), kReportVersion);
    const QJsonObject tally = root["tally"].toObject();
    EXPECT_EQ(tally["perKind"].toObject()["stuck green"].toInt(), 1);
    EXPECT_EQ(tally["pixelFaultClass"].toString(), "II");
    EXPECT_EQ(tally["limitsRounded"].toString(), "down");
}

TEST_P(HostileReportCases, IsRefusedWithAReasonAndLeavesTheReportAlone) {
    CPanelReport report = SampleReport();
    // Differs from the DP-1 in the edited texts, so a reader that filled in the report before it
    // had checked everything would be noticed.
    report.screen.name = "untouched";
    QString error;
    EXPECT_FALSE(ReadReportJson(GetParam().make(), &report, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(report.screen.name, "untouched");
    EXPECT_EQ(report.marks.size(), 3u);
}

// Names the tests after their cases instead of by number.
INSTANTIATE_TEST_SUITE_P(Reports, HostileReportCases, ::testing::ValuesIn(kHostileReports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PanelReport, HtmlIsSelfContainedAndEscapesTheScreensTexts) {
    CPanelReport report = SampleReport();
    // The model is text that the screen supplies, so it must reach the page as visible characters,
    // never as markup.
    report.screen.model = "<script>alert(1)</script>";
    const QString html = ReportHtml(report);
    EXPECT_FALSE(html.contains("<script"));
    EXPECT_TRUE(html.contains("&lt;script&gt;"));
    // Without src and href attributes the page loads no other file that way and still shows its
    // map, which is inline SVG.
    EXPECT_FALSE(html.contains("src="));
    EXPECT_FALSE(html.contains("href="));
    EXPECT_TRUE(html.contains("<svg"));
    EXPECT_TRUE(html.contains("Pixel-fault class: class II"));
    // One ring on the map and one row in the table per mark.
    EXPECT_EQ(html.count("<circle"), 3);
    EXPECT_TRUE(html.contains("<td>960</td><td>540</td><td>stuck green</td><td>24</td>"));
}

// Letters, digits, dots and hyphens stay, while a slash, a space or an accented letter becomes an
// underscore. Without slashes the dots in the second name cannot lead to another folder. An empty
// name becomes "screen".
TEST(PanelReport, BaseNameKeepsThePathInItsFolder) {
    const QDateTime date(QDate(2026, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(ReportBaseName("DP-1", date), "vistrel-report-DP-1-20260102-030405");
    EXPECT_EQ(ReportBaseName("../../etc/passwd", date), "vistrel-report-.._.._etc_passwd-20260102-030405");
    EXPECT_EQ(ReportBaseName("", date), "vistrel-report-screen-20260102-030405");
    EXPECT_EQ(ReportBaseName("Écran 1", date), "vistrel-report-_cran_1-20260102-030405");
    // The prefix and the date take 31 characters, so at most 69 of the 1000 may remain.
    EXPECT_FALSE(ReportBaseName(QString(1000, 'x'), date).size() > 100);
}
