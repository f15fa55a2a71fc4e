#include "pattern_app.h"

#include "browser/pattern_browser_dlg.h"
#include "dialogs/dialog_units.h"
#include "resources/built_in_pictures.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLockFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace vistrel {

namespace {

// A lock file is a few short lines; anything larger was not written as one.
constexpr qint64 kMaxLockFileSize = 4096;

// True when process `pid` runs and belongs to this user.
bool IsOwnLiveProcess(qint64 pid) {
#ifdef Q_OS_UNIX
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false; // ended, or someone else's
    const QFileInfo proc(QString("/proc/%1").arg(pid));
    return !proc.exists() || proc.ownerId() == ::getuid();
#else
    return pid > 0;
#endif
}

// True when the lock names no live process of this user on this host: it is empty or garbage, it was
// made on another host, or its process ended or is someone else's.
bool IsLockAbandoned(const QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return true;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true;
    return !IsOwnLiveProcess(pid);
}

} // namespace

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
    QApplication::setWindowIcon(
        QIcon(CBuiltInPictures::Resource(CBuiltInPictures::kIconFolder, CBuiltInPictures::kIcon)));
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

CPatternApp::LockResult CPatternApp::TryLockAt(const QString& path, QString* why) {
    // Reading a lock must never wait or run away: a FIFO, a device or a huge file at the lock's place was
    // not made by a copy of this program and goes. A folder is left alone: it may hold anything.
    const QFileInfo existing(path);
    if (existing.isDir() && !existing.isSymLink()) {
        *why = "it is a folder";
        return LockResult::Unusable;
    }
    if (existing.isSymLink() ||
        (existing.exists() && (!existing.isFile() || existing.size() > kMaxLockFileSize)))
        QFile::remove(path);

    m_lock = std::make_unique<QLockFile>(path);
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return LockResult::Taken;
    if (m_lock->error() == QLockFile::LockFailedError) {
        if (!IsLockAbandoned(*m_lock)) {
            m_lock.reset();
            return LockResult::Held;
        }
        // Taken over, as a dead copy's lock is.
        m_lock->removeStaleLockFile();
        if (m_lock->tryLock(0))
            return LockResult::Taken;
        if (m_lock->error() == QLockFile::LockFailedError && !IsLockAbandoned(*m_lock)) {
            m_lock.reset();
            return LockResult::Held; // another copy took it meanwhile
        }
        *why = "an abandoned lock there cannot be replaced";
    } else {
        *why =
            QFileInfo(path).absoluteDir().exists() ? "it cannot be made there" : "its folder does not exist";
    }
    m_lock.reset();
    return LockResult::Unusable;
}

bool CPatternApp::TakeLock() {
    // Every copy tries the same locks in the same order, so two copies meet at the first usable one.
    const QString paths[] = {LockPath(), QDir(m_lockFolder).filePath(QString(kLockName) + "-2.lock")};
    QStringList reasons;
    for (const QString& path : paths) {
        QString why;
        switch (TryLockAt(path, &why)) {
        case LockResult::Held:
            return false;
        case LockResult::Taken:
            if (path != paths[0])
                ShowError(QString(kLockMoved)
                              .arg(QDir::toNativeSeparators(paths[0]), reasons.first(),
                                   QDir::toNativeSeparators(path)));
            return true;
        case LockResult::Unusable:
            reasons << why;
            break;
        }
    }
    // No lock can be made: the program starts, but the user learns that a second copy would too.
    ShowError(QString(kNoLock).arg(QDir::toNativeSeparators(paths[0]), reasons.first()));
    return true;
}

bool CPatternApp::InitInstance() {
    if (!TakeLock()) {
        ShowError(kAlreadyRunning);
        return false;
    }

    // A store that cannot be read keeps its defaults in memory; that is no failure to write.
    const bool written = m_settings->WriteDefaults();
    if (const QString readError = m_settings->ReadError(); !readError.isEmpty())
        ShowError(QString(kReadFailed).arg(readError));
    if (!written)
        ShowError(kWriteFailed);

    m_browser = std::make_unique<CPatternBrowserDlg>(m_settings.get());
    m_browser->show();
    return true;
}

int CPatternApp::ExitInstance() {
    // Every change reaches the file before the program ends; a failure is told over the browser.
    m_settings->WaitForSaves();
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

} // namespace vistrel
