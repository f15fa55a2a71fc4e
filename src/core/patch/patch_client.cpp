/*
 * Keeps trying to hold one connection to calibration software and turns what arrives on it into
 * patches. Start or the retry timer leads to ConnectNow; the socket's signals then pass bytes
 * through the frame reader and the XML parser, and a patch that fits the screen goes out as
 * PatchReceived. Errors and disconnects end in Lose, which reports them and books the next try.
 * m_running, m_connected and m_retryPending together decide what Lose does, so that one failure is
 * not reported or booked twice.
 */
#include "patch/patch_client.h"

#include "patch/patch_log.h"

#include <QHostAddress>

#include <algorithm>

namespace vistrel {

namespace {

constexpr int kFirstRetryMs = 1000;
constexpr int kLastRetryMs = 30000;

} // namespace

CPatchClient::CPatchClient(const QString& host, quint16 port, QObject* parent)
    : QObject(parent), m_host(host), m_port(port) {
    qRegisterMetaType<vistrel::CPatch>();
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &CPatchClient::ConnectNow);
    connect(&m_socket, &QTcpSocket::connected, this, [this] {
        m_connected = true;
        m_attempt = 0;
        // Half a message left from the last connection would otherwise be joined to the first
        // bytes of this one.
        m_reader = CXmlFrameReader();
        Log(QString("connected to %1").arg(Peer()));
    });
    connect(&m_socket, &QTcpSocket::readyRead, this, &CPatchClient::ReadMessages);
    // One loss can raise both this signal and errorOccurred. The first call of Lose() clears
    // m_connected and books a retry, so the second finds nothing to do.
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] { Lose("the connection closed"); });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] { Lose(m_socket.errorString()); });
    m_status = QString("Waiting for calibration software at %1").arg(Peer());
}

CPatchClient::~CPatchClient() {
    m_running = false;
    // Unhooked before abort(), whose signals would otherwise reach an object that is being
    // destroyed.
    m_socket.disconnect(this);
    m_socket.abort();
}

void CPatchClient::Start() {
    m_running = true;
    m_attempt = 0;
    ConnectNow();
}

void CPatchClient::Stop() {
    // Cleared before abort(), which may call Lose(): that then returns without reporting a loss or
    // booking a retry.
    m_running = false;
    m_retry.stop();
    m_retryPending = false;
    m_connected = false;
    m_socket.abort();
}

int CPatchClient::RetryDelayMs(int attempt) {
    // Attempts 0 to 4 wait 1, 2, 4, 8 and 16 s; from 5 on, 32 s is cut to 30. The clamp keeps the
    // shift in range however far the count rises.
    return std::min(kFirstRetryMs << std::clamp(attempt, 0, 5), kLastRetryMs);
}

void CPatchClient::ConnectNow() {
    if (!m_running)
        return;
    // When called ahead of time, a retry still booked would otherwise fire later and abort the new
    // connection.
    m_retry.stop();
    // Dropping what is left of the last try is no loss to report.
    m_retryPending = true;
    m_connected = false;
    m_socket.abort();
    // Cleared before connecting, or a failure of this very try would be neither reported nor
    // retried.
    m_retryPending = false;
    m_socket.connectToHost(m_host, m_port);
}

void CPatchClient::AcknowledgeShown(quint64 sequence) {
    Log(QString("#%1 shown").arg(sequence));
}

void CPatchClient::ReadMessages() {
    m_reader.Append(m_socket.readAll());
    QByteArray message;
    // Tested for every message because a slot of PatchReceived may call Stop().
    while (m_running && m_connected) {
        switch (m_reader.Next(&message)) {
        case CXmlFrameReader::Step::NeedMore:
            return;
        case CXmlFrameReader::Step::Close:
            Log(QString("the calibration software at %1 closed the connection").arg(Peer()));
            // The disconnected signal that follows goes to Lose(), which books the retry.
            m_socket.disconnectFromHost();
            return;
        case CXmlFrameReader::Step::TooLarge:
            Problem(QString("a message of %1 bytes announced, over the limit of %2: closing the connection")
                        .arg(m_reader.AnnouncedLength())
                        .arg(kMaxXmlMessage));
            m_socket.abort();
            return;
        case CXmlFrameReader::Step::Message: {
            const quint64 sequence = ++m_sequence;
            CPatchParse parse = ParseXmlPatch(message);
            if (parse.ok) {
                if (const QString misfit = PatchFitRefusal(parse.patch, m_screen); !misfit.isEmpty()) {
                    parse.ok = false;
                    parse.refusal = misfit;
                }
            }
            if (!parse.ok) {
                Problem(
                    QString("#%1 refused, the last good patch stays: %2 (%3)")
                        .arg(sequence)
                        .arg(parse.refusal, OneLineExcerpt(QString::fromUtf8(message).simplified(), 240)));
                break;
            }
            parse.patch.sequence = sequence;
            // Logged before the signal, so that a slot acknowledging at once cannot put "shown"
            // ahead of "received".
            Log(QString("#%1 received: %2 (%3)")
                    .arg(sequence)
                    .arg(DescribePatch(parse.patch), parse.patch.message));
            // The status changes with the first good patch, not on connecting; Lose() resets the
            // flag for the next connection.
            if (!m_shownAny) {
                m_shownAny = true;
                SetStatus(QString("Connected to calibration software at %1").arg(Peer()));
            }
            emit PatchReceived(parse.patch);
            break;
        }
        }
    }
}

void CPatchClient::Lose(const QString& why) {
    if (!m_running)
        return;
    if (m_connected) {
        m_connected = false;
        m_shownAny = false;
        Problem(QString("the calibration software at %1 went away: %2").arg(Peer(), why));
        SetStatus(QString("Waiting for calibration software at %1").arg(Peer()));
        emit PeerGone();
    } else if (!m_retryPending) {
        // Said on the first failure only; the log keeps every try.
        const QString line = QString("cannot reach calibration software at %1: %2; trying again in %3 s")
                                 .arg(Peer(), why)
                                 .arg(RetryDelayMs(m_attempt) / 1000);
        // m_attempt rises only in ScheduleRetry(), so the line names the wait about to start.
        // After a lost connection it already stands at 1, and a failed reconnect goes to the log
        // alone.
        if (m_attempt == 0)
            Problem(line);
        else
            Log(line);
    }
    // A slot of PeerGone may have called Stop(), which is why ScheduleRetry() tests m_running
    // again.
    ScheduleRetry();
}

void CPatchClient::ScheduleRetry() {
    if (!m_running || m_retryPending)
        return;
    // Set before m_schedule runs: that function may call ConnectNow() at once, which clears the
    // flag. Set afterwards, it would stay on and block later retries.
    m_retryPending = true;
    const int delay = RetryDelayMs(m_attempt++);
    if (m_schedule)
        m_schedule(delay);
    else
        m_retry.start(delay);
}

void CPatchClient::SetStatus(const QString& status) {
    if (status == m_status)
        return;
    m_status = status;
    emit StatusChanged(status);
}

void CPatchClient::Log(const QString& line) {
    if (m_log)
        m_log->Write(line);
}

void CPatchClient::Problem(const QString& line) {
    if (m_log)
        m_log->Problem(line);
}

QString CPatchClient::Peer() const {
    // An IPv6 address such as ::1 gets brackets to keep its colons apart from the port's; a host
    // name does not parse as an address and stays as it is.
    const bool bare = QHostAddress(m_host).protocol() == QAbstractSocket::IPv6Protocol;
    return QString(bare ? "[%1]:%2" : "%1:%2").arg(m_host).arg(m_port);
}

} // namespace vistrel
