#pragma once

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <unistd.h>

// A private X server for end-to-end tests of the real windows, with screenshots and xdotool input.
class CXvfbSession {
public:
    explicit CXvfbSession(QSize screen = QSize(800, 600)) {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            return;
        for (int n = 100 + getpid() % 400, tries = 0; tries < 50; ++n, ++tries) {
            if (QFileInfo::exists(QString("/tmp/.X%1-lock").arg(n)))
                continue;
            m_display = QString(":%1").arg(n);
            m_server.start("Xvfb", {m_display, "-screen", "0",
                                    QString("%1x%2x24").arg(screen.width()).arg(screen.height()), "-nolisten",
                                    "tcp"});
            if (m_server.waitForStarted(5000) &&
                QTest::qWaitFor(
                    [&] {
                        return QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n)) ||
                               m_server.state() != QProcess::Running;
                    },
                    10000) &&
                m_server.state() == QProcess::Running)
                return;
            m_server.kill();
            m_server.waitForFinished();
        }
        m_display.clear();
    }
    ~CXvfbSession() {
        m_server.kill();
        m_server.waitForFinished();
    }
    CXvfbSession(const CXvfbSession&) = delete;
    CXvfbSession& operator=(const CXvfbSession&) = delete;

    // Empty when no X server could be started (then the caller skips).
    QString Missing() const {
        for (const char* tool : {"Xvfb", "xdotool", "import"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return QString("%1 is not installed").arg(tool);
        }
        return m_display.isEmpty() ? QString("Xvfb did not start") : QString();
    }

    // The environment of a program shown on this server, with settings kept in `home`.
    QProcessEnvironment Environment(const QString& home) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/config");
        env.remove("WAYLAND_DISPLAY");
        return env;
    }

    QImage Screenshot() const {
        QProcess import;
        import.setProcessEnvironment(Environment(QDir::tempPath()));
        import.start("import", {"-display", m_display, "-window", "root", "png:-"});
        if (!import.waitForFinished(20000))
            return {};
        return QImage::fromData(import.readAllStandardOutput(), "PNG");
    }

    // Runs xdotool with the given arguments; true when it succeeded, with its output in `output`.
    bool XDoTool(const QStringList& arguments, QString* output = nullptr) const {
        QProcess tool;
        tool.setProcessEnvironment(Environment(QDir::tempPath()));
        tool.start("xdotool", arguments);
        const bool ok = tool.waitForFinished(10000) && tool.exitCode() == 0;
        if (output)
            *output = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
        return ok;
    }

    // Waits until a window with exactly this title exists.
    bool WaitForWindowTitle(const QString& title, int timeoutMs = 15000) const {
        const QString pattern = "^" + QRegularExpression::escape(title) + "$";
        return QTest::qWaitFor([&] { return XDoTool({"search", "--name", pattern}); }, timeoutMs);
    }

    // Waits until the pixel at `point` of the screen has `rgb`.
    bool WaitForPixel(QPoint point, QRgb rgb, int timeoutMs = 15000) const {
        return QTest::qWaitFor(
            [&] {
                const QImage shot = Screenshot();
                return !shot.isNull() && (shot.pixel(point) & 0xFFFFFF) == (rgb & 0xFFFFFF);
            },
            timeoutMs);
    }

private:
    QProcess m_server;
    QString m_display;
};
