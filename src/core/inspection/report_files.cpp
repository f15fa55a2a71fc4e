#include "inspection/report_files.h"

#include "settings/file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace vistrel {

namespace {

// Names tried for one report before giving up: far more than reports saved in one second.
constexpr int kNameTries = 1000;
// A JSON file replaced by Save As is kept in memory up to this size, to be put back when its HTML fails.
constexpr qint64 kMaxKeptJson = 64 * 1024 * 1024;

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// What a path that exists but is no regular file is, in words.
QString KindOfEntry(const QFileInfo& info) {
    if (info.isDir())
        return QStringLiteral("a folder");
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &status) == 0) {
        if (S_ISFIFO(status.st_mode))
            return QStringLiteral("a FIFO (named pipe)");
        if (S_ISSOCK(status.st_mode))
            return QStringLiteral("a socket");
        if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
            return QStringLiteral("a device");
    }
#endif
    return QStringLiteral("not a regular file");
}

// Why a report may not be read from or written to `path`; empty for a regular file or nothing at all.
QString NotARegularFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("%1 is a link to %2, which does not exist")
            .arg(Native(path), Native(info.symLinkTarget()));
    if (info.exists() && !info.isFile()) {
        const QString kind = KindOfEntry(info);
        return kind.startsWith(QLatin1String("not"))
                   ? QStringLiteral("%1 is %2").arg(Native(path), kind)
                   : QStringLiteral("%1 is %2, not a regular file").arg(Native(path), kind);
    }
    return {};
}

// Why reports cannot go into `folder`; empty when it is a folder.
QString NotAFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("the folder %1 is a link to %2, which does not exist")
            .arg(Native(folder), Native(info.symLinkTarget()));
    if (!info.exists())
        return QStringLiteral("the folder %1 does not exist").arg(Native(folder));
    if (!info.isDir())
        return QStringLiteral("%1 is a file, not a folder").arg(Native(folder));
    return {};
}

// Whether anything, a broken link included, stands at `path`.
bool Taken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Writes `data` whole into the save file's temporary file; false with the file and the reason when it
// could not.
bool Fill(QSaveFile& file, const QByteArray& data, QString* error) {
    QString reason;
    if (CFileWriter::Fill(file, data, &reason))
        return true;
    *error = QStringLiteral("%1 could not be written: %2").arg(Native(file.fileName()), reason);
    return false;
}

// Writes both files or neither: each goes whole into a temporary file beside it, and only once both are
// written do they take their places. Should the HTML then fail to take its place, the JSON is taken back:
// `oldJson` is put back, or with none the new JSON removed.
bool WriteBoth(const QString& jsonPath, const QByteArray& json, const QString& htmlPath,
               const QByteArray& html, const std::optional<QByteArray>& oldJson, QString* error) {
    QSaveFile jsonFile(jsonPath);
    QSaveFile htmlFile(htmlPath);
    // A save file not committed removes its temporary file as it goes.
    if (!Fill(jsonFile, json, error) || !Fill(htmlFile, html, error))
        return false;
    if (!jsonFile.commit()) {
        *error = QStringLiteral("%1 could not be written: %2").arg(Native(jsonPath), jsonFile.errorString());
        return false;
    }
    if (!htmlFile.commit()) {
        *error = QStringLiteral("%1 could not be written: %2").arg(Native(htmlPath), htmlFile.errorString());
        QString ignored;
        if (oldJson ? !CFileWriter::Replace(jsonPath, *oldJson, &ignored) : !QFile::remove(jsonPath))
            *error += QStringLiteral("; %1 could not be taken back").arg(Native(jsonPath));
        return false;
    }
    return true;
}

// Claims `path` for a new file: false when anything stands there (`taken`) or it cannot be made.
bool Claim(const QString& path, bool* taken, QString* error) {
    QFile file(path);
    // Made only where nothing is, in one step, so that a report saved at the same moment by another
    // window or program is never replaced.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    *taken = Taken(path);
    if (!*taken)
        *error = QStringLiteral("%1 could not be made: %2").arg(Native(path), file.errorString());
    return false;
}

} // namespace

QString DefaultReportFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() || !Taken(documents) ? QDir::homePath() : documents;
}

QString ReportJsonPath(const QString& chosenPath) {
    return chosenPath.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)
               ? chosenPath
               : chosenPath + QLatin1String(".json");
}

QString ReportHtmlPath(const QString& jsonPath) {
    return jsonPath.left(jsonPath.size() - 5) + QLatin1String(".html");
}

QString WriteReportFiles(const QString& folder, const CPanelReport& report, QString* error) {
    const auto fail = [&](const QString& reason) {
        *error = QStringLiteral("The report could not be saved: %1.").arg(reason);
        return QString();
    };
    if (const QString reason = NotAFolder(folder); !reason.isEmpty())
        return fail(reason);
    const QString base = QDir(folder).filePath(ReportBaseName(report.screen.name, report.date));
    const QByteArray json = ReportJson(report);
    const QByteArray html = ReportHtml(report).toUtf8();
    for (int n = 1; n <= kNameTries; ++n) {
        const QString stem = n == 1 ? base : QStringLiteral("%1-%2").arg(base).arg(n);
        const QString jsonPath = stem + QLatin1String(".json");
        const QString htmlPath = stem + QLatin1String(".html");
        QString reason;
        bool taken = false;
        if (!Claim(jsonPath, &taken, &reason)) {
            if (taken)
                continue;
            return fail(reason);
        }
        if (!Claim(htmlPath, &taken, &reason)) {
            QFile::remove(jsonPath);
            if (taken)
                continue;
            return fail(reason);
        }
        if (!WriteBoth(jsonPath, json, htmlPath, html, std::nullopt, &reason)) {
            QFile::remove(jsonPath);
            QFile::remove(htmlPath);
            return fail(reason + QStringLiteral("; neither file was kept"));
        }
        return jsonPath;
    }
    return fail(QStringLiteral("%1 reports named %2 are there already").arg(kNameTries).arg(Native(base)));
}

QString WriteReportFilesAt(const QString& chosenPath, const CPanelReport& report, QString* error,
                           bool replaceHtml) {
    const auto fail = [&](const QString& reason) {
        *error = QStringLiteral("The report could not be saved: %1.").arg(reason);
        return QString();
    };
    const QString jsonPath = ReportJsonPath(chosenPath);
    const QString htmlPath = ReportHtmlPath(jsonPath);
    if (const QString reason = NotAFolder(QFileInfo(jsonPath).absolutePath()); !reason.isEmpty())
        return fail(reason);
    for (const QString& path : {jsonPath, htmlPath}) {
        if (const QString reason = NotARegularFile(path); !reason.isEmpty())
            return fail(reason);
    }
    if (!replaceHtml && Taken(htmlPath))
        return fail(QStringLiteral("%1 is there already and was not to be replaced").arg(Native(htmlPath)));
    std::optional<QByteArray> oldJson;
    if (QFileInfo(jsonPath).isFile()) {
        QFile old(jsonPath);
        if (old.size() > kMaxKeptJson || !old.open(QIODevice::ReadOnly))
            return fail(
                QStringLiteral("%1 could not be read to keep it should the HTML fail").arg(Native(jsonPath)));
        oldJson = old.readAll();
    }
    QString reason;
    if (!WriteBoth(jsonPath, ReportJson(report), htmlPath, ReportHtml(report).toUtf8(), oldJson, &reason))
        return fail(reason + QStringLiteral("; neither file was changed"));
    return jsonPath;
}

bool ReadReportFile(const QString& path, CPanelReport* report, QString* error) {
    // A FIFO would hold the window until some other program wrote to it.
    if (const QString reason = NotARegularFile(path); !reason.isEmpty()) {
        *error = QStringLiteral("%1 was not opened: %2.").arg(Native(path), reason);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 could not be opened: %2").arg(Native(path), file.errorString());
        return false;
    }
    // One byte past the limit is enough to refuse a file that is too large without reading it all.
    const QByteArray json = file.read(kMaxReportBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("%1 could not be read: %2").arg(Native(path), file.errorString());
        return false;
    }
    if (!ReadReportJson(json, report, error)) {
        *error = QStringLiteral("%1: %2").arg(Native(path), *error);
        return false;
    }
    return true;
}

} // namespace vistrel
