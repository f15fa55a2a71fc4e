#include "settings/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vistrel {

namespace {

// Larger files are not settings of ours; reading them would only cost memory.
constexpr qint64 kMaxFileSize = qint64(512) << 20;

// The entries of section "Path" that start-up fills with their defaults.
QStringList PathEntries() {
    return {CPathEntry::Picture(1),  CPathEntry::Picture(2),  CPathEntry::Picture(3), CPathEntry::Picture(4),
            CPathEntry::kLegibility, CPathEntry::kColorPatch, CPathEntry::kMarquee};
}

QString Name(const QString& section, const QString& entry) {
    return section + '/' + entry;
}

// The entries the program uses, read together when the file is read.
QList<QString> KnownNames() {
    QList<QString> names{Name("Version", "Ver")};
    for (const QString& entry : PathEntries())
        names.append(Name(CPathEntry::kSection, entry));
    return names;
}

const QList<QString> kKnownNames = KnownNames();

// Reads a whole regular file without ever waiting on a FIFO or a device that was put in its place.
bool ReadWholeFile(const QString& fileName, QByteArray* data, QString* error) {
    QFile file;
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = fd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QString("not a regular file");
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = file.errorString();
        return false;
    }
#else
    file.setFileName(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
#endif
    *data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

#ifdef Q_OS_WIN
CSettingsStore::CSettingsStore()
    : m_native(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Corvalyx",
                                           "Vistrel")) {}
#else
CSettingsStore::CSettingsStore()
    : CSettingsStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     "/Corvalyx/Vistrel.conf") {}
#endif

CSettingsStore::CSettingsStore(const QString& fileName) : m_fileName(fileName) {}

CSettingsStore::~CSettingsStore() = default;

CSettingsStore::CFileState CSettingsStore::StateOf(const QString& fileName) {
    CFileState state;
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0) {
        // A path that cannot even be looked at (other than a missing one) cannot be read either.
        state.exists = errno != ENOENT && errno != ENOTDIR;
        return state;
    }
    state.exists = true;
    state.regular = S_ISREG(info.st_mode);
    state.size = info.st_size;
    state.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    state.node = quint64(info.st_ino);
#else
    const QFileInfo info(fileName);
    state.exists = info.exists();
    state.regular = info.isFile();
    state.size = info.size();
    state.modified = info.lastModified().toMSecsSinceEpoch();
#endif
    return state;
}

void CSettingsStore::Refresh() const {
    if (m_native)
        return;
    const CFileState now = StateOf(m_fileName);
    if (!m_loaded || !(now == m_state))
        Load(now);
}

void CSettingsStore::Load(const CFileState& state) const {
    m_loaded = true;
    m_state = state;
    m_data.clear();
    m_spans.clear();
    m_values.clear();
    m_readError.clear();
    if (!state.exists)
        return; // nothing stored yet
    QString error;
    if (!state.regular)
        error = "not a regular file";
    else if (state.size > kMaxFileSize)
        error = QString("larger than %1 MB").arg(kMaxFileSize >> 20);
    else if (!ReadWholeFile(m_fileName, &m_data, &error))
        m_data.clear();
    if (!error.isEmpty()) {
        m_readError = QString("%1: %2").arg(QDir::toNativeSeparators(m_fileName), error);
        return;
    }
    // Values are decoded when asked for: a huge one that nothing reads costs no time.
    m_spans = CIniFile(m_data).Find(kKnownNames);
}

QString CSettingsStore::StoredValue(const QString& section, const QString& entry) const {
    const QString name = Name(section, entry);
    if (m_native)
        return m_native->value(name).toString();
    Refresh();
    if (!m_readError.isEmpty())
        return m_memoryOnly.value(name);
    if (const auto it = m_values.constFind(name); it != m_values.cend())
        return *it;
    const CIniFile file(m_data);
    QString value;
    if (const auto span = m_spans.constFind(name); span != m_spans.cend())
        value = file.ValueAt(*span);
    else if (!kKnownNames.contains(name))
        value = file.Values({name}).value(name);
    m_values.insert(name, value);
    return value;
}

QString CSettingsStore::ReadError() const {
    Refresh();
    return m_readError;
}

QString CSettingsStore::ReadString(const QString& section, const QString& entry) const {
    const QString value = StoredValue(section, entry);
    if (value.isEmpty() && m_defaultsWhenEmpty)
        return DefaultValue(section, entry);
    return value;
}

bool CSettingsStore::WriteString(const QString& section, const QString& entry, const QString& value) {
    return Commit({{section, entry, value}});
}

bool CSettingsStore::WriteStrings(const QString& section, const QList<std::pair<QString, QString>>& values) {
    QList<CChange> changes;
    for (const auto& [entry, value] : values)
        changes.append({section, entry, value});
    return Commit(changes);
}

bool CSettingsStore::Commit(const QList<CChange>& changes) {
    m_writeError.clear();
    QList<CChange> real;
    for (const CChange& change : changes) {
        if (StoredValue(change.section, change.key) != change.value)
            real.append(change);
    }
    if (real.isEmpty())
        return true; // nothing changes, so nothing is written

    if (m_native) {
        for (const CChange& change : real)
            m_native->setValue(Name(change.section, change.key), change.value);
        m_native->sync();
        if (m_native->status() != QSettings::NoError) {
            m_writeError = "the settings could not be written to the registry";
            return false;
        }
        return true;
    }

    if (!m_readError.isEmpty()) {
        m_writeError = m_readError + "; a file that cannot be read is not written over";
        return false;
    }
    QList<QString> names;
    for (const CChange& change : real)
        names.append(Name(change.section, change.key));
    const QByteArray data = CIniFile(m_data).WithChanges(real);
    // Text in the file that swallows what is added (an open quote, say) would lose the new values.
    const QHash<QString, QString> written = CIniFile(data).Values(names);
    for (const CChange& change : real) {
        if (written.value(Name(change.section, change.key)) != change.value) {
            m_writeError = QString("%1: the file holds text that would hide the new value of \"%2\"")
                               .arg(QDir::toNativeSeparators(m_fileName), change.key);
            return false;
        }
    }
    QString error;
    const QString folder = QFileInfo(m_fileName).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_writeError = QString("%1: the folder cannot be made").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    if (!CFileWriter::Replace(m_fileName, data, &error, m_write)) {
        m_writeError = QString("%1: %2").arg(QDir::toNativeSeparators(m_fileName), error);
        return false;
    }
    m_data = data;
    m_state = StateOf(m_fileName);
    m_spans = CIniFile(m_data).Find(kKnownNames);
    for (const CChange& change : real)
        m_values.insert(Name(change.section, change.key), change.value);
    return true;
}

QString CSettingsStore::ProgramDirectory() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + '/');
}

QString CSettingsStore::PictureDirectory(const QString& programDirectory) {
    const QString program = QDir::fromNativeSeparators(programDirectory);
    QString dir = program + "Image";
    if (!QFileInfo(dir).isDir())
        dir = QDir::cleanPath(program + VISTREL_DATA_FROM_PROGRAM "/Image");
    return QDir::toNativeSeparators(dir + '/');
}

QString CSettingsStore::DefaultValue(const QString& section, const QString& entry) {
    if (section == "Version" && entry == "Ver")
        return kVersionWritten;
    if (section != CPathEntry::kSection)
        return {};
    const QString dir = ProgramDirectory();
    for (int i = 1; i <= 4; ++i) {
        if (entry == CPathEntry::Picture(i))
            return PictureDirectory(dir) + QString("%1.jpg").arg(i);
    }
    if (entry == CPathEntry::kLegibility)
        return kMakerAddress;
    if (entry == CPathEntry::kColorPatch)
        return dir + "Vistrel.ini";
    if (entry == CPathEntry::kMarquee)
        return kSisterAddress;
    return {};
}

bool CSettingsStore::WriteDefaults() {
    // Every default goes in one write of the file, whose result is the step's.
    QList<CChange> changes;
    if (StoredValue("Version", "Ver") != kVersionLeftAsIs)
        changes.append({"Version", "Ver", kVersionWritten});
    for (const QString& entry : PathEntries()) {
        if (StoredValue(CPathEntry::kSection, entry).isEmpty())
            changes.append({CPathEntry::kSection, entry, DefaultValue(CPathEntry::kSection, entry)});
    }
    if (!ReadError().isEmpty()) {
        for (const CChange& change : changes)
            m_memoryOnly.insert(Name(change.section, change.key), change.value);
        return true;
    }
    return Commit(changes);
}

} // namespace vistrel
