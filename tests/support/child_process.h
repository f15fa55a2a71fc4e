#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vistrel {

// Waits up to `ms` for `process` to end; one that does not is killed. Says whether it ended in time.
inline bool FinishProcess(QProcess& process, int ms) {
    if (process.state() == QProcess::NotRunning || process.waitForFinished(ms))
        return true;
    process.kill();
    process.waitForFinished(5000);
    return false;
}

// Ends `process` if it still runs: politely first, then for good after `graceMs`.
inline void StopProcess(QProcess& process, int graceMs = 5000) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    FinishProcess(process, graceMs);
}

// The exit code of a process that ended by itself; -1 for one that crashed, was killed or never ran.
inline int ExitStatus(const QProcess& process) {
    return process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit
               ? process.exitCode()
               : -1;
}

// What a child process run to its end said.
struct CProcessRun {
    bool finished = false; // within the bound, not killed
    int status = -1;       // ExitStatus
    QString out;
    QString err;
};

// Runs `program` to its end, for `ms` at the most (then it is killed), and collects what it wrote.
inline CProcessRun RunProcess(const QString& program, const QStringList& arguments,
                              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                              int ms = 120000) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    CProcessRun run;
    run.finished = FinishProcess(process, ms);
    run.status = run.finished ? ExitStatus(process) : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A child process that runs beside the test and is ended when the test leaves, however it leaves.
// Its standard error goes to the test's own, so a failure's messages show.
class CChildProcess {
public:
    CChildProcess(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                  int startMs = 60000) {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, arguments);
        m_process.waitForStarted(startMs);
    }
    ~CChildProcess() { StopProcess(m_process); }
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    bool IsRunning() const { return m_process.state() == QProcess::Running; }
    QProcess& Process() { return m_process; }

private:
    QProcess m_process;
};

} // namespace vistrel
