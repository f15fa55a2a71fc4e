#pragma once

#include "child_process.h"
#include "wait_for.h"

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <functional>
#include <optional>

namespace vistrel {

// A private X server for end-to-end tests of the real windows, with screenshots and xdotool input.
// Xvfb picks a free display itself, so parallel tests never collide.
class CXvfbSession {
public:
    static constexpr int kTimeoutMs = 30000;

    explicit CXvfbSession(QSize screen = QSize(800, 600), int depth = 24,
                          const QStringList& serverArguments = {})
        : CXvfbSession(QList<QSize>{screen}, depth, serverArguments) {}
    // One X screen of each size, side by side as separate screens (no Xinerama): each its own root window,
    // `depth` bits a pixel (30: 10 bits per colour); `serverArguments` go to Xvfb as well (-fakescreenfps).
    explicit CXvfbSession(const QList<QSize>& screens, int depth = 24,
                          const QStringList& serverArguments = {}) {
        for (const char* tool : {"Xvfb", "xdotool", "import"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                m_missing = QString("%1 is not installed").arg(tool);
                return;
            }
        }
        QStringList arguments{"-displayfd", "1"};
        for (int i = 0; i < screens.size(); ++i)
            arguments << "-screen" << QString::number(i)
                      << QString("%1x%2x%3").arg(screens[i].width()).arg(screens[i].height()).arg(depth);
        // Without -noreset the server resets whenever its last client leaves (each xdotool or import), and
        // a program that connects during the reset is refused.
        m_server.start("Xvfb", arguments << "-nolisten"
                                         << "tcp"
                                         << "-noreset" << serverArguments);
        QByteArray number;
        // The display number comes once the server accepts clients.
        const bool started = m_server.waitForStarted(kTimeoutMs) &&
                             WaitFor(
                                 [&] {
                                     m_server.waitForReadyRead(100);
                                     number += m_server.readAllStandardOutput();
                                     return number.contains('\n') || m_server.state() == QProcess::NotRunning;
                                 },
                                 kTimeoutMs, kServerPollMs);
        bool ok = false;
        const int display = number.trimmed().toInt(&ok);
        if (started && ok)
            m_display = QString(":%1").arg(display);
        else
            m_missing = "Xvfb did not start";
    }
    ~CXvfbSession() { StopProcess(m_server); }
    CXvfbSession(const CXvfbSession&) = delete;
    CXvfbSession& operator=(const CXvfbSession&) = delete;

    // Why the session cannot run (then the caller skips); empty when it runs.
    QString Missing() const { return m_missing; }
    QString Display() const { return m_display; }

    // The environment of a program shown on this server; with `home`, its settings are kept there.
    QProcessEnvironment Environment(const QString& home = QString()) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("WAYLAND_DISPLAY");
        if (!home.isEmpty()) {
            env.insert("HOME", home);
            env.insert("XDG_CONFIG_HOME", home + "/config");
        }
        return env;
    }

    // Runs a tool on this display (on X screen `screen`); its output, or nothing when it failed.
    std::optional<QByteArray> Run(const QString& tool, const QStringList& arguments, int screen = 0) const {
        QProcess process;
        QProcessEnvironment env = Environment();
        env.insert("DISPLAY", QString("%1.%2").arg(m_display).arg(screen));
        process.setProcessEnvironment(env);
        process.start(tool, arguments);
        if (!FinishProcess(process, kTimeoutMs))
            return std::nullopt;
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return std::nullopt;
        return process.readAllStandardOutput();
    }

    // Runs xdotool; true when it succeeded, with its output in `output`.
    bool XDoTool(const QStringList& arguments, QString* output = nullptr) const {
        const auto result = Run("xdotool", arguments);
        if (output)
            *output = result ? QString::fromUtf8(*result).trimmed() : QString();
        return result.has_value();
    }

    QImage Screenshot(int screen = 0) const {
        const auto png = Run("import", {"-window", "root", "png:-"}, screen);
        return png ? QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_RGB32) : QImage();
    }

    // Waits until the pixel at `point` of the screen has `rgb`.
    bool WaitForPixel(QPoint point, QRgb rgb, int timeoutMs = kTimeoutMs) const {
        return WaitFor(
            [&] {
                const QImage shot = Screenshot();
                return shot.valid(point) && (shot.pixel(point) & 0xFFFFFF) == (rgb & 0xFFFFFF);
            },
            timeoutMs, kServerPollMs);
    }

    // The first visible window whose name matches the regular expression; empty when there is none.
    QString FindWindow(const QString& pattern) const {
        QString found;
        XDoTool({"search", "--onlyvisible", "--name", pattern}, &found);
        return found.split('\n').first().trimmed();
    }

    // Waits until a window with exactly this title exists.
    bool WaitForWindowTitle(const QString& title, int timeoutMs = kTimeoutMs) const {
        const QString pattern = "^" + QRegularExpression::escape(title) + "$";
        return WaitFor([&] { return XDoTool({"search", "--name", pattern}); }, timeoutMs, kServerPollMs);
    }

    QRect Geometry(const QString& window) const {
        QString shell;
        XDoTool({"getwindowgeometry", "--shell", window}, &shell);
        const auto value = [&](const char* key) {
            const auto m = QRegularExpression(QString("%1=(-?\\d+)").arg(key)).match(shell);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
    }

    bool Click(QPoint at, int button = 1) const {
        return XDoTool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                        QString::number(button)});
    }
    bool Key(const QString& key) const { return XDoTool({"key", key}); }

private:
    QProcess m_server;
    QString m_display;
    QString m_missing;
};

// Two RandR monitors side by side on one 1024x300 X screen. The first takes the screen's output, so no
// monitor of the whole screen stays beside them.
inline const QRect kTwoMonitors[2] = {QRect(0, 0, 640, 300), QRect(640, 0, 384, 300)};

inline bool SetTwoMonitors(CXvfbSession& x) {
    return x.Run("xrandr", {"--setmonitor", "M1", "640/170x300/80+0+0", "screen"}) &&
           x.Run("xrandr", {"--setmonitor", "M2", "384/100x300/80+640+0", "none"});
}

} // namespace vistrel
