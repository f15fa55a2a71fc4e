#include "inspection/report_files.h"

#include "settings/file_writer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace vistrel {

QString DefaultReportFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString WriteReportFiles(const QString& folder, const CPanelReport& report, QString* error) {
    return WriteReportFilesAt(
        QDir(folder).filePath(ReportBaseName(report.screen.name, report.date) + ".json"), report, error);
}

QString WriteReportFilesAt(QString jsonPath, const CPanelReport& report, QString* error) {
    if (!jsonPath.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
        jsonPath += QLatin1String(".json");
    const QString htmlPath = jsonPath.left(jsonPath.size() - 5) + QLatin1String(".html");
    const QString folder = QFileInfo(jsonPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(folder));
        return {};
    }
    QString reason;
    if (!CFileWriter::Replace(jsonPath, ReportJson(report), &reason) ||
        !CFileWriter::Replace(htmlPath, ReportHtml(report).toUtf8(), &reason)) {
        *error = QStringLiteral("The report could not be saved: %1").arg(reason);
        return {};
    }
    return jsonPath;
}

bool ReadReportFile(const QString& path, CPanelReport* report, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 could not be opened: %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    // One byte past the limit is enough to refuse a file that is too large without reading it all.
    const QByteArray json = file.read(kMaxReportBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("%1 could not be read: %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return ReadReportJson(json, report, error);
}

} // namespace vistrel
