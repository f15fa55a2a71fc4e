/*
 * Puts one face on the two protocols: the constructor makes either a client or a server according
 * to the role, and later calls go to whichever of the two exists. Their signals are passed
 * straight on as this object's own, and both write to the one log held here. Nothing is opened
 * until Start is called.
 */
#include "patch/patch_source.h"

#include "patch/patch_client.h"
#include "patch/patch_server.h"

namespace vistrel {

CPatchSource::CPatchSource(const CPatchOptions& options, QObject* parent)
    : QObject(parent), m_options(options) {
    if (options.role == PatchRole::Client) {
        m_client = std::make_unique<CPatchClient>(options.host, options.port);
        m_client->SetLog(&m_log);
        connect(m_client.get(), &CPatchClient::PatchReceived, this, &CPatchSource::PatchReceived);
        connect(m_client.get(), &CPatchClient::StatusChanged, this, &CPatchSource::StatusChanged);
        connect(m_client.get(), &CPatchClient::PeerGone, this, &CPatchSource::PeerGone);
    } else {
        m_server = std::make_unique<CPatchServer>(options.address, options.port);
        m_server->SetLog(&m_log);
        connect(m_server.get(), &CPatchServer::PatchReceived, this, &CPatchSource::PatchReceived);
        connect(m_server.get(), &CPatchServer::StatusChanged, this, &CPatchSource::StatusChanged);
        connect(m_server.get(), &CPatchServer::PeerGone, this, &CPatchSource::PeerGone);
    }
}

// The client and the server go before the log they write to.
CPatchSource::~CPatchSource() {
    m_client.reset();
    m_server.reset();
}

bool CPatchSource::Start(QSize screen, QString* error) {
    // An empty log name skips the opening and is no error.
    if (!m_options.log.isEmpty() && !m_log.Open(m_options.log, error))
        return false;
    // The size goes in before listening or connecting, so it is already set when the first patch
    // arrives.
    SetScreenSize(screen);
    if (m_server)
        return m_server->Listen(error);
    // The client's start reports nothing back, so true does not mean that a peer was reached.
    m_client->Start();
    return true;
}

void CPatchSource::SetScreenSize(QSize screen) {
    if (m_client)
        m_client->SetScreenSize(screen);
    else
        m_server->SetScreenSize(screen);
}

void CPatchSource::AcknowledgeShown(quint64 sequence) {
    if (m_client)
        m_client->AcknowledgeShown(sequence);
    else
        m_server->AcknowledgeShown(sequence);
}

QString CPatchSource::StatusText() const {
    return m_client ? m_client->StatusText() : m_server->StatusText();
}

quint16 CPatchSource::Port() const {
    // With port 0 the options still say 0 after listening, so the server itself is asked.
    return m_client ? m_options.port : m_server->Port();
}

} // namespace vistrel
