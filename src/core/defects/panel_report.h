#pragma once

#include "defects/defect_tally.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QSize>
#include <QString>

#include <vector>

namespace vistrel {

// The screen a report was made on, as the platform (and the monitor) describe it.
struct CReportScreen {
    QString name;
    QString maker;
    QString model;
    QString serialNumber;
    QSize deviceSize;
    double scaleFactor = 1;
    double refreshRate = 0;
};

// One pixel hunt's findings. The tally is always worked out afresh from the marks, never kept with them.
struct CPanelReport {
    QString programVersion;
    QDateTime date;
    CReportScreen screen;
    std::vector<CDefectMark> marks;
};

// The report file format; docs/REPORT.md describes it.
constexpr const char* kReportFormat = "vistrel-panel-report";
constexpr int kReportVersion = 1;
// Bounds a report must keep: a real panel never has this many marks, and nothing larger is read.
constexpr int kMaxReportMarks = 10000;
constexpr qint64 kMaxReportBytes = 16 * 1024 * 1024;

// A report's date as ISO 8601 with the offset from UTC it was made at ("2026-12-18T01:15:15+09:00").
QString ReportDateText(const QDateTime& date);
// The report as a JSON object, the tally and class included: what the file holds, for a larger document
// to embed.
QJsonObject ReportObject(const CPanelReport& report);
// The report's file: ReportObject written out.
QByteArray ReportJson(const CPanelReport& report);
// Reads a report; false with one line in `error`, naming the field at fault, when the text is not a report
// this program can read (not JSON, another format or version, missing or mistyped fields, marks off the
// screen or of an unknown kind, too large). A date without an offset, as older reports wrote it, is read
// as local time.
bool ReadReportJson(const QByteArray& json, CPanelReport* report, QString* error);
// Reads a report from the object ReportObject made (or a file held), with ReadReportJson's checks.
bool ReadReportObject(const QJsonObject& root, CPanelReport* report, QString* error);
// What of the report a page shows, and at which heading level its sections start.
struct CReportHtmlParts {
    int headingLevel = 2;
    bool screen = true; // the table of the screen's facts, the date and the program
};
// The report's part of a page: the verdict with its class limits, the screen's facts, a map of the panel
// with the marks, the table of marks and the tally; runs no script. Its look is ReportStyle's, which the
// page that holds it includes.
QString ReportHtmlFragment(const CPanelReport& report, const CReportHtmlParts& parts = {});
// The style sheet the fragment's classes ("verdict", "map", "limits") are drawn with, printing on white.
QString ReportStyle();
// The rows of the marks' table (number, x, y, kind, pattern) and of the tally (kind, count, per
// million pixels), for a page of the report's or one that shows the same.
QString DefectMarkRows(const std::vector<CDefectMark>& marks);
QString DefectTallyRows(const CDefectTally& tally);
// A self-contained HTML page around the fragment. Needs no other file and runs no script.
QString ReportHtml(const CPanelReport& report);
// `text` for a file name: every character that could change the path or trouble a file system replaced
// by '_', cut to `length`; `fallback` where nothing is left.
QString FileNamePart(const QString& text, const QString& fallback, int length);
// "vistrel-report-<screen>-<yyyyMMdd-HHmmss>" with every character of the screen's name that could
// change the path or trouble a file system replaced by '_'; the name never leaves its folder.
QString ReportBaseName(const QString& screenName, const QDateTime& date);

} // namespace vistrel
