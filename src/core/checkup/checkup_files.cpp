/*
 * Moves checkups between memory and disk: it names and writes a checkup's set of files, reads its
 * JSON back, and turns two saved files into a comparison page. Rendering and parsing are left to
 * the functions called here, while this code settles their order and what the error text says.
 * Each function that can fail writes through its error pointer without testing it, so callers must
 * pass a valid one.
 */
#include "checkup/checkup_files.h"

#include "checkup/checkup_json.h"
#include "checkup/checkup_report.h"
#include "defects/report_files.h"

#include <QDir>
#include <QFileInfo>

namespace vistrel {

namespace {

// The date in ISO 8601's basic form, which has no colons for the file systems that refuse them.
QString FileDate(const QDateTime& date) {
    const QDateTime local = date.toOffsetFromUtc(date.offsetFromUtc());
    // Whole minutes from UTC. The sign is written apart from the digits, hence std::abs: an offset
    // of -12600 s gives -210 minutes and then "-0330", and 32400 s gives "+0900".
    const int offset = local.offsetFromUtc() / 60;
    const QString zone = offset == 0 ? QStringLiteral("Z")
                                     : QStringLiteral("%1%2%3")
                                           .arg(offset < 0 ? '-' : '+')
                                           .arg(std::abs(offset) / 60, 2, 10, QChar('0'))
                                           .arg(std::abs(offset) % 60, 2, 10, QChar('0'));
    return local.toString(QStringLiteral("yyyyMMdd'T'HHmmss")) + zone;
}

} // namespace

QString CheckupBaseName(const CCheckup& checkup) {
    // The serial number in the form wins over the one the screen reports, which is used only when
    // the form's is empty.
    const QString serial =
        checkup.form.serialNumber.isEmpty() ? checkup.screen.SerialNumber() : checkup.form.serialNumber;
    return QStringLiteral("vistrel-checkup-%1-%2-%3-%4")
        .arg(FileNamePart(checkup.screen.Maker(), QStringLiteral("maker"), 32),
             FileNamePart(checkup.screen.Model(), QStringLiteral("model"), 48),
             FileNamePart(serial, QStringLiteral("no-serial"), 48), FileDate(checkup.date));
}

QString SaveCheckup(const QString& folder, const CCheckup& checkup, QString* error) {
    QString reason;
    // The PDF is made before anything is written, because it can fail; an empty result ends the
    // save with no file created.
    const QByteArray pdf = CheckupPdf(checkup, LocalePageSize(), &reason);
    if (pdf.isEmpty()) {
        *error = QStringLiteral("The checkup could not be saved: %1.").arg(reason);
        return {};
    }
    return WriteNewReportFiles(folder, CheckupBaseName(checkup),
                               {{QStringLiteral(".json"), CheckupJson(checkup)},
                                {QStringLiteral(".html"), CheckupHtml(checkup).toUtf8()},
                                {QStringLiteral(".pdf"), pdf}},
                               error);
}

bool ReadCheckupFile(const QString& path, CCheckup* checkup, QString* error) {
    QByteArray json;
    if (!ReadReportBytes(path, kMaxCheckupBytes, &json, error))
        return false;
    // ReadCheckupJson sees only bytes and cannot say which file was at fault, so the path is put
    // in front of its message here.
    if (!ReadCheckupJson(json, checkup, error)) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), *error);
        return false;
    }
    return true;
}

bool CompareCheckupFiles(const QString& first, const QString& second, QString* page, QString* error) {
    CCheckup a;
    CCheckup b;
    // The second file is not read if the first fails, so the error speaks of one file, and the
    // page is assigned only once both are read.
    if (!ReadCheckupFile(first, &a, error) || !ReadCheckupFile(second, &b, error))
        return false;
    *page = CompareHtml(a, QFileInfo(first).fileName(), b, QFileInfo(second).fileName());
    return true;
}

} // namespace vistrel
