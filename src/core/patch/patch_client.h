#pragma once

#include "patch/patch.h"
#include "patch/xml_patch.h"

#include <QObject>
#include <QSize>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace vistrel {

class CPatchLog;

// The XML protocol's client: connects to calibration software at HOST:PORT and shows what it sends. All
// its work is done by the asynchronous socket on the thread it lives on (the window's): a slow or silent
// peer never blocks it. Where the peer cannot be reached, it tries again after 1, 2, 4 ... and at most 30
// seconds; once connected, the wait starts again from 1 second.
class CPatchClient : public QObject {
    Q_OBJECT
public:
    // Arranges for ConnectNow() after `ms` milliseconds; tests give their own to go without waiting.
    using RetrySchedule = std::function<void(int ms)>;

    explicit CPatchClient(const QString& host = "127.0.0.1", quint16 port = kXmlPatchPort,
                          QObject* parent = nullptr);
    ~CPatchClient() override;

    // Neither is owned; both may be left unset. A patch that does not fit the screen size is refused.
    void SetLog(CPatchLog* log) { m_log = log; }
    void SetScreenSize(QSize size) { m_screen = size; }
    void SetRetrySchedule(RetrySchedule schedule) { m_schedule = std::move(schedule); }

    // Connects; from then on it keeps trying until Stop().
    void Start();
    void Stop();
    // Called once the patch `sequence` is on screen: logs it as shown.
    void AcknowledgeShown(quint64 sequence);

    // "Waiting for calibration software at HOST:PORT" until the first patch of a connection.
    QString StatusText() const { return m_status; }
    bool IsConnected() const { return m_connected; }
    // The wait before try `attempt` (0 for the first retry after a loss or failure).
    static int RetryDelayMs(int attempt);

public slots:
    void ConnectNow();

signals:
    // A good patch; patch.sequence counts every message since the client started.
    void PatchReceived(const vistrel::CPatch& patch);
    void StatusChanged(const QString& status);
    // The calibration software went away: the window shows a black field.
    void PeerGone();

private:
    void ReadMessages();
    void Lose(const QString& why);
    void ScheduleRetry();
    void SetStatus(const QString& status);
    void Log(const QString& line);
    void Problem(const QString& line);
    QString Peer() const;

    QString m_host;
    quint16 m_port;
    QTcpSocket m_socket;
    QTimer m_retry;
    RetrySchedule m_schedule;
    CXmlFrameReader m_reader;
    CPatchLog* m_log = nullptr;
    QSize m_screen;
    QString m_status;
    quint64 m_sequence = 0;
    int m_attempt = 0;
    bool m_running = false;
    bool m_connected = false;
    bool m_retryPending = false;
    bool m_shownAny = false;
};

} // namespace vistrel
