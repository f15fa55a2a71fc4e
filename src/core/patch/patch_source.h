#pragma once

#include "patch/patch.h"
#include "patch/patch_log.h"

#include <QHostAddress>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace vistrel {

class CPatchClient;
class CPatchServer;

// Which protocol the patch generator speaks.
enum class PatchRole {
    Client, // the XML protocol: it connects to calibration software
    Server, // the line protocol: calibration software connects to it
};

// The patch generator's options, as the command line gives them.
struct CPatchOptions {
    PatchRole role = PatchRole::Client;
    QString host;                                  // the client's peer: a name or an address
    quint16 port = 0;                              // the client's peer's port, or the server's
    QHostAddress address{QHostAddress::LocalHost}; // the server's address, loopback unless given
    CPatchSettings settings;                       // how every patch is shown
    QString log;                                   // the log file, empty for none
};

// The patch generator without its window: the client or the server of `options`, with its log. The
// window starts it, shows what PatchReceived gives (RenderPatch with Settings()), acknowledges every
// patch once the frame that shows it was presented, and shows a black field on PeerGone.
class CPatchSource : public QObject {
    Q_OBJECT
public:
    explicit CPatchSource(const CPatchOptions& options, QObject* parent = nullptr);
    ~CPatchSource() override;

    // Problems (refusals, lost peers, a log that cannot be written) are handed to `echo` as lines; the
    // program's standard error, say.
    void SetEcho(std::function<void(const QString&)> echo) { m_log.SetEcho(std::move(echo)); }
    // Opens the log and connects or listens; false, with one line in `error`, when either cannot be
    // done. `screen` is the screen's size in device pixels.
    bool Start(QSize screen, QString* error);
    // The screen changed (another screen, another mode).
    void SetScreenSize(QSize screen);
    // The patch `sequence` is on screen: the server answers OK, both log it as shown.
    void AcknowledgeShown(quint64 sequence);

    const CPatchSettings& Settings() const { return m_options.settings; }
    QString StatusText() const;
    // The port the server listens on (the one the system chose for 0); the client's peer's port.
    quint16 Port() const;

signals:
    void PatchReceived(const vistrel::CPatch& patch);
    void StatusChanged(const QString& status);
    void PeerGone();

private:
    CPatchOptions m_options;
    CPatchLog m_log;
    std::unique_ptr<CPatchClient> m_client;
    std::unique_ptr<CPatchServer> m_server;
};

} // namespace vistrel
