#pragma once

#include <QFile>
#include <QString>

#include <functional>

namespace vistrel {

// The patch generator's log: a line for every message received and what became of it, and for every
// connection made or lost, each stamped with the UTC time and written at once. Problems (refusals, lost
// connections) are also handed to an echo, the program's standard error.
class CPatchLog {
public:
    // Appends to the file at `path`; false, with one line in `error`, when it cannot be opened.
    bool Open(const QString& path, QString* error);
    void SetEcho(std::function<void(const QString&)> echo) { m_echo = std::move(echo); }
    void Write(const QString& line);
    void Problem(const QString& line);

private:
    QFile m_file;
    std::function<void(const QString&)> m_echo;
    bool m_failed = false;
};

} // namespace vistrel
