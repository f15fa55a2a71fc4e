/*
 * Keeps a group of full-screen windows, one per screen, showing the same pattern. Spread makes the
 * group around an existing window and opens the others as copies of the first in m_windows. A
 * pattern change in one window is passed to the rest, and one window going closes them all, except
 * when its screen was removed. The group has no parent and deletes itself once its last window is
 * gone.
 */
#include "fullscreen/all_screens.h"

#include "fullscreen/demonstration_dlg.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace vistrel {

CAllScreens::CAllScreens(const CSettingsStore* settings) : m_settings(settings) {
    // Connected before any window it opens connects its own, so a screen's window is closed before it
    // would try to move.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &CAllScreens::Open);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &CAllScreens::OnScreenRemoved);
}

CAllScreens* CAllScreens::Spread(CDemonstrationDlg* window, const CSettingsStore* settings) {
    if (!window || window->IsOnAllScreens())
        return nullptr;
    auto* all = new CAllScreens(settings);
    // Joined before the loop: WindowOn then finds it and skips its screen, and Open has a first
    // window to copy. With three screens, two windows are opened.
    all->Join(window);
    for (QScreen* screen : QGuiApplication::screens()) {
        if (!all->WindowOn(screen))
            all->Open(screen);
    }
    return all;
}

std::vector<CDemonstrationDlg*> CAllScreens::Windows() const {
    return m_windows;
}

CDemonstrationDlg* CAllScreens::WindowOn(const QScreen* screen) const {
    for (CDemonstrationDlg* window : m_windows) {
        if (window->screen() == screen)
            return window;
    }
    return nullptr;
}

void CAllScreens::Join(CDemonstrationDlg* window) {
    window->JoinAllScreens(this);
    m_windows.push_back(window);
    connect(window, &CDemonstrationDlg::PatternChanged, this, &CAllScreens::Follow);
    connect(window, &QObject::destroyed, this, &CAllScreens::OnWindowGone);
}

void CAllScreens::Open(QScreen* screen) {
    if (m_closing || m_windows.empty() || WindowOn(screen))
        return;
    const CDemonstrationDlg* model = m_windows.front();
    auto* window = new CDemonstrationDlg(m_settings);
    window->SetSlideShow(model->IsSlideShow());
    // One slide-show timer steps every window.
    window->SetLeadsSlideShow(false);
    // Set before Join connects PatternChanged, so this first pattern does not go round the group.
    window->SetPattern(model->Pattern());
    Join(window);
    window->ShowFullScreen(screen);
}

void CAllScreens::Follow(int pattern) {
    for (CDemonstrationDlg* window : m_windows) {
        // SetPattern raises PatternChanged, which comes back here; skipping windows already on the
        // pattern ends that round.
        if (window->Pattern() != pattern)
            window->SetPattern(pattern);
    }
}

void CAllScreens::OnWindowGone(QObject* gone) {
    // Half destroyed: compared by address only.
    m_windows.erase(
        std::remove_if(m_windows.begin(), m_windows.end(),
                       [gone](CDemonstrationDlg* window) { return static_cast<QObject*>(window) == gone; }),
        m_windows.end());
    // Deletion is deferred because this slot still runs on the object.
    if (m_windows.empty())
        deleteLater();
    else if (!m_closing)
        CloseAll();
}

void CAllScreens::OnScreenRemoved(QScreen* screen) {
    CDemonstrationDlg* window = WindowOn(screen);
    if (!window)
        return;
    // Only this window goes; the slide show passes to one that stays.
    m_windows.erase(std::find(m_windows.begin(), m_windows.end(), window));
    // Without this, the window's destruction would reach OnWindowGone, which closes the whole
    // group.
    disconnect(window, nullptr, this, nullptr);
    // Read before OnCancel, after which the window may no longer exist.
    const bool led = window->LeadsSlideShow();
    window->OnCancel();
    if (m_windows.empty())
        deleteLater();
    else if (led)
        m_windows.front()->SetLeadsSlideShow(true);
}

void CAllScreens::CloseAll() {
    // Keeps OnWindowGone from starting a second round, and Open from adding a window for a new
    // screen meanwhile.
    m_closing = true;
    // Guarded: a window may go while another closes.
    std::vector<QPointer<CDemonstrationDlg>> windows(m_windows.begin(), m_windows.end());
    // The loop walks a copy, since OnWindowGone erases from m_windows as windows go.
    for (const QPointer<CDemonstrationDlg>& window : windows) {
        if (window)
            window->OnCancel();
    }
}

} // namespace vistrel
