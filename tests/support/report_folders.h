#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>

namespace vistrel {

// A home folder of the test's own, so that reports go to its Documents (or the home folder itself).
class CTestHome {
public:
    CTestHome() : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", m_dir.path().toUtf8());
        // No user-dirs.dirs there: the documents folder is <home>/Documents.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
    }
    ~CTestHome() {
        qputenv("HOME", m_home);
        qputenv("XDG_CONFIG_HOME", m_config);
    }
    CTestHome(const CTestHome&) = delete;
    CTestHome& operator=(const CTestHome&) = delete;
    QString Path() const { return m_dir.path(); }
    QString Documents() const { return m_dir.filePath("Documents"); }

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
    QByteArray m_config;
};

// Files no bigger than `bytes` while it lasts: writing past that fails as on a full disk (the signal the
// kernel would send instead is ignored meanwhile).
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};

} // namespace vistrel
