#pragma once

#include <QObject>

#include <vector>

class QScreen;

namespace vistrel {

class CDemonstrationDlg;
class CSettingsStore;

// One pattern full screen on every screen at once, one window per screen, each drawn at its own screen's
// device size. A step in any window (Enter, a click, the slide show) steps them all; closing one closes
// them all; a screen that comes gets a window, and one that goes takes its window with it. It deletes
// itself once its last window has closed.
class CAllScreens : public QObject {
    Q_OBJECT
public:
    // Shows what `window` shows on every other screen too; `window` stays where it is and leads the slide
    // show. `window` must be shown full screen already; `settings` (may be null) must outlive the
    // windows. A window already spread is left as it is.
    static CAllScreens* Spread(CDemonstrationDlg* window, const CSettingsStore* settings);

    // The windows, in the order they opened.
    std::vector<CDemonstrationDlg*> Windows() const;
    // The window on `screen`; null when none is.
    CDemonstrationDlg* WindowOn(const QScreen* screen) const;

private:
    explicit CAllScreens(const CSettingsStore* settings);
    void Join(CDemonstrationDlg* window);
    // A window of its own for `screen`, showing what the others show.
    void Open(QScreen* screen);
    void Follow(int pattern);
    void OnWindowGone(QObject* window);
    void OnScreenRemoved(QScreen* screen);
    void CloseAll();

    const CSettingsStore* m_settings;
    std::vector<CDemonstrationDlg*> m_windows; // each leaves the list as it is destroyed
    bool m_closing = false;
};

} // namespace vistrel
