#pragma once

#include "defects/panel_report.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace vistrel {

// Where reports go unless the user says otherwise: the documents folder, or the home folder where there
// is none (nothing by that name at all). A documents folder that is a file or a broken link is still
// returned, so that saving there says what is wrong rather than putting the report somewhere unexpected.
// No folder is ever made.
QString DefaultReportFolder();
// One file of a report: its extension (".json", with the dot) and its bytes.
struct CReportFile {
    QString extension;
    QByteArray data;
};
// Writes `files` as `<folder>/<baseName><extension>`, all or none. Never replaces a file: each name is
// claimed where nothing stands, and where one is taken (the same second, another program's report) "-2",
// "-3"... is added to them all. Returns the first file's path, or an empty string with the reason, naming
// the file or folder, in `error`.
QString WriteNewReportFiles(const QString& folder, const QString& baseName,
                            const std::vector<CReportFile>& files, QString* error);
// Writes `report` as `<folder>/<base name>.json` and `.html` beside it, both or neither. Never replaces a
// file: where the name is taken (the same second, another program's report) "-2", "-3"... is added. Returns
// the JSON file's path, or an empty string with the reason, naming the file or folder, in `error`.
QString WriteReportFiles(const QString& folder, const CPanelReport& report, QString* error);
// The JSON path a path the user chose stands for (".json" added when missing), and the HTML beside it.
QString ReportJsonPath(const QString& chosenPath);
QString ReportHtmlPath(const QString& jsonPath);
// Writes the report at a path the user chose (replacing the JSON there, which the user agreed to) and the
// HTML beside it, both or neither. An HTML file already there is replaced only with `replaceHtml`; what
// is not a regular file (a FIFO, a folder, a broken link) is never written to. Returns the JSON file's
// path, or an empty string with the reason in `error`.
QString WriteReportFilesAt(const QString& chosenPath, const CPanelReport& report, QString* error,
                           bool replaceHtml = false);
// Reads a report file; false with the reason in `error`. Anything but a regular file (a FIFO, a device, a
// folder, or a link to one) is refused before it is opened, so reading never waits on a writer.
bool ReadReportFile(const QString& path, CPanelReport* report, QString* error);

// Reads at most `maxBytes` + 1 bytes of a regular file (one more than a reader takes tells it the file is
// too large); false with the reason, naming the file, in `error`. Anything but a regular file is refused
// before it is opened.
bool ReadReportBytes(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* error);

} // namespace vistrel
