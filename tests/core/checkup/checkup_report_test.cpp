// The checkup's report: its JSON written and read back, its page, its PDF, its summary and two checkups
// compared; and every kind of bad input refused by name and reason, never a crash.
#include "checkup/checkup_files.h"
#include "checkup/checkup_json.h"
#include "checkup/checkup_report.h"
#include "checkup_sample.h"
#include "defects/report_files.h"
#include "report_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace vistrel;

namespace {

// An unreadable file gives a marker instead of an empty array, so a failed comparison tells it
// apart from a file that is there but empty.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The text of a PDF as pdftotext reads it; empty where the tool is missing.
QString PdfText(const QByteArray& pdf, const QTemporaryDir& dir) {
    // The name is fixed, so a second call with the same folder overwrites the first PDF.
    const QString path = dir.filePath("checkup.pdf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    // Closing flushes the buffered bytes; pdftotext is another process and sees only what has
    // reached the file.
    file.close();
    QProcess process;
    process.start("pdftotext", {"-layout", path, "-"});
    // A tool that could not be started also ends here, since waitForFinished returns false when no
    // process is running. The wait is at most one minute.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Starts from the sample's valid JSON and lets `edit` change the parsed root in place, so a
// refusal can be traced to that one change.
QByteArray Edited(const std::function<void(QJsonObject&)>& edit) {
    QJsonObject root = QJsonDocument::fromJson(CheckupJson(SampleCheckup())).object();
    edit(root);
    return QJsonDocument(root).toJson();
}

// Sets `value` at a path of object keys and array indexes ("steps", 4, "answers").
void SetAt(QJsonObject& root, const std::vector<QVariant>& path, const QJsonValue& value) {
    // QJson containers are values, so a nested one cannot be changed through its parent. Each
    // level copies its container, replaces one child with the result of the level below and
    // returns the copy. For "steps", 2, "result" the step, the array and the root are rebuilt in
    // that order.
    std::function<QJsonValue(const QJsonValue&, size_t)> set = [&](const QJsonValue& at,
                                                                   size_t i) -> QJsonValue {
        if (i == path.size())
            return value;
        // The type of the path element picks the container: an int is an array index, which must
        // already exist, and anything else is taken as an object key.
        if (path[i].typeId() == QMetaType::Int) {
            QJsonArray array = at.toArray();
            array[path[i].toInt()] = set(array[path[i].toInt()], i + 1);
            return array;
        }
        QJsonObject object = at.toObject();
        // A key that is not there yet is added, which lets a case put an answer into a step that
        // has no such answer.
        object[path[i].toString()] = set(object[path[i].toString()], i + 1);
        return object;
    };
    root = set(root, 0).toObject();
}

// Replaces or adds one value. It cannot take a key away, so the cases that remove something call
// Edited themselves.
QByteArray With(const std::vector<QVariant>& path, const QJsonValue& value) {
    return Edited([&](QJsonObject& root) { SetAt(root, path, value); });
}

} // namespace

TEST(CheckupJson, WrittenAndReadBack) {
    const CCheckup checkup = SampleCheckup();
    const QByteArray json = CheckupJson(checkup);
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(root["format"].toString(), "vistrel-checkup-report");
    EXPECT_EQ(root["version"].toInt(), 1);
    EXPECT_EQ(root["verdict"].toString(), "Minor faults");
    EXPECT_EQ(root["date"].toString(), "2026-12-18T01:15:15+09:00");
    EXPECT_EQ(root["panelReport"].toObject()["format"].toString(), "vistrel-panel-report");
    EXPECT_EQ(root["panelReport"].toObject()["tally"].toObject()["pixelFaultClass"].toString(), "II");
    EXPECT_EQ(root["monitor"].toObject()["edid"].toObject()["maxVerticalHz"].toInt(), 75);
    EXPECT_EQ(root["steps"].toArray().size(), kCheckupStepCount);
    // The embedded panel report is the panel report file's own object.
    EXPECT_EQ(root["panelReport"].toObject(),
              QJsonDocument::fromJson(ReportJson(checkup.PanelReport())).object());

    CCheckup read;
    QString error;
    ASSERT_TRUE(ReadCheckupJson(json, &read, &error)) << error.toStdString();
    // Writing the read checkup again compares every field the writer puts out in one step. A field
    // left out by both writer and reader would not show here.
    EXPECT_EQ(CheckupJson(read), json);
    EXPECT_EQ(read.date, checkup.date);
    // Equal QDateTimes only mean the same instant, so the check above would also accept the date
    // converted to UTC. This one requires the +09:00 of the file, 32400 seconds, to survive.
    EXPECT_EQ(read.date.offsetFromUtc(), 9 * 3600);
    EXPECT_EQ(read.form.orderNumber, "ORD-77");
    EXPECT_EQ(read.form.panelType, PanelType::Ips);
    EXPECT_EQ(read.Step(3).result, StepResult::Minor);
    // The JPEG must come back byte for byte; a picture encoded anew on the way would differ.
    EXPECT_EQ(read.Step(3).photos.at(0).jpeg, checkup.Step(3).photos.at(0).jpeg);
    EXPECT_EQ(read.Step(8).answers, checkup.Step(8).answers);
    EXPECT_EQ(read.marks.size(), 3u);
    ASSERT_TRUE(read.screen.edid);
    EXPECT_EQ(read.screen.edid->serialNumber, checkup.screen.edid->serialNumber);
    EXPECT_EQ(read.screen.SerialNumber(), "ABC123");
    EXPECT_EQ(read.motion.droppedFrames, 2);
    // 0 stands for no step to resume at. Step numbers start at 1, so it cannot be confused with
    // the fresh checkup below, which resumes at step 1.
    EXPECT_EQ(ResumeStep(read), 0);

    // A checkup with no EDID and no step judged reads back as it was.
    CScreenFacts bare;
    bare.deviceSize = QSize(800, 600);
    bare.edidNote = "No EDID: none";
    const CCheckup fresh = CCheckup::Start(bare, checkup.date);
    // `read` still holds the sample with its EDID, so the missing EDID below also shows that
    // reading replaces the old contents and does not merge into them.
    ASSERT_TRUE(ReadCheckupJson(CheckupJson(fresh), &read, &error)) << error.toStdString();
    EXPECT_FALSE(read.screen.edid);
    EXPECT_EQ(read.screen.edidNote, "No EDID: none");
    EXPECT_EQ(ResumeStep(read), 1);
}

// Each case makes its text only when it runs: the largest are megabytes.
struct CHostileCheckup {
    // Also becomes the test's name once its punctuation is replaced, so it must stay unique after
    // that.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and each
    // builds its input from scratch.
    QByteArray (*make)();
    // A part of the expected error, mostly the path of the offending field, not the whole message.
    const char* reason;
};

class HostileCheckup : public ::testing::TestWithParam<CHostileCheckup> {};

TEST_P(HostileCheckup, IsRefusedByNameAndReason) {
    CCheckup checkup = SampleCheckup();
    // Reports made from the sample carry ORD-77. A read that stored fields before it found the
    // fault would overwrite this value.
    checkup.form.orderNumber = "kept";
    QString error;
    EXPECT_FALSE(ReadCheckupJson(GetParam().make(), &checkup, &error));
    EXPECT_TRUE(error.contains(GetParam().reason)) << error.toStdString();
    EXPECT_FALSE(error.contains('\n')) << error.toStdString();
    // What was in memory stays.
    EXPECT_EQ(checkup.form.orderNumber, "kept");
    EXPECT_EQ(checkup.marks.size(), 3u);
}

// Runs from input that is no checkup at all to sample reports with a single value changed. Paths
// in the expected reasons count from 0 as JSON does, while step and defect numbers in words count
// from 1: steps[1] is "step 2".
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileCheckup,
    ::testing::Values(
        CHostileCheckup{"empty", [] { return QByteArray(); }, "not valid JSON"},
        CHostileCheckup{"damaged", [] { return CheckupJson(SampleCheckup()).left(500); }, "not valid JSON"},
        CHostileCheckup{"deeply nested", [] { return QByteArray(100000, '[') + QByteArray(100000, ']'); },
                        "not valid JSON"},
        CHostileCheckup{"huge", [] { return QByteArray(kMaxCheckupBytes + 1, ' '); }, "larger than 64 MB"},
        CHostileCheckup{"an array", [] { return QByteArray("[1, 2]"); }, "not a Vistrel checkup"},
        CHostileCheckup{"a panel report", [] { return ReportJson(SampleCheckup().PanelReport()); },
                        "not a Vistrel checkup"},
        CHostileCheckup{"foreign", [] { return QByteArray(R"({"name": "something else"})"); },
                        "not a Vistrel checkup"},
        CHostileCheckup{"later version", [] { return With({"version"}, 2); }, "version is 2"},
        CHostileCheckup{"version as text", [] { return With({"version"}, "1"); }, "\"version\""},
        CHostileCheckup{"surface of 99 bits",
                        [] {
                            // The type is right and only the range is wrong.
                            return With({"signal", "surfaceBitsPerColor"}, 99);
                        },
                        "signal.surfaceBitsPerColor"},
        CHostileCheckup{"dropped frames as text",
                        [] {
                            // Text that looks like a number is still text: the reader must not
                            // convert it.
                            return With({"motion", "droppedFrames"}, "2");
                        },
                        "motion.droppedFrames"},
        CHostileCheckup{"no date", [] { return Edited([](QJsonObject& r) { r.remove("date"); }); },
                        "\"date\""},
        CHostileCheckup{"bad date", [] { return With({"date"}, "yesterday"); }, "ISO 8601"},
        CHostileCheckup{"width as text",
                        [] {
                            return With({"monitor", "width"}, "1920");
                        },
                        "monitor.width"},
        CHostileCheckup{"edid as a number",
                        [] {
                            return With({"monitor", "edid"}, 5);
                        },
                        "monitor.edid"},
        CHostileCheckup{"edid year",
                        [] {
                            // A whole number in the right place, refused for its value alone.
                            return With({"monitor", "edid", "year"}, 1066);
                        },
                        "monitor.edid.year"},
        CHostileCheckup{"unknown panel",
                        [] {
                            return With({"form", "panelType"}, "CRT");
                        },
                        "form.panelType"},
        CHostileCheckup{"order as number",
                        [] {
                            return With({"form", "orderNumber"}, 77);
                        },
                        "form.orderNumber"},
        CHostileCheckup{"long order",
                        [] {
                            return With({"form", "orderNumber"}, QString(5000, 'x'));
                        },
                        "longer than"},
        CHostileCheckup{"eleven steps",
                        [] {
                            return Edited([](QJsonObject& r) {
                                // toArray returns a copy, so the shortened array has to be put
                                // back into the root. Taking the last of twelve steps leaves the
                                // 11 that the reason names.
                                QJsonArray steps = r["steps"].toArray();
                                steps.removeLast();
                                r["steps"] = steps;
                            });
                        },
                        "11 steps"},
        CHostileCheckup{"steps as object", [] { return With({"steps"}, QJsonObject()); }, "\"steps\""},
        CHostileCheckup{"result 9",
                        [] {
                            return With({"steps", 2, "result"}, 9);
                        },
                        "steps[2].result"},
        CHostileCheckup{"result 1.5",
                        [] {
                            // Still a JSON number, so a check of the type alone would let it
                            // through; the result must be a whole number as well.
                            return With({"steps", 2, "result"}, 1.5);
                        },
                        "steps[2].result"},
        CHostileCheckup{"steps swapped",
                        [] {
                            // Only the number of the first entry changes and the entries stay in
                            // place: a step's number must agree with its position in the array.
                            return With({"steps", 0, "number"}, 2);
                        },
                        "out of order"},
        CHostileCheckup{"a foreign answer",
                        [] {
                            // Index 1 is step 2, but gamma is an answer of step 7. The value would
                            // be fine there; the key is what is refused.
                            return With({"steps", 1, "answers", "gamma"}, "2.2");
                        },
                        "no answer of step 2"},
        CHostileCheckup{"an answer it does not take",
                        [] {
                            // The opposite case: step 8 does take a chroma answer, and the sample
                            // holds 4:4:4 there, but this value is not among those it accepts.
                            return With({"steps", 7, "answers", "chroma"}, "4:1:1");
                        },
                        "not an answer"},
        CHostileCheckup{"a pattern of -1",
                        [] {
                            return With({"steps", 1, "patterns", 0}, -1);
                        },
                        "steps[1].patterns"},
        CHostileCheckup{"a photo that is no JPEG",
                        [] {
                            // A string is the right type here, so the refusal has to come from the
                            // picture data.
                            return With({"steps", 2, "photos", 0, "jpeg"}, QString("bm90IGEgcGljdHVyZQ=="));
                        },
                        "steps[2].photos[0].jpeg"},
        CHostileCheckup{"a photo of another size",
                        [] {
                            // The picture stays the sample's own and only the stated width
                            // changes, so the reader has to compare the two. The reason quotes the
                            // stated size.
                            return With({"steps", 2, "photos", 0, "width"}, 65);
                        },
                        "is not a JPEG of 65 x 48"},
        CHostileCheckup{"a photo as text",
                        [] {
                            return With({"steps", 2, "photos", 0}, "photo");
                        },
                        "steps[2].photos[0]"},
        CHostileCheckup{"a mark off the screen",
                        [] {
                            // The screen is 1920 pixels wide, so x = 5000 lies outside it. The
                            // embedded report's own error is passed on behind the words "panel
                            // report".
                            return With({"panelReport", "defects", 0, "x"}, 5000);
                        },
                        "panel report: Defect 1"},
        CHostileCheckup{"a panel report of another screen",
                        [] {
                            // A wider screen still holds all the marks, so the panel report agrees
                            // with itself. It is refused because the checkup's monitor is 1920
                            // wide.
                            return With({"panelReport", "screen", "width"}, 2560);
                        },
                        "another size"},
        CHostileCheckup{"no panel report",
                        [] { return Edited([](QJsonObject& r) { r.remove("panelReport"); }); },
                        "\"panelReport\""}),
    [](const ::testing::TestParamInfo<CHostileCheckup>& info) {
        // GoogleTest wants letters, digits and underscores in a test's name: "result 1.5" becomes
        // result_1_5. Two names that differ only in punctuation would collide.
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
        return name.toStdString();
    });

TEST(CheckupHtml, VerdictFirstThenEveryStep) {
    const CCheckup checkup = SampleCheckup();
    const QString html = CheckupHtml(checkup);
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_FALSE(html.contains("<script", Qt::CaseInsensitive));
    const qsizetype verdict = html.indexOf("Verdict: Minor faults");
    // indexOf gives -1 for a missing text, and -1 would pass the "less than" below, so the verdict
    // must be found first.
    ASSERT_GE(verdict, 0);
    EXPECT_LT(verdict, html.indexOf("<h2>Monitor</h2>"));
    EXPECT_LT(html.indexOf("<h2>Monitor</h2>"), html.indexOf("<h2>Form</h2>"));
    for (const CCheckupStep& step : kCheckupSteps)
        EXPECT_TRUE(html.contains(QString("%1. %2: ").arg(step.number).arg(step.title))) << step.title;
    // The last text checks escaping: the tag typed into a step's note must appear as characters
    // and not as markup.
    for (const char* text : {"ORD-77", "ABC123", "VIEW 27", "week 23 of 2023", "1920 x 1080 at 60.00 Hz",
                             "48 to 75 Hz", "Pixel-fault class (ISO 9241-307): class II", "4:4:4",
                             "data:image/jpeg;base64,", "<svg class=\"map\"", "Dropped frames", "59.98 Hz",
                             "display frames", "bleed in the lower left corner &lt;b&gt;"})
        EXPECT_TRUE(html.contains(text)) << text;
    // The panel report's sections stand under the checkup's own.
    EXPECT_TRUE(html.contains("<h3>Map of the panel</h3>"));
    // The panel report's headings go down one level inside the checkup, so its h2 must not appear
    // beside the h3.
    EXPECT_FALSE(html.contains("<h2>Map of the panel</h2>"));
}

TEST(CheckupPdf, HoldsTheVerdictTheSerialAndEveryStep) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    const CCheckup checkup = SampleCheckup();
    for (const QPageSize& paper : {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)}) {
        const QByteArray pdf = CheckupPdf(checkup, paper, &error);
        ASSERT_TRUE(pdf.startsWith("%PDF")) << error.toStdString();
        const QString text = PdfText(pdf, dir);
        // PdfText gives an empty string for a missing or failing tool. The test then fails and
        // names the package, instead of passing without having looked at the PDF.
        ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils, scripts/setup) is needed";
        EXPECT_TRUE(text.contains("Verdict: Minor faults")) << text.toStdString();
        EXPECT_TRUE(text.contains("ABC123"));
        EXPECT_TRUE(text.contains("ISO 9241-307"));
        for (const CCheckupStep& step : kCheckupSteps)
            EXPECT_TRUE(text.contains(step.title)) << step.title;
    }
    // Without arguments LocalePageSize is used when saving is measured below; here the locale is
    // given, so the result does not depend on the machine's settings.
    EXPECT_EQ(LocalePageSize(QLocale(QLocale::English, QLocale::UnitedStates)).id(), QPageSize::Letter);
    EXPECT_EQ(LocalePageSize(QLocale(QLocale::German, QLocale::Germany)).id(), QPageSize::A4);
}

// The program's dialogs set the application's font in pixels; the document keeps its text in points,
// at a size one can read on paper.
TEST(CheckupPdf, PrintsReadableTextWhateverTheApplicationsFont) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The application's font is shared by the whole test process, so it is kept here and put back
    // below.
    const QFont before = QGuiApplication::font();
    QFont pixels = before;
    // A font set in pixels has no point size (pointSize gives -1), so a document that took over
    // this font would have no size in points to print with.
    pixels.setPixelSize(11);
    QGuiApplication::setFont(pixels);
    QString error;
    const QByteArray pdf = CheckupPdf(SampleCheckup(), QPageSize(QPageSize::A4), &error);
    // Restored before the first assertion that can leave the test; otherwise a failure would pass
    // the pixel font on to later tests.
    QGuiApplication::setFont(before);
    const QString path = dir.filePath("checkup.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
    file.close();
    QProcess process;
    // With -bbox the tool writes every word with its bounding box, which gives the printed height
    // and not just the text.
    process.start("pdftotext", {"-bbox", path, "-"});
    ASSERT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0) << "pdftotext is needed";
    // <word xMin="..." yMin="..." xMax="..." yMax="...">Verdict:</word>, in points.
    static const QRegularExpression word(
        R"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">Verdict:)re");
    const auto match = word.match(QString::fromUtf8(process.readAllStandardOutput()));
    ASSERT_TRUE(match.hasMatch());
    // Group 1 is the top and group 2 the bottom of the word: a box from 70.0 to 84.0 would be 14
    // points high. At least 8 are wanted.
    EXPECT_GE(match.captured(2).toDouble() - match.captured(1).toDouble(), 8.0);
}

TEST(CheckupSummary, OneLinePerStep) {
    const QString text = CheckupSummaryText(SampleCheckup());
    // Trimmed first, so a line break at the end does not make an empty last line.
    const QStringList lines = text.trimmed().split('\n');
    EXPECT_EQ(lines.first(), "Vistrel monitor checkup: Minor faults");
    EXPECT_TRUE(text.contains("DEL VIEW 27, serial ABC123, 1920x1080"));
    // A step's note follows its result after a dash; answers and the pixel tally stand in
    // parentheses, as the next checks show.
    EXPECT_TRUE(text.contains("3. Dark room: Minor - A little bleed"));
    EXPECT_TRUE(text.contains("8. Text and signal: Pass (Chroma 4:4:4; Subpixel layout RGB)"));
    EXPECT_TRUE(text.contains("2. Pixels: Pass (3 pixel faults, class II (ISO 9241-307))"));
    EXPECT_TRUE(text.contains("12. Physical: Not applicable"));
}

TEST(CheckupCompare, StepByStepSideBySide) {
    const CCheckup a = SampleCheckup();
    CCheckup b = SampleCheckup();
    // Three independent changes to the second checkup: an answer, a step's result and a mark. Each
    // one is looked for in a row of its own below.
    b.Step(7).answers["gamma"] = "2.4";
    b.Step(4).result = StepResult::Fail;
    b.marks.push_back({QPoint(5, 5), DefectKind::Dark, 23});
    const QString html = CompareHtml(a, "a.json", b, "b<.json");
    EXPECT_FALSE(html.contains("<script", Qt::CaseInsensitive));
    // The file names are the column headings, and the "<" in the second must arrive escaped.
    EXPECT_TRUE(html.contains("<td>a.json</td><td>b&lt;.json</td>"));
    EXPECT_TRUE(html.contains("<th>Verdict</th><td>Minor faults</td><td>Fail</td>"));
    EXPECT_TRUE(html.contains("<tr class=\"differs\"><th>4. Uniformity</th><td>Pass</td><td>Fail</td>"));
    // Neither checkup changes step 5, so its row has to come without the "differs" class that
    // marks step 4 above.
    EXPECT_TRUE(html.contains("<tr><th>5. Range</th><td>Pass</td><td>Pass</td>"));
    // The text starts at the cell, so this checks both answers but not whether the row is marked
    // as different.
    EXPECT_TRUE(html.contains("<th>7. Gamma that matches</th><td>2.2</td><td>2.4</td>"));
    EXPECT_TRUE(html.contains("<tr class=\"differs\"><th>dark</th><td>1</td><td>2</td>"));
    for (const CCheckupStep& step : kCheckupSteps)
        EXPECT_TRUE(html.contains(QString("%1. %2</th>").arg(step.number).arg(step.title))) << step.title;
}

TEST(CheckupFiles, SavedAsThreeFilesAndReadBack) {
    // Must stand before DefaultReportFolder is called, and lives to the end of the test: the
    // reports are saved in this home's Documents folder.
    const CTestHome home;
    ASSERT_TRUE(QDir().mkpath(home.Documents()));
    EXPECT_EQ(DefaultReportFolder(), home.Documents());
    const CCheckup checkup = SampleCheckup();
    // Maker, model, serial number and date make the name. The space in "VIEW 27" becomes an
    // underscore, and the date loses its dashes and colons but keeps its offset: +09:00 turns into
    // +0900.
    EXPECT_EQ(CheckupBaseName(checkup), "vistrel-checkup-DEL-VIEW_27-ABC123-20261218T011515+0900");
    QString error;
    const QString json = SaveCheckup(DefaultReportFolder(), checkup, &error);
    ASSERT_EQ(json, home.Documents() + "/vistrel-checkup-DEL-VIEW_27-ABC123-20261218T011515+0900.json")
        << error.toStdString();
    // Drops the five characters of ".json", since the page and the PDF share the rest of the name.
    const QString stem = json.chopped(5);
    EXPECT_TRUE(Contents(stem + ".html").startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(Contents(stem + ".pdf").startsWith("%PDF"));
    CCheckup read;
    ASSERT_TRUE(ReadCheckupFile(json, &read, &error)) << error.toStdString();
    EXPECT_EQ(CheckupJson(read), CheckupJson(checkup));
    // The same checkup saved again takes a name of its own.
    EXPECT_EQ(SaveCheckup(DefaultReportFolder(), checkup, &error), stem + "-2.json") << error.toStdString();

    // Names made safe: nothing leaves the folder.
    CCheckup odd = checkup;
    // Without an EDID the maker and model come from the platform's names, which are set here to
    // text full of path separators.
    odd.screen.edid.reset();
    odd.screen.platformMaker = "../..";
    odd.screen.platformModel = "a/b\\c";
    odd.form.serialNumber.clear();
    odd.date = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    // Each slash and backslash becomes an underscore while the dots stay: "../.." turns into
    // ".._..", which is only part of a file name. The cleared serial number gives "no-serial", and
    // a UTC date ends in Z.
    EXPECT_EQ(CheckupBaseName(odd), "vistrel-checkup-.._..-a_b_c-no-serial-20260102T030405Z");
}

// A folder the checkup cannot go into: the reason names it, no file is left, and the checkup in memory
// is untouched.
TEST(CheckupFiles, AFolderThatTakesNothingKeepsTheCheckup) {
    const CTestHome home;
    const CCheckup checkup = SampleCheckup();
    // The checkup's JSON stands for its whole state and is compared again after all the failed
    // saves.
    const QByteArray before = CheckupJson(checkup);
    QString error;
    const QString documents = home.Documents();
    // Documents is a file.
    {
        QFile file(documents);
        // Opening for writing creates an empty file under the folder's name, so no report can be
        // placed beneath that path.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(SaveCheckup(DefaultReportFolder(), checkup, &error).isEmpty());
    EXPECT_TRUE(error.contains(documents)) << error.toStdString();
    // The file has to go before mkpath can make a real folder of the same name.
    ASSERT_TRUE(QFile::remove(documents));
    // Read-only (root may write anywhere: the case says nothing then).
    ASSERT_TRUE(QDir().mkpath(documents));
    QFile::setPermissions(documents, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFileInfo(documents).isWritable()) {
        EXPECT_TRUE(SaveCheckup(documents, checkup, &error).isEmpty());
        EXPECT_TRUE(error.contains(documents)) << error.toStdString();
    }
    // Write permission must return before the next case, which needs a folder that takes files
    // until the size limit stops it.
    QFile::setPermissions(documents,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Full: the PDF, the largest, does not fit, and neither the JSON nor the page stays.
    const qint64 json = CheckupJson(checkup).size();
    const qint64 html = CheckupHtml(checkup).toUtf8().size();
    const qint64 pdf = CheckupPdf(checkup, LocalePageSize(), &error).size();
    // The limit lies one byte above the larger of JSON and page, so both fit and only the PDF
    // fails. With 40,000 and 50,000 bytes it would be 50,001, and the PDF must be larger than that
    // for the case to mean anything.
    ASSERT_GT(pdf, std::max(json, html) + 1);
    {
        // The braces end the limit's life right after the save, so it does not reach the checks
        // that follow.
        const CFileSizeLimit limit(std::max(json, html) + 1);
        EXPECT_TRUE(SaveCheckup(documents, checkup, &error).isEmpty());
    }
    EXPECT_TRUE(error.contains(".pdf could not be written")) << error.toStdString();
    EXPECT_TRUE(error.contains("none of the files was kept")) << error.toStdString();
    // Hidden files are listed too, so a leftover temporary file would also be noticed.
    EXPECT_EQ(QDir(documents).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(CheckupJson(checkup), before);
}

TEST(CheckupFiles, WhatIsNoCheckupFileIsRefusedByName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CCheckup checkup;
    QString error;
    EXPECT_FALSE(ReadCheckupFile(dir.filePath("missing.json"), &checkup, &error));
    EXPECT_TRUE(error.contains(dir.filePath("missing.json"))) << error.toStdString();
    // A folder exists and has a valid path, so it needs a reason of its own, distinct from the
    // missing file above.
    EXPECT_FALSE(ReadCheckupFile(dir.path(), &checkup, &error));
    EXPECT_TRUE(error.contains("a folder")) << error.toStdString();
    const QString foreign = dir.filePath("foreign.json");
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "vistrel-panel-report"})");
    // Closed first, so that the reader finds the text on disk and not an empty file.
    file.close();
    EXPECT_FALSE(ReadCheckupFile(foreign, &checkup, &error));
    // The file reader puts the path in front and then passes on the JSON reader's reason. The
    // content is valid JSON with a known format name, but of the wrong kind.
    EXPECT_TRUE(error.startsWith(foreign + ": The file is not a Vistrel checkup")) << error.toStdString();
}
