#include "app/pattern_app.h"

#include "app/settings_store.h"
#include "browser/pattern_browser_dlg.h"
#include "dialogs/dialog_units.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLockFile>
#include <QMessageBox>
#include <QStandardPaths>

CPatternApp* CPatternApp::s_current = nullptr;

CPatternApp::CPatternApp() : CPatternApp(QString(), QString()) {}

CPatternApp::CPatternApp(const QString& settingsFile, const QString& lockFolder)
    : m_settings(settingsFile.isEmpty() ? std::make_unique<CSettingsStore>()
                                        : std::make_unique<CSettingsStore>(settingsFile)),
      m_lockFolder(lockFolder.isEmpty() ? DefaultLockFolder() : lockFolder) {
    s_current = this;
}

CPatternApp::~CPatternApp() {
    m_browser.reset();
    if (s_current == this)
        s_current = nullptr;
}

void CPatternApp::SetUpApplication() {
    QCoreApplication::setApplicationName(kApplicationName);
    QApplication::setFont(DialogFont());
}

QString CPatternApp::DefaultLockFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    return folder;
}

QString CPatternApp::LockPath() const {
    return QDir(m_lockFolder).filePath(QString(kLockName) + ".lock");
}

void CPatternApp::ShowError(const QString& text) {
    if (m_showError)
        m_showError(text);
    else
        QMessageBox::critical(nullptr, kApplicationName, text);
}

bool CPatternApp::InitInstance() {
    QApplication::setWindowIcon(QIcon(":/icons/137.png"));
    // A lock left by a copy that died is taken over: its process no longer exists.
    m_lock = std::make_unique<QLockFile>(LockPath());
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError) {
            m_lock.reset();
            ShowError(kAlreadyRunning);
            return false;
        }
        // A folder where no lock can be made must not keep the program from starting.
        m_lock.reset();
    }

    if (!m_settings->WriteDefaults())
        ShowError(kWriteFailed);

    m_browser = std::make_unique<CPatternBrowserDlg>(m_settings.get());
    m_browser->show();
    return true;
}

int CPatternApp::ExitInstance() {
    m_browser.reset();
    return 0;
}

int CPatternApp::Run() {
    if (!InitInstance()) {
        ExitInstance();
        return 1;
    }
    QObject::connect(m_browser.get(), &QDialog::finished, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    const int status = QApplication::exec();
    ExitInstance();
    return status;
}
