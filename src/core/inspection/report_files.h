#pragma once

#include "inspection/panel_report.h"

#include <QString>

namespace vistrel {

// Where reports go unless the user says otherwise: the documents folder, or the home folder where the
// platform has none.
QString DefaultReportFolder();
// Writes `report` as `<folder>/<base name>.json` and `.html` beside it, each replaced whole or not at
// all. Returns the JSON file's path, or an empty string with the reason in `error`.
QString WriteReportFiles(const QString& folder, const CPanelReport& report, QString* error);
// Writes the report at a path the user chose: the JSON at `jsonPath` (".json" added when missing) and the
// HTML beside it. Returns the JSON file's path, or an empty string with the reason in `error`.
QString WriteReportFilesAt(QString jsonPath, const CPanelReport& report, QString* error);
// Reads a report file; false with the reason in `error`.
bool ReadReportFile(const QString& path, CPanelReport* report, QString* error);

} // namespace vistrel
