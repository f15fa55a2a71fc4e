#include "settings/file_writer.h"

#include <QSaveFile>

namespace vistrel {

namespace {

constexpr qint64 kChunk = 1 << 20;

} // namespace

bool CFileWriter::Fill(QSaveFile& file, const QByteArray& data, QString* error, const WriteFunction& write) {
    // Unbuffered, so that a short write shows in the count each write returns: the save file takes a
    // short write as success when it is only found in a later flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
    for (qint64 done = 0; done < data.size();) {
        const qint64 size = qMin(kChunk, data.size() - done);
        const qint64 written =
            write ? write(file, data.constData() + done, size) : file.write(data.constData() + done, size);
        if (written != size) {
            *error = written < 0 ? file.errorString()
                                 : QString("only %1 of %2 bytes could be written; the disk may be full")
                                       .arg(done + qMax<qint64>(written, 0))
                                       .arg(data.size());
            file.cancelWriting();
            return false;
        }
        done += size;
    }
    if (!file.flush()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool CFileWriter::Replace(const QString& path, const QByteArray& data, QString* error,
                          const WriteFunction& write) {
    QSaveFile file(path);
    if (!Fill(file, data, error, write))
        return false;
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace vistrel
