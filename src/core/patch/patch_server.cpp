/*
 * Listens for calibration software, serves one client at a time and answers its commands in order.
 * Bytes go through the line reader to Carry, which replies at once or, for a good rectangle, emits
 * PatchReceived and leaves the reply to AcknowledgeShown. Until that call m_pending holds the
 * patch's number and no further command is read, so whoever shows the patches must acknowledge
 * them or the client is left waiting. DropClient resets this state when the connection ends.
 */
#include "patch/patch_server.h"

#include "patch/patch_log.h"

namespace vistrel {

namespace {

// What a waiting client may have sent ahead is left in the socket, which holds no more than this: the
// rest waits in the network, so a client that floods takes no memory.
constexpr qint64 kClientBuffer = kMaxLineCommand * 16;

QString AddressText(const QHostAddress& address, quint16 port) {
    const bool six = address.protocol() == QAbstractSocket::IPv6Protocol;
    return QString(six ? "[%1]:%2" : "%1:%2").arg(address.toString()).arg(port);
}

} // namespace

CPatchServer::CPatchServer(const QHostAddress& address, quint16 port, QObject* parent)
    : QObject(parent), m_address(address), m_port(port) {
    qRegisterMetaType<vistrel::CPatch>();
    connect(&m_server, &QTcpServer::newConnection, this, &CPatchServer::Accept);
    m_status = QString("Waiting for calibration software to connect to %1").arg(Where());
}

CPatchServer::~CPatchServer() {
    // The socket belongs to m_server and closes when that is destroyed; once unhooked, its
    // disconnected signal no longer reaches DropClient().
    if (m_client)
        m_client->disconnect(this);
}

bool CPatchServer::Listen(QString* error) {
    if (m_server.listen(m_address, m_port)) {
        // Worded again because the real port is known only now, if port 0 left the choice to the
        // system.
        m_status = QString("Waiting for calibration software to connect to %1").arg(Where());
        Log(QString("listening at %1").arg(Where()));
        return true;
    }
    QString why;
    switch (m_server.serverError()) {
    case QAbstractSocket::SocketAccessError:
        why =
            QString("port %1 needs privileges this program does not have (ports below 1024 do)").arg(m_port);
        break;
    case QAbstractSocket::AddressInUseError:
        why = QString("port %1 is taken by another program").arg(m_port);
        break;
    case QAbstractSocket::SocketAddressNotAvailableError:
        why = QString("%1 is not an address of this machine").arg(m_address.toString());
        break;
    default:
        why = m_server.errorString();
        break;
    }
    // Suggests 20085 for port 85 and 7001 for 7000; 65535 has no next port and gets 20085.
    const int other = m_port < 1024 ? 20000 + m_port : (m_port < 65535 ? m_port + 1 : 20085);
    *error = QString("cannot listen for calibration software at %1: %2; pick another port with "
                     "--patch-server [ADDRESS:]PORT (such as --patch-server %3) and give the calibration "
                     "software the same one")
                 .arg(Where(), why)
                 .arg(other);
    Problem(*error);
    return false;
}

void CPatchServer::AcknowledgeShown(quint64 sequence) {
    // Drops a late acknowledgement meant for an earlier client: numbers go on rising from one
    // client to the next, so an old one cannot match.
    if (!m_client || m_pending == 0 || sequence != m_pending)
        return;
    // Cleared before ReadCommands(), whose loop runs only while nothing is pending.
    m_pending = 0;
    Reply("OK");
    Log(QString("#%1 shown").arg(sequence));
    // Commands that arrived during the wait may raise no further readyRead, so they are fetched
    // here.
    ReadCommands();
}

void CPatchServer::Accept() {
    // One newConnection signal may stand for several waiting sockets.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        const QString peer = AddressText(socket->peerAddress(), socket->peerPort());
        // Hooked up before the refusal below so that refused sockets are freed too. Deletion waits
        // for the event loop, so the other disconnected slot still finds the socket alive.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (m_client) {
            Problem(QString("refused a second client from %1: one at a time").arg(peer));
            socket->write(LineFrame("ERROR:another client is connected; one at a time"));
            // Closes only after the error text has been sent; abort() would throw it away.
            socket->disconnectFromHost();
            continue;
        }
        m_client = socket;
        // Nothing of the previous client may carry over: neither its QUIT, nor half a command, nor
        // a patch still waiting.
        m_quitting = false;
        m_reader = CLineReader();
        m_pending = 0;
        socket->setReadBufferSize(kClientBuffer);
        connect(socket, &QTcpSocket::readyRead, this, &CPatchServer::ReadCommands);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (socket == m_client)
                DropClient();
        });
        Log(QString("client connected from %1").arg(peer));
        SetStatus(QString("Calibration software connected from %1").arg(peer));
    }
}

void CPatchServer::ReadCommands() {
    // An acknowledgement from a slot of PatchReceived comes back here: the loop below goes on.
    if (m_reading)
        return;
    m_reading = true;
    QByteArray command;
    // Either condition can change inside the loop: a good rectangle sets m_pending, and a
    // disconnect clears m_client.
    while (m_client && m_pending == 0) {
        const CLineReader::Step step = m_reader.Next(&command);
        if (step == CLineReader::Step::NeedMore) {
            // More is read only when the reader holds no whole command, so commands sent together
            // are carried out in order first.
            if (m_client->bytesAvailable() <= 0)
                break;
            m_reader.Append(m_client->read(kClientBuffer));
        } else if (step == CLineReader::Step::TooLong) {
            Problem(QString("a command of more than %1 bytes without its end: closing the connection")
                        .arg(kMaxLineCommand));
            Reply("ERROR:command too long");
            m_client->disconnectFromHost();
        } else {
            Carry(command);
        }
    }
    m_reading = false;
}

void CPatchServer::Carry(const QByteArray& text) {
    CLineCommand command = ParseLineCommand(text);
    switch (command.kind) {
    case LineCommandKind::Rectangle: {
        // Taken before the checks, so a refused rectangle uses up a number as well.
        const quint64 sequence = ++m_sequence;
        // The fit is checked only for a well-formed command; a malformed one still holds the
        // default patch, and its first refusal must stand.
        if (command.refusal.isEmpty())
            command.refusal = PatchFitRefusal(command.patch, m_screen);
        if (!command.refusal.isEmpty()) {
            Problem(QString("#%1 refused, the last good patch stays: %2 (%3)")
                        .arg(sequence)
                        .arg(command.refusal, command.patch.message));
            Reply("ERROR:" + command.refusal.toUtf8());
            return;
        }
        command.patch.sequence = sequence;
        // Set before the signal: a slot may acknowledge at once, and AcknowledgeShown() ignores a
        // number that is not pending.
        m_pending = sequence;
        Log(QString("#%1 received: %2 (%3)")
                .arg(sequence)
                .arg(DescribePatch(command.patch), command.patch.message));
        emit PatchReceived(command.patch);
        return;
    }
    case LineCommandKind::IsAlive:
        Reply("ALIVE");
        return;
    case LineCommandKind::GetResolution:
        // The size is unknown until one has been set; with 1920x1080 the reply is "OK:1920x1080".
        if (m_screen.isEmpty())
            Reply("ERROR:the screen's size is not known yet");
        else
            Reply(QString("OK:%1x%2").arg(m_screen.width()).arg(m_screen.height()).toUtf8());
        return;
    case LineCommandKind::Quit:
        // Set before disconnecting, since DropClient() may run within that call and reads the flag
        // to tell a wished end from a loss. QUIT gets no reply.
        m_quitting = true;
        m_client->disconnectFromHost();
        return;
    case LineCommandKind::Unknown:
        Problem(QString("refused an unknown command: %1").arg(command.patch.message));
        Reply("ERROR:" + command.refusal.toUtf8());
        return;
    }
}

void CPatchServer::Reply(const QByteArray& text) {
    if (m_client)
        m_client->write(LineFrame(text));
}

void CPatchServer::DropClient() {
    // Cleared first, so that Reply() and the loop in ReadCommands() leave the closed socket alone;
    // it deletes itself through the connection made in Accept().
    m_client = nullptr;
    m_pending = 0;
    m_reader = CLineReader();
    // After QUIT the end is the client's wish; otherwise the screen goes black unasked.
    if (m_quitting)
        Log("the calibration software said QUIT and went");
    else
        Problem("the calibration software went away");
    m_quitting = false;
    SetStatus(QString("Waiting for calibration software to connect to %1").arg(Where()));
    // Emitted last, when the state is already reset for the next client.
    emit PeerGone();
}

void CPatchServer::SetStatus(const QString& status) {
    if (status == m_status)
        return;
    m_status = status;
    emit StatusChanged(status);
}

void CPatchServer::Log(const QString& line) {
    if (m_log)
        m_log->Write(line);
}

void CPatchServer::Problem(const QString& line) {
    if (m_log)
        m_log->Problem(line);
}

QString CPatchServer::Where() const {
    // While listening, the port actually bound is shown; before that or after a failure, the one
    // asked for.
    return AddressText(m_address, m_server.isListening() ? m_server.serverPort() : m_port);
}

} // namespace vistrel
