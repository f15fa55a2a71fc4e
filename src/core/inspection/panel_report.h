#pragma once

#include "inspection/defect_tally.h"

#include <QByteArray>
#include <QDateTime>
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
// The report as JSON, the tally and class included.
QByteArray ReportJson(const CPanelReport& report);
// Reads a report; false with one line in `error`, naming the field at fault, when the text is not a report
// this program can read (not JSON, another format or version, missing or mistyped fields, marks off the
// screen or of an unknown kind, too large). A date without an offset, as older reports wrote it, is read
// as local time.
bool ReadReportJson(const QByteArray& json, CPanelReport* report, QString* error);
// A self-contained HTML page: the screen's facts, a map of the panel with the marks, the table of marks
// and the verdict. Needs no other file and runs no script.
QString ReportHtml(const CPanelReport& report);
// "vistrel-report-<screen>-<yyyyMMdd-HHmmss>" with every character of the screen's name that could
// change the path or trouble a file system replaced by '_'; the name never leaves its folder.
QString ReportBaseName(const QString& screenName, const QDateTime& date);

} // namespace vistrel
