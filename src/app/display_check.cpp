#include "display_check.h"

#ifdef VISTREL_DISPLAY_CHECK
#include <QDir>
#include <QFile>
#include <QStringList>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>
#endif

namespace vistrel {

#ifdef VISTREL_DISPLAY_CHECK
namespace {

bool XServerAnswers() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // The full handshake, as Qt's own connection makes it: a socket left by a dead server, or a
    // server that refuses us, fails here too.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

bool CompositorAnswers() {
    // As the Wayland client library finds its socket.
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY", "wayland-0");
    if (!QDir::isAbsolutePath(name)) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        name = runtime + '/' + name;
    }
    const QByteArray path = QFile::encodeName(name);
    sockaddr_un address{};
    if (path.size() >= int(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool answers = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(socket);
    return answers;
}

// A compositor named and no X server: Qt, outside a session that says it is Wayland's, would try X alone.
bool OnlyWaylandNamed() {
    return qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString Describe(const char* variable, bool tried, const char* failure) {
    const QString value = qEnvironmentVariable(variable);
    if (value.isEmpty())
        return QString("%1 not set").arg(variable);
    return QString("%1=%2 (%3)").arg(variable, value, tried ? failure : "not tried");
}

} // namespace

QString FindDisplayProblem() {
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // The platforms Qt tries in turn: the ones named (their options follow a colon), else X11, and
    // in a Wayland session Wayland too. One that answers is enough: a false refusal would be worse than
    // letting Qt fail.
    QStringList tried;
    for (const QString& entry : platform.split(';', Qt::SkipEmptyParts))
        tried << entry.section(':', 0, 0).trimmed();
    if (tried.isEmpty()) {
        if (qEnvironmentVariable("XDG_SESSION_TYPE") == "wayland" || OnlyWaylandNamed())
            tried << "wayland";
        tried << "xcb";
    }
    bool triedX = false;
    bool triedWayland = false;
    for (const QString& name : tried) {
        if (name == "xcb") {
            triedX = true;
            if (XServerAnswers())
                return {};
        } else if (name.startsWith("wayland")) {
            triedWayland = true;
            if (CompositorAnswers())
                return {};
        } else {
            // Offscreen, framebuffers, VNC: nothing to reach beforehand.
            return {};
        }
    }
    QStringList parts{Describe("DISPLAY", triedX, "no X server answers"),
                      Describe("WAYLAND_DISPLAY", triedWayland, "no compositor answers")};
    if (!platform.isEmpty())
        parts << "QT_QPA_PLATFORM=" + platform;
    return "no display to show on: " + parts.join(", ");
}

QByteArray ImpliedPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && OnlyWaylandNamed() && CompositorAnswers())
        return "wayland";
    return {};
}
#else
QString FindDisplayProblem() {
    return {};
}

QByteArray ImpliedPlatform() {
    return {};
}
#endif

} // namespace vistrel
