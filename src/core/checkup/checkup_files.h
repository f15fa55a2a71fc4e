#pragma once

#include "checkup/checkup.h"

#include <QString>

namespace vistrel {

// "vistrel-checkup-<maker>-<model>-<serial>-<date>", each part made safe for a file name as the panel
// report's are, the date in ISO 8601's basic form with its offset ("20261218T011515+0900").
QString CheckupBaseName(const CCheckup& checkup);
// Saves the checkup as <base name>.json, .html and .pdf in `folder` (the documents folder, normally:
// DefaultReportFolder), all three or none, never replacing a file. Returns the JSON file's path, or an
// empty string with the reason, naming the file or folder, in `error`; the checkup in memory is untouched.
QString SaveCheckup(const QString& folder, const CCheckup& checkup, QString* error);
// Reads a checkup's JSON file; false with the reason, naming the file, in `error`.
bool ReadCheckupFile(const QString& path, CCheckup* checkup, QString* error);
// Reads the checkups in `first` and `second` and composes the page comparing them, each named by its
// file's name; false with the reason, naming the file, in `error`.
bool CompareCheckupFiles(const QString& first, const QString& second, QString* page, QString* error);

} // namespace vistrel
