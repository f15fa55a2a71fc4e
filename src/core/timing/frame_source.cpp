/*
 * Starts a ticker on a window and reports the pacing and nominal rate to expect there.
 */
#include "timing/frame_source.h"

#include "timing/frame_ticker.h"

#include <QGuiApplication>
#include <QScreen>

namespace vistrel {

bool CFrameSource::FollowsDisplay() const {
    return CFrameTicker::IsDisplayTimedPlatform(QGuiApplication::platformName());
}

bool CWindowFrames::StartFrames(CFrameTicker& ticker) {
    return ticker.Start(m_window);
}

double CWindowFrames::NominalRate() const {
    const QScreen* screen = m_window ? m_window->screen() : nullptr;
    // No window, no screen or a rate below 1 Hz gives 0.
    return screen && screen->refreshRate() >= 1 ? screen->refreshRate() : 0.0;
}

} // namespace vistrel
