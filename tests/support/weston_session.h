#pragma once

#include "xvfb_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <atomic>

namespace vistrel {

// A private Wayland compositor for end-to-end tests: weston's headless backend with the pixman
// renderer, one output of `size` at `scale`, screenshots through weston-screenshooter (which weston
// allows when started with --debug). Its socket lives in a runtime folder of its own.
class CWestonSession {
public:
    static constexpr int kTimeoutMs = 30000;

    CWestonSession(QSize size, int scale) {
        for (const char* tool : {"weston", "weston-screenshooter"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                m_missing = QString("%1 is not installed").arg(tool);
                return;
            }
        }
        const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
        if (QDir(plugin).entryList({"libqwayland-generic*"}).isEmpty()) {
            m_missing = "Qt's Wayland platform (qt6-wayland) is not installed";
            return;
        }
        QFile::setPermissions(m_runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        static std::atomic<int> count{0};
        m_socket = QString("vistrel-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(count++);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        env.remove("WAYLAND_DISPLAY");
        env.remove("DISPLAY");
        m_server.setProcessEnvironment(env);
        m_server.start("weston", {"--backend=headless-backend.so", "--use-pixman", "--debug", "--no-config",
                                  "--idle-time=0", QString("--width=%1").arg(size.width()),
                                  QString("--height=%1").arg(size.height()), QString("--scale=%1").arg(scale),
                                  "--socket=" + m_socket, "--log=" + m_runtime.filePath("weston.log")});
        const bool started = m_server.waitForStarted(kTimeoutMs) &&
                             WaitFor(
                                 [&] {
                                     return QFileInfo::exists(m_runtime.filePath(m_socket)) ||
                                            m_server.state() == QProcess::NotRunning;
                                 },
                                 kTimeoutMs, kServerPollMs);
        if (!started || m_server.state() == QProcess::NotRunning)
            m_missing = "weston did not start";
    }
    ~CWestonSession() { StopProcess(m_server); }
    CWestonSession(const CWestonSession&) = delete;
    CWestonSession& operator=(const CWestonSession&) = delete;

    // Why the session cannot run (then the caller skips); empty when it runs.
    QString Missing() const { return m_missing; }

    // The environment of a Qt program shown on this compositor.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        env.insert("WAYLAND_DISPLAY", m_socket);
        env.insert("QT_QPA_PLATFORM", "wayland");
        // Client-side decorations make Qt set up EGL, whose Mesa drivers keep an allocation to the end
        // that the leak checker cannot trace through them; our windows draw into shared memory only.
        env.insert("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
        env.remove("DISPLAY");
        env.remove("QT_SCALE_FACTOR");
        return env;
    }

    // The whole output in device pixels; null when the screenshooter failed.
    QImage Screenshot() const {
        QTemporaryDir folder;
        QProcess shooter;
        shooter.setProcessEnvironment(Environment());
        shooter.setWorkingDirectory(folder.path());
        shooter.start("weston-screenshooter", {});
        if (!FinishProcess(shooter, kTimeoutMs) || ExitStatus(shooter) != 0)
            return {};
        const QStringList shots = QDir(folder.path()).entryList({"*.png"}, QDir::Files);
        return shots.isEmpty() ? QImage()
                               : QImage(folder.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
    }

private:
    QTemporaryDir m_runtime;
    QString m_socket;
    QProcess m_server;
    QString m_missing;
};

} // namespace vistrel
