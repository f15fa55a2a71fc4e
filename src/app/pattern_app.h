#pragma once

#include <QString>

#include <functional>
#include <memory>
class QLockFile;

namespace vistrel {

class CPatternBrowserDlg;
class CSettingsStore;

// Starts the program: lets one copy run at a time, gives every empty setting its default and runs the
// browser window until it closes. Needs a QApplication.
class CPatternApp {
public:
    static constexpr const char* kApplicationName = "Vistrel";
    static constexpr const char* kLockName = "VistrelSolutionV3";
    static constexpr const char* kAlreadyRunning = "Vistrel V3.00 is already running.";
    static constexpr const char* kWriteFailed =
        "Failed to write to the Registr.!\r\n\nPlease ask your administrator.";
    // %1 is the usual lock, %2 why it cannot be used, %3 the lock taken instead.
    static constexpr const char* kLockMoved =
        "The lock %1 cannot be used: %2.\n\nVistrel keeps to one running copy through %3 instead.";
    // %1 is the lock, %2 why it cannot be used.
    static constexpr const char* kNoLock =
        "The lock %1 cannot be used: %2.\n\nVistrel runs, but cannot keep a second copy from starting.";
    // %1 says which file and why.
    static constexpr const char* kReadFailed =
        "The settings could not be read:\n%1\n\nVistrel uses its defaults for this session and leaves the "
        "stored settings as they are.";

    // The real per-user settings and lock.
    CPatternApp();
    // Settings in `settingsFile` and the lock in `lockFolder` (tests, tools); empty for the real ones.
    CPatternApp(const QString& settingsFile, const QString& lockFolder);
    ~CPatternApp();
    CPatternApp(const CPatternApp&) = delete;
    CPatternApp& operator=(const CPatternApp&) = delete;

    // Names the application, which captions its message boxes, and gives every window the dialog font
    // and the program's icon.
    // The settings and the lock are found by names of their own, so neither moves. Needs a QApplication.
    static void SetUpApplication();

    // Starts up and runs the browser until it closes; returns the exit status (1 when another copy runs).
    int Run();
    // Start-up up to the shown browser; false when another copy runs, after telling the user.
    bool InitInstance();
    int ExitInstance();

    // Shows an error message; a message box unless replaced (tests).
    void SetMessageHandler(std::function<void(const QString&)> handler) { m_showError = std::move(handler); }

    // The running application and its main window, the browser; null when there is none.
    static CPatternApp* Current() { return s_current; }
    CPatternBrowserDlg* MainWindow() const { return m_browser.get(); }
    CSettingsStore& Settings() { return *m_settings; }
    // The folder that holds the single-instance lock: the user's runtime folder, else the temporary one.
    static QString DefaultLockFolder();
    QString LockPath() const;

private:
    void ShowError(const QString& text);
    enum class LockResult { Taken, Held, Unusable };
    // Takes the single-instance lock; false when another copy of this user runs on this host. A lock
    // that cannot be used is reported, and one beside it is taken instead.
    bool TakeLock();
    // Takes the lock at `path`, or says why it cannot be used.
    LockResult TryLockAt(const QString& path, QString* why);

    std::unique_ptr<CSettingsStore> m_settings;
    QString m_lockFolder;
    std::unique_ptr<QLockFile> m_lock; // held for the life of the program
    std::unique_ptr<CPatternBrowserDlg> m_browser;
    std::function<void(const QString&)> m_showError;
    static CPatternApp* s_current;
};

} // namespace vistrel
