/*
 * Takes a sample report out to JSON and HTML, and reads JSON back, both as written and after it
 * was damaged. SampleReport is the common start; Edited, WithScreen and WithDefect change its
 * JSON, so that a refusal can be traced to one field. The reading tests want equal values after a
 * round trip and, after a refusal, a reason and an untouched report. The HTML tests match exact
 * pieces of the page, and one measures the map's labels and rings to see that they stay apart.
 */
#include "defects/panel_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <QLineF>
#include <QRectF>
#include <QRegularExpression>

#include <ostream>

using namespace vistrel;

namespace {

// Other tests count on these values: three marks, one never-lit, one always-lit and one sub-pixel
// fault, too far apart to form a cluster, which makes the panel class II. Changing a mark here
// means changing the expected counts, table cells and verdicts below.
CPanelReport SampleReport() {
    CPanelReport report;
    report.programVersion = "9.8.7";
    // A fixed UTC time keeps the written text the same in every time zone.
    report.date = QDateTime(QDate(2026, 12, 16), QTime(21, 5, 9), Qt::UTC);
    report.screen = {"DP-1", "Acme", "View 27", "SN123", QSize(1920, 1080), 1.5, 59.95};
    // (0, 0) and (1919, 1079) are the first and last pixels of the panel, so the round trip covers
    // both ends of the allowed range.
    report.marks = {{QPoint(0, 0), DefectKind::Dark, 23},
                    {QPoint(1919, 1079), DefectKind::Bright, 13},
                    {QPoint(960, 540), DefectKind::StuckGreen, 24}};
    return report;
}

// Changes the report as a parsed object and writes it out again. The result is always well-formed
// JSON, so a refusal must come from the checks on the fields and not from the JSON parser.
QByteArray Edited(const std::function<void(QJsonObject&)>& edit) {
    QJsonObject root = QJsonDocument::fromJson(ReportJson(SampleReport())).object();
    edit(root);
    return QJsonDocument(root).toJson();
}

// Returns a changed copy: root is passed by value, so the caller has to assign the result, as the
// table does with r = WithScreen(r, ...).
QJsonObject WithScreen(QJsonObject root, const char* key, const QJsonValue& value) {
    QJsonObject screen = root["screen"].toObject();
    screen[key] = value;
    // toObject() gave a copy, so without putting it back the change would be lost.
    root["screen"] = screen;
    return root;
}

// Changes the first mark, the dark one at (0, 0), so the sample must keep at least one mark.
QJsonObject WithDefect(QJsonObject root, const char* key, const QJsonValue& value) {
    QJsonArray defects = root["defects"].toArray();
    QJsonObject first = defects[0].toObject();
    first[key] = value;
    // The copies go back from the inside out, the mark into the array and the array into the root;
    // leaving out either step would leave the report unchanged.
    defects[0] = first;
    root["defects"] = defects;
    return root;
}

// Each case makes its text only when it runs: the largest are megabytes.
struct CHostileReport {
    // Used as the test's name without conversion, so it may hold only letters, digits and
    // underscores, and must not repeat.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    QByteArray (*make)();
};

// GoogleTest prints a case through this; otherwise it would show the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const CHostileReport& c) {
    return out << c.name;
}

// The cases go from text that is not JSON, through a wrong format or version, to single fields of
// the wrong type or range. HugeWidth is a valid JSON number far beyond an int, so the range has to
// be checked before it is converted. The 100000 open brackets must end in an error and not use up
// the stack.
const CHostileReport kHostileReports[] = {
    {"Empty", [] { return QByteArray(); }},
    {"Truncated",
     [] {
         const QByteArray whole = ReportJson(SampleReport());
         // Half of a real report begins correctly and breaks off in the middle.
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
             // The loop includes kMaxReportMarks itself, which makes one mark more than a report
             // may hold.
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
    // A failed read stops the test, as the comparisons below would then look at a report that was
    // never filled.
    ASSERT_TRUE(ReadReportJson(ReportJson(sample), &read, &error)) << error.toStdString();
    EXPECT_EQ(read.programVersion, sample.programVersion);
    EXPECT_EQ(read.date, sample.date);
    EXPECT_EQ(read.screen.name, "DP-1");
    EXPECT_EQ(read.screen.serialNumber, "SN123");
    EXPECT_EQ(read.screen.deviceSize, QSize(1920, 1080));
    EXPECT_DOUBLE_EQ(read.screen.scaleFactor, 1.5);
    EXPECT_DOUBLE_EQ(read.screen.refreshRate, 59.95);
    // The loop below uses read's count to index both lists, so a difference must stop the test
    // before it runs past the end of the shorter one.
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
    // The counts are keyed by the kind's name, and the sample has one green mark.
    EXPECT_EQ(tally["perKind"].toObject()["stuck green"].toInt(), 1);
    EXPECT_EQ(tally["pixelFaultClass"].toString(), "II");
    EXPECT_EQ(tally["limitsRounded"].toString(), "down");
}

TEST_P(HostileReportCases, IsRefusedWithAReasonAndLeavesTheReportAlone) {
    CPanelReport report = SampleReport();
    // The edited reports still say DP-1, as the sample does, so a name of its own is what shows
    // whether a refused read had already written to the report.
    report.screen.name = "untouched";
    QString error;
    EXPECT_FALSE(ReadReportJson(GetParam().make(), &report, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(report.screen.name, "untouched");
    EXPECT_EQ(report.marks.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Reports, HostileReportCases, ::testing::ValuesIn(kHostileReports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PanelReport, HtmlIsSelfContainedAndEscapesTheScreensTexts) {
    CPanelReport report = SampleReport();
    report.screen.model = "<script>alert(1)</script>";
    const QString html = ReportHtml(report);
    // The bracket is left open on purpose of the check: neither the model's text nor the page
    // itself may contain a script element, with attributes or without.
    EXPECT_FALSE(html.contains("<script"));
    EXPECT_TRUE(html.contains("&lt;script&gt;"));
    // With no src or href the page loads nothing, so the saved file is complete by itself.
    EXPECT_FALSE(html.contains("src="));
    EXPECT_FALSE(html.contains("href="));
    EXPECT_TRUE(html.contains("<svg"));
    EXPECT_TRUE(html.contains("Pixel-fault class (ISO 9241-307): class II"));
    // One ring on the map and one row in the table per mark.
    EXPECT_EQ(html.count("<circle"), 3);
    // The cells are x, y, kind and the pattern on which the mark was made.
    EXPECT_TRUE(html.contains("<td>960</td><td>540</td><td>stuck green</td><td>24</td>"));
}

TEST(PanelReport, BaseNameKeepsThePathInItsFolder) {
    const QDateTime date(QDate(2026, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(ReportBaseName("DP-1", date), "vistrel-report-DP-1-20260102-030405");
    // Slashes turn into underscores but dots stay: without a separator, ".." is just part of a
    // file name and leads to no other folder.
    EXPECT_EQ(ReportBaseName("../../etc/passwd", date), "vistrel-report-.._.._etc_passwd-20260102-030405");
    // An empty screen name is replaced by "screen", so the name has no gap in it.
    EXPECT_EQ(ReportBaseName("", date), "vistrel-report-screen-20260102-030405");
    // The accented letter and the space each become one underscore.
    EXPECT_EQ(ReportBaseName("Écran 1", date), "vistrel-report-_cran_1-20260102-030405");
    // A long name is cut so that the whole base name, date included, is at most 100 characters.
    EXPECT_FALSE(ReportBaseName(QString(1000, 'x'), date).size() > 100);
}

// Dates carry the offset they were made at, so a report made at 16:15 UTC in Tokyo reads 01:15+09:00;
// older reports, written without it, still open (as local time).
TEST(PanelReport, DatesCarryTheirOffsetFromUtc) {
    CPanelReport report = SampleReport();
    // The three rows are the same instant: 01:15 at +09:00 on the 18th, 16:15 UTC on the 17th and
    // 11:15 at -05:00. Only the written offset differs, and an offset of zero is written as Z.
    const struct {
        QDateTime date;
        const char* text;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 18), QTime(1, 15, 15), Qt::OffsetFromUTC, 9 * 3600),
         "2026-12-18T01:15:15+09:00"},
        {QDateTime(QDate(2026, 12, 17), QTime(16, 15, 15), Qt::UTC), "2026-12-17T16:15:15Z"},
        {QDateTime(QDate(2026, 12, 17), QTime(11, 15, 15), Qt::OffsetFromUTC, -5 * 3600),
         "2026-12-17T11:15:15-05:00"},
    };
    for (const auto& c : cases) {
        report.date = c.date;
        const QJsonObject root = QJsonDocument::fromJson(ReportJson(report)).object();
        EXPECT_EQ(root["date"].toString(), c.text);
        EXPECT_TRUE(ReportHtml(report).contains(QString("<td>%1</td>").arg(c.text))) << c.text;
        CPanelReport read;
        QString error;
        ASSERT_TRUE(ReadReportJson(ReportJson(report), &read, &error)) << error.toStdString();
        // QDateTime compares instants, so this holds whatever offset was read; the offset itself
        // is covered by the two text checks above.
        EXPECT_EQ(read.date, c.date) << c.text;
    }
    // Local time gets its offset too.
    report.date = QDateTime::currentDateTime();
    // The offset depends on the machine, so only its form is checked: Z, or a sign with hours and
    // minutes.
    EXPECT_TRUE(QRegularExpression("T\\d\\d:\\d\\d:\\d\\d(Z|[+-]\\d\\d:\\d\\d)$")
                    .match(QJsonDocument::fromJson(ReportJson(report)).object()["date"].toString())
                    .hasMatch());
    const QByteArray older = Edited([](QJsonObject& r) { r["date"] = "2026-12-18T01:15:15"; });
    CPanelReport read;
    QString error;
    ASSERT_TRUE(ReadReportJson(older, &read, &error)) << error.toStdString();
    // The expected date is built without a time zone and so is local too, which lets the test pass
    // in every zone.
    EXPECT_EQ(read.date, QDateTime(QDate(2026, 12, 18), QTime(1, 15, 15)));
}

// A refusal names the field at fault, and for a kind, what it says and what it may be.
TEST(PanelReport, RefusalsNameTheField) {
    const struct {
        QByteArray json;
        // A part the error must contain. Fields of the screen are named with their path, such as
        // screen.width, those of a mark by their key alone.
        const char* names;
    } cases[] = {
        {Edited([](QJsonObject& r) { r = WithDefect(r, "kind", "purple"); }),
         "field \"kind\" is \"purple\", not one of dark, bright"},
        {Edited([](QJsonObject& r) { r = WithDefect(r, "kind", 3); }), "field \"kind\""},
        {Edited([](QJsonObject& r) { r = WithDefect(r, "x", 1920); }), "field \"x\""},
        {Edited([](QJsonObject& r) { r = WithDefect(r, "y", 2.5); }), "field \"y\""},
        {Edited([](QJsonObject& r) { r = WithDefect(r, "pattern", "23"); }), "field \"pattern\""},
        {Edited([](QJsonObject& r) { r = WithScreen(r, "width", "1920"); }), "\"screen.width\""},
        {Edited([](QJsonObject& r) { r = WithScreen(r, "serialNumber", 7); }), "\"screen.serialNumber\""},
        {Edited([](QJsonObject& r) { r = WithScreen(r, "refreshRate", "60"); }), "\"screen.refreshRate\""},
        {Edited([](QJsonObject& r) { r["date"] = "yesterday"; }), "\"date\""},
    };
    for (const auto& c : cases) {
        CPanelReport read;
        // Made anew for each case, so the message of one cannot satisfy the next.
        QString error;
        EXPECT_FALSE(ReadReportJson(c.json, &read, &error)) << c.names;
        EXPECT_TRUE(error.contains(c.names)) << error.toStdString();
    }
}

// The verdict names the standard and sets what was found against each class's limits on this panel.
TEST(PanelReport, HtmlVerdictGivesTheTotalsAgainstTheClassLimits) {
    const QString html = ReportHtml(SampleReport());
    EXPECT_TRUE(html.contains("ISO 9241-307"));
    // 1920x1080 is 2.07 million pixels: class II allows 4 always-lit, 4 never-lit and 10 sub-pixel faults.
    EXPECT_TRUE(
        html.contains("<tr><td>Always-lit pixels (bright)</td><td>1</td><td>0 (exceeded)</td><td>4</td>"
                      "<td>10</td><td>103</td></tr>"))
        << html.toStdString();
    // "(exceeded)" stands only at limits the count is over: 1 is more than class I's 0 but within
    // class II's 10.
    EXPECT_TRUE(html.contains("<tr><td>Sub-pixel faults (stuck and other)</td><td>1</td><td>0 (exceeded)</td>"
                              "<td>10</td><td>103</td><td>1036</td></tr>"));
    // 2.07 is rounded for display only. The limits use 2.0736: 500 per million gives 1036.8, so
    // 1036, where 2.07 would give 1035.
    EXPECT_TRUE(html.contains("3 faults on 2.07 million pixels"));
}

// Marks a pixel or two apart, the case that makes a cluster, keep every number on the map legible:
// no label lies over another or over a ring, and each number is on the map.
TEST(PanelReport, MapNumbersOfCloseMarksDoNotOverlap) {
    CPanelReport report = SampleReport();
    // The first three marks lie within 4 pixels of each other, and the last two fill the bottom
    // right corner, where a label has no room to the right or below.
    report.marks = {{QPoint(100, 100), DefectKind::Dark, 0},   {QPoint(102, 100), DefectKind::Dark, 0},
                    {QPoint(104, 101), DefectKind::Dark, 0},   {QPoint(160, 100), DefectKind::Bright, 0},
                    {QPoint(100, 160), DefectKind::Bright, 0}, {QPoint(1918, 1078), DefectKind::Dark, 0},
                    {QPoint(1919, 1079), DefectKind::Dark, 0}};
    const QString html = ReportHtml(report);
    struct CBox {
        QRectF box;
        QString text;
    };
    std::vector<CBox> labels;
    std::vector<QRectF> rings;
    // The captures are x, y, font size and text, so the attributes must be written in this order
    // to be found. The final check on the numbers fails if none are.
    const QRegularExpression text(
        "<text x=\"([-\\d.e]+)\" y=\"([-\\d.e]+)\" font-size=\"([\\d.e]+)\"[^>]*>([^<]*)</text>");
    for (auto it = text.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const double size = m.captured(3).toDouble();
        // A label may hold several numbers: "1, 2, 3" at font size 20 is 7 characters, so its box
        // is 7 x 20 x 0.6 = 84 wide.
        const QString label = m.captured(4);
        // No glyph of a label is wider than 0.6 em; the text is centred on y.
        labels.push_back({QRectF(m.captured(1).toDouble(), m.captured(2).toDouble() - size / 2,
                                 label.size() * size * 0.6, size),
                          label});
    }
    const QRegularExpression circle("<circle cx=\"([-\\d.e]+)\" cy=\"([-\\d.e]+)\" r=\"([\\d.e]+)\"");
    for (auto it = circle.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const double r = m.captured(3).toDouble();
        // The square around the ring, from its centre and radius, so that a label is kept clear of
        // the corners too.
        rings.push_back(QRectF(m.captured(1).toDouble() - r, m.captured(2).toDouble() - r, 2 * r, 2 * r));
    }
    QStringList numbers;
    for (size_t i = 0; i < labels.size(); ++i) {
        // Marks that share a label are joined with a comma and a space; splitting there gives the
        // single numbers back.
        numbers << labels[i].text.split(", ");
        EXPECT_TRUE(QRectF(0, 0, 1920, 1080).contains(labels[i].box)) << labels[i].text.toStdString();
        // Starting at i + 1 compares each pair once and no label with itself.
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(labels[i].box.intersects(labels[j].box))
                << labels[i].text.toStdString() << " / " << labels[j].text.toStdString();
        for (const QRectF& ring : rings)
            EXPECT_FALSE(labels[i].box.intersects(ring)) << labels[i].text.toStdString();
    }
    // This sorts as text, which is right for single digits; with ten marks "10" would come before
    // "2".
    numbers.sort();
    EXPECT_EQ(numbers, QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    // Rings of marks too close for their own are one ring: no ring lies over another.
    for (size_t i = 0; i < rings.size(); ++i)
        for (size_t j = i + 1; j < rings.size(); ++j)
            EXPECT_FALSE(rings[i].intersects(rings[j]) &&
                         QLineF(rings[i].center(), rings[j].center()).length() <
                             (rings[i].width() + rings[j].width()) / 2);
}

// The report's object is what its file holds, and its page is the fragment a larger page embeds, with
// the heading levels and parts that page asks for.
TEST(PanelReport, ObjectAndFragmentForALargerDocument) {
    const CPanelReport report = SampleReport();
    // Comparing the text, not the values, also holds the file to the same indentation.
    EXPECT_EQ(QJsonDocument(ReportObject(report)).toJson(QJsonDocument::Indented), ReportJson(report));
    CPanelReport read;
    QString error;
    ASSERT_TRUE(ReadReportObject(ReportObject(report), &read, &error)) << error.toStdString();
    EXPECT_EQ(read.marks.size(), report.marks.size());
    EXPECT_FALSE(ReadReportObject(QJsonObject{{"format", "other"}}, &read, &error));
    const QString page = ReportHtml(report);
    const QString fragment = ReportHtmlFragment(report);
    EXPECT_TRUE(page.contains(fragment));
    EXPECT_TRUE(page.contains(ReportStyle()));
    // The fragment comes last, right before the closing tags, so it must not bring its own.
    EXPECT_TRUE(page.endsWith(fragment + "</body></html>\n"));
    // The 3 makes the headings h3 in place of h2, and false leaves out the screen part, its serial
    // number included; the map, tally and verdict stay.
    const QString embedded = ReportHtmlFragment(report, CReportHtmlParts{3, false});
    EXPECT_FALSE(embedded.contains("<h2>"));
    EXPECT_TRUE(embedded.contains("<h3>Map of the panel</h3>"));
    EXPECT_TRUE(embedded.contains("<h3>Tally</h3>"));
    EXPECT_FALSE(embedded.contains("<h3>Screen</h3>"));
    EXPECT_FALSE(embedded.contains("SN123"));
    EXPECT_TRUE(embedded.contains("ISO 9241-307"));
    EXPECT_FALSE(embedded.contains("<body"));
}
