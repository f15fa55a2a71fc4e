#pragma once

#include "patch/line_command.h"
#include "patch/patch.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTcpServer>
#include <QTcpSocket>

namespace vistrel {

class CPatchLog;

// The line protocol's server: calibration software connects and sends commands, one client at a time (a
// second one gets an error reply and is closed). All its work is done by asynchronous sockets on the
// thread it lives on (the window's): a slow or silent client never blocks it.
//
// A rectangle is answered OK only once it is on screen: PatchReceived hands it out, and the owner calls
// AcknowledgeShown with its sequence when the frame that shows it was presented. Until then the client's
// further commands wait, so every reply comes in the order of the commands.
class CPatchServer : public QObject {
    Q_OBJECT
public:
    // Listens on `address` (loopback unless given) at `port`.
    explicit CPatchServer(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost),
                          quint16 port = kLineServerPort, QObject* parent = nullptr);
    ~CPatchServer() override;

    // Neither is owned; both may be left unset. The screen size answers CMD:GET_RESOLUTION, and a
    // rectangle that does not fit it is refused.
    void SetLog(CPatchLog* log) { m_log = log; }
    void SetScreenSize(QSize size) { m_screen = size; }

    // Starts listening; false with one line in `error` saying why and how to pick another port.
    bool Listen(QString* error);
    // The port listened on (the one the system chose, for port 0).
    quint16 Port() const { return m_server.serverPort(); }
    // Replies OK to the rectangle `sequence`, which is now on screen, and goes on with the client's
    // commands. An old or unknown sequence is passed by.
    void AcknowledgeShown(quint64 sequence);

    bool HasClient() const { return m_client != nullptr; }
    // The rectangle waiting for its acknowledgement; 0 when none.
    quint64 PendingSequence() const { return m_pending; }
    QString StatusText() const { return m_status; }

signals:
    // A good rectangle; patch.sequence counts every rectangle since the server started.
    void PatchReceived(const vistrel::CPatch& patch);
    void StatusChanged(const QString& status);
    // The client went away: the window shows a black field.
    void PeerGone();

private:
    void Accept();
    void ReadCommands();
    void Carry(const QByteArray& text);
    void Reply(const QByteArray& text);
    void DropClient();
    void SetStatus(const QString& status);
    void Log(const QString& line);
    void Problem(const QString& line);
    QString Where() const;

    QHostAddress m_address;
    quint16 m_port;
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    CLineReader m_reader;
    CPatchLog* m_log = nullptr;
    QSize m_screen;
    QString m_status;
    quint64 m_sequence = 0;
    quint64 m_pending = 0;
    bool m_reading = false;
    bool m_quitting = false;
};

} // namespace vistrel
