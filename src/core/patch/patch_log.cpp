/*
 * Appends time-stamped lines to a file and passes problems to the echo as well; Write does nothing
 * until Open has succeeded, while Problem still echoes.
 */
#include "patch/patch_log.h"

#include <QDateTime>

namespace vistrel {

bool CPatchLog::Open(const QString& path, QString* error) {
    // The file name can only be changed while the file is closed, so a second Open() starts here.
    m_file.close();
    m_file.setFileName(path);
    m_failed = false;
    // Unbuffered, so that a failed write shows in Write() itself and not at some later flush.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered)) {
        *error = QString("cannot write the patch log %1: %2").arg(path, m_file.errorString());
        return false;
    }
    return true;
}

void CPatchLog::Write(const QString& line) {
    if (!m_file.isOpen())
        return;
    const QByteArray text =
        (QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + ' ' + line + '\n').toUtf8();
    // A full disk costs the log, never the patches; it is said once.
    if (m_file.write(text) != text.size() && !m_failed) {
        m_failed = true;
        if (m_echo)
            m_echo(QString("the patch log %1 could not be written: %2")
                       .arg(m_file.fileName(), m_file.errorString()));
    }
}

void CPatchLog::Problem(const QString& line) {
    Write(line);
    if (m_echo)
        m_echo(line);
}

} // namespace vistrel
