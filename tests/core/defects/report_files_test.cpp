// Report files on disk: never replacing another report, both files or neither, never touching what is
// not a regular file, and reading back every report the program saves.
#include "defects/report_files.h"
#include "report_folders.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace vistrel;

namespace {

CPanelReport OneMark(const QString& screen = "screen") {
    CPanelReport report;
    report.programVersion = "9.8.7";
    report.date = QDateTime(QDate(2026, 12, 17), QTime(16, 15, 15), Qt::UTC);
    report.screen = {screen, "", "", "", QSize(320, 200), 1, 60};
    report.marks = {{QPoint(10, 20), DefectKind::Dark, 0}};
    return report;
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Two reports of screens of one name in the same second (two hunts, or two X screens both named
// "screen") each get their own files; a name taken by anything, a broken link included, is passed over.
TEST(ReportFiles, ReportsOfTheSameSecondNeverReplaceEachOther) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CPanelReport first = OneMark();
    CPanelReport second = OneMark();
    second.marks[0].kind = DefectKind::Bright;
    const QString base = dir.filePath(ReportBaseName("screen", first.date));
    ASSERT_TRUE(QFile::link(dir.filePath("gone"), base + "-2.html"));
    QString error;
    const QString a = WriteReportFiles(dir.path(), first, &error);
    ASSERT_EQ(a, base + ".json") << error.toStdString();
    const QByteArray firstJson = Contents(a);
    const QString b = WriteReportFiles(dir.path(), second, &error);
    ASSERT_EQ(b, base + "-3.json") << error.toStdString();
    EXPECT_EQ(Contents(a), firstJson);
    EXPECT_TRUE(QFileInfo(base + "-3.html").isFile());
    EXPECT_FALSE(QFileInfo::exists(base + "-2.json"));
    CPanelReport read;
    ASSERT_TRUE(ReadReportFile(b, &read, &error)) << error.toStdString();
    EXPECT_EQ(read.marks[0].kind, DefectKind::Bright);
}

// A report whose page cannot be written leaves no JSON behind, new or replaced.
TEST(ReportFiles, APageThatCannotBeWrittenLeavesNoJsonAlone) {
    const CTestHome home;
    const QByteArray json = ReportJson(OneMark());
    const QByteArray html = ReportHtml(OneMark()).toUtf8();
    ASSERT_LT(json.size(), 2000);
    ASSERT_GT(html.size(), 2000);
    QString error;
    {
        const CFileSizeLimit limit(2000);
        EXPECT_TRUE(WriteReportFiles(home.Path(), OneMark(), &error).isEmpty());
    }
    EXPECT_TRUE(error.contains(".html")) << error.toStdString();
    EXPECT_EQ(QDir(home.Path()).entryList({"vistrel-report-*"}, QDir::Files), QStringList());

    // Save As over an older report keeps that report whole.
    const QString chosen = home.Path() + "/older.json";
    WriteFile(chosen, "older");
    {
        const CFileSizeLimit limit(2000);
        EXPECT_TRUE(WriteReportFilesAt(chosen, OneMark(), &error).isEmpty());
    }
    EXPECT_EQ(Contents(chosen), "older");
    EXPECT_FALSE(QFileInfo::exists(home.Path() + "/older.html"));
}

// Save As never replaces the page beside the chosen JSON unless told to, and never writes into what is
// not a regular file, which could hang the program or replace a folder.
TEST(ReportFiles, SaveAsTouchesOnlyRegularFilesItMayReplace) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    WriteFile(dir.filePath("mine.html"), "mine");
    EXPECT_TRUE(WriteReportFilesAt(dir.filePath("mine"), OneMark(), &error).isEmpty());
    EXPECT_TRUE(error.contains(dir.filePath("mine.html"))) << error.toStdString();
    EXPECT_EQ(Contents(dir.filePath("mine.html")), "mine");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("mine.json")));
    EXPECT_EQ(WriteReportFilesAt(dir.filePath("mine"), OneMark(), &error, true), dir.filePath("mine.json"));
    EXPECT_TRUE(Contents(dir.filePath("mine.html")).startsWith("<!DOCTYPE html>"));

    ASSERT_TRUE(MakeFifo(dir.filePath("pipe.html")));
    ASSERT_TRUE(MakeFifo(dir.filePath("fifo.json")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.html"));
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("broken.html")));
    for (const char* name : {"pipe.json", "fifo.json", "folder.json", "broken.json"}) {
        const QString html = dir.filePath(name).replace(".json", ".html");
        EXPECT_TRUE(WriteReportFilesAt(dir.filePath(name), OneMark(), &error, true).isEmpty()) << name;
        EXPECT_TRUE(error.contains(dir.path())) << error.toStdString();
        EXPECT_FALSE(QFileInfo(dir.filePath(name)).isFile()) << name;
        EXPECT_FALSE(QFileInfo(html).isFile()) << name;
    }
}

// Reading a FIFO, or a link to one, is refused before it is opened, so it never waits for a writer.
TEST(ReportFiles, AFifoIsRefusedWithoutWaiting) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("pipe.json");
    const QString link = dir.filePath("link.json");
    ASSERT_TRUE(MakeFifo(fifo));
    ASSERT_TRUE(QFile::link(fifo, link));
    for (const QString& path : {fifo, link}) {
        auto reading = std::async(std::launch::async, [path] {
            CPanelReport report;
            QString error;
            const bool read = ReadReportFile(path, &report, &error);
            return std::make_pair(read, error);
        });
        if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Set the reader free so that the test can end.
            const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            ADD_FAILURE() << "reading " << path.toStdString() << " waited for a writer";
        }
        const auto [read, error] = reading.get();
        EXPECT_FALSE(read);
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains("FIFO")) << error.toStdString();
    }
}

// With no documents folder reports go to the home folder, and none is made; one that is there but is
// no folder is still named, so that saving says what is wrong with it.
TEST(ReportFiles, TheDefaultFolderIsDocumentsWhereThereIsOneElseHome) {
    const CTestHome home;
    EXPECT_EQ(DefaultReportFolder(), home.Path());
    EXPECT_FALSE(QFileInfo::exists(home.Documents()));
    ASSERT_TRUE(QDir().mkpath(home.Documents()));
    EXPECT_EQ(DefaultReportFolder(), home.Documents());
    ASSERT_TRUE(QDir().rmdir(home.Documents()));
    WriteFile(home.Documents(), "");
    EXPECT_EQ(DefaultReportFolder(), home.Documents());
    QString error;
    EXPECT_TRUE(WriteReportFiles(DefaultReportFolder(), OneMark(), &error).isEmpty());
    EXPECT_TRUE(error.contains(home.Documents() + " is a file")) << error.toStdString();
}

// The largest report a hunt can hold is saved and opens again.
TEST(ReportFiles, TheLargestReportAHuntHoldsReadsBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CPanelReport report = OneMark();
    report.screen.deviceSize = QSize(200, 100);
    report.marks.clear();
    for (int i = 0; i < kMaxReportMarks; ++i)
        report.marks.push_back({QPoint(i % 200, i / 200), DefectKind(i % kDefectKinds), 1});
    QString error;
    const QString saved = WriteReportFiles(dir.path(), report, &error);
    ASSERT_FALSE(saved.isEmpty()) << error.toStdString();
    CPanelReport read;
    ASSERT_TRUE(ReadReportFile(saved, &read, &error)) << error.toStdString();
    EXPECT_EQ(read.marks.size(), size_t(kMaxReportMarks));
}
