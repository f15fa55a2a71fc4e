#include "show/patch_generator.h"

#include "show/show_session.h"

namespace vistrel {

CPatchGenerator::CPatchGenerator(const CPatchOptions& options, CShowSession& session, QObject* parent)
    : QObject(parent), m_source(options), m_session(session) {
    connect(&m_source, &CPatchSource::PatchReceived, this, &CPatchGenerator::OnPatch);
    connect(&m_source, &CPatchSource::PeerGone, this, &CPatchGenerator::OnPeerGone);
    connect(&m_source, &CPatchSource::StatusChanged, &m_session, &CShowSession::SetSourceStatus);
    connect(&m_session, &CShowSession::PatchShown, &m_source, &CPatchSource::AcknowledgeShown);
    // The screen's size as shown, for the peer's questions and the geometry's checks: another screen or
    // mode changes it.
    connect(&m_session, &CShowSession::FrameShown, this, [this] {
        const QSize shown = m_session.Surface().size();
        if (!shown.isEmpty() && shown != m_screenSize) {
            m_screenSize = shown;
            m_source.SetScreenSize(shown);
        }
    });
}

bool CPatchGenerator::Start(QSize screen, QString* error) {
    m_screenSize = screen;
    // A black field until the first patch, with what the generator waits for.
    CPatch black;
    black.color = black.background;
    m_session.ShowPatch(black, m_source.Settings());
    if (!m_source.Start(screen, error))
        return false;
    m_session.SetSourceStatus(m_source.StatusText());
    m_session.SetWaitingText(m_source.StatusText());
    return true;
}

void CPatchGenerator::OnPatch(const CPatch& patch) {
    m_session.SetWaitingText(QString());
    m_session.ShowPatch(patch, m_source.Settings());
}

void CPatchGenerator::OnPeerGone() {
    CPatch black;
    black.color = black.background;
    m_session.ShowPatch(black, m_source.Settings());
    m_session.SetWaitingText(m_source.StatusText());
}

} // namespace vistrel
