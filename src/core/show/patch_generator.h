#pragma once

#include "patch/patch_source.h"

#include <QObject>

namespace vistrel {

class CShowSession;

// Drives a show session from calibration software: every patch its source receives becomes the
// session's request, the source hears when the frame showing it reached the screen, and a peer that goes
// leaves a black field. Until the first patch the session says what the source waits for.
class CPatchGenerator : public QObject {
    Q_OBJECT
public:
    // `session` outlives the generator.
    CPatchGenerator(const CPatchOptions& options, CShowSession& session, QObject* parent = nullptr);

    // Problems go to `echo` as lines (the program's standard error).
    void SetEcho(std::function<void(const QString&)> echo) { m_source.SetEcho(std::move(echo)); }
    // Connects or listens for a screen of `screen` device pixels; false with one line in `error`.
    bool Start(QSize screen, QString* error);
    CPatchSource& Source() { return m_source; }

private:
    void OnPatch(const CPatch& patch);
    void OnPeerGone();

    CPatchSource m_source;
    CShowSession& m_session;
    QSize m_screenSize; // as the source knows it
};

} // namespace vistrel
