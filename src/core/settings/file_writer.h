#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;
class QSaveFile;

namespace vistrel {

// Replaces a file's whole content in one step. The bytes go to a temporary file beside it, and only
// when every byte and the flush to disk succeeded does that file take the old one's place; on any
// failure the old file stays as it was and no temporary file is left. A symbolic link is followed:
// the file it leads to is replaced and the link stays.
class CFileWriter {
public:
    // Writes `size` bytes to `device` and returns how many it took (-1 on error). Tests replace it to
    // make a write fail part-way.
    using WriteFunction = std::function<qint64(QIODevice& device, const char* data, qint64 size)>;

    // False with the reason in `error` when the file could not be replaced.
    static bool Replace(const QString& path, const QByteArray& data, QString* error,
                        const WriteFunction& write = {});
    // The first half of Replace, for a caller that commits several files together: opens `file` and
    // writes `data` whole into its temporary file. False with the reason in `error` (the temporary file
    // goes with `file`).
    static bool Fill(QSaveFile& file, const QByteArray& data, QString* error,
                     const WriteFunction& write = {});
};

} // namespace vistrel
