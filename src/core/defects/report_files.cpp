#include "defects/report_files.h"

#include "settings/file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <memory>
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

// Writes every file or none: each goes whole into a temporary file beside it, and only once all are
// written do they take their places, in order. Should one then fail to take its place, those before it
// are taken back: the first is given `oldFirst` back, or with none removed, like the others.
bool WriteAll(const std::vector<QString>& paths, const std::vector<QByteArray>& data,
              const std::optional<QByteArray>& oldFirst, QString* error) {
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (size_t i = 0; i < paths.size(); ++i) {
        files.push_back(std::make_unique<QSaveFile>(paths[i]));
        // A save file not committed removes its temporary file as it goes.
        if (!Fill(*files.back(), data[i], error))
            return false;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i]->commit())
            continue;
        *error = QStringLiteral("%1 could not be written: %2").arg(Native(paths[i]), files[i]->errorString());
        for (size_t j = 0; j < i; ++j) {
            QString ignored;
            if (j == 0 && oldFirst ? !CFileWriter::Replace(paths[j], *oldFirst, &ignored)
                                   : !QFile::remove(paths[j]))
                *error += QStringLiteral("; %1 could not be taken back").arg(Native(paths[j]));
        }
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

QString WriteNewReportFiles(const QString& folder, const QString& baseName,
                            const std::vector<CReportFile>& files, QString* error) {
    const auto fail = [&](const QString& reason) {
        *error = QStringLiteral("The report could not be saved: %1.").arg(reason);
        return QString();
    };
    if (const QString reason = NotAFolder(folder); !reason.isEmpty())
        return fail(reason);
    const QString base = QDir(folder).filePath(baseName);
    std::vector<QByteArray> data;
    for (const CReportFile& file : files)
        data.push_back(file.data);
    for (int n = 1; n <= kNameTries; ++n) {
        const QString stem = n == 1 ? base : QStringLiteral("%1-%2").arg(base).arg(n);
        std::vector<QString> paths;
        for (const CReportFile& file : files)
            paths.push_back(stem + file.extension);
        QString reason;
        bool taken = false;
        size_t claimed = 0;
        while (claimed < paths.size() && Claim(paths[claimed], &taken, &reason))
            ++claimed;
        if (claimed < paths.size()) {
            for (size_t i = 0; i < claimed; ++i)
                QFile::remove(paths[i]);
            if (taken)
                continue;
            return fail(reason);
        }
        if (!WriteAll(paths, data, std::nullopt, &reason)) {
            for (const QString& path : paths)
                QFile::remove(path);
            return fail(reason + (paths.size() == 2 ? QStringLiteral("; neither file was kept")
                                                    : QStringLiteral("; none of the files was kept")));
        }
        return paths.front();
    }
    return fail(QStringLiteral("%1 reports named %2 are there already").arg(kNameTries).arg(Native(base)));
}

QString WriteReportFiles(const QString& folder, const CPanelReport& report, QString* error) {
    return WriteNewReportFiles(folder, ReportBaseName(report.screen.name, report.date),
                               {{QStringLiteral(".json"), ReportJson(report)},
                                {QStringLiteral(".html"), ReportHtml(report).toUtf8()}},
                               error);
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
    if (!WriteAll({jsonPath, htmlPath}, {ReportJson(report), ReportHtml(report).toUtf8()}, oldJson, &reason))
        return fail(reason + QStringLiteral("; neither file was changed"));
    return jsonPath;
}

bool ReadReportBytes(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* error) {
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
    *bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("%1 could not be read: %2").arg(Native(path), file.errorString());
        return false;
    }
    return true;
}

bool ReadReportFile(const QString& path, CPanelReport* report, QString* error) {
    QByteArray json;
    if (!ReadReportBytes(path, kMaxReportBytes, &json, error))
        return false;
    if (!ReadReportJson(json, report, error)) {
        *error = QStringLiteral("%1: %2").arg(Native(path), *error);
        return false;
    }
    return true;
}

} // namespace vistrel
