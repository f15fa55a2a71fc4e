/*
 * Keeps text settings in the Windows registry or in one INI file, whose wanted values are cached.
 * A read looks at queued changes first, then at the cache, which is loaded again when the file's
 * state on disk differs. A direct write waits for queued saves and runs on the caller's thread; a
 * queued one runs on a worker thread, which leaves its result in a list and signals the store's
 * own thread to merge it. The mutex covers what both threads share; the cache and the pending list
 * are used without it, so callers must keep to one thread.
 */
#include "settings/settings_store.h"

#include "settings/motion_settings.h"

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
    // KnownNames uses this list too, so an entry added here is also read whenever the file is
    // loaded.
    return {CPathEntry::Picture(1),  CPathEntry::Picture(2),  CPathEntry::Picture(3), CPathEntry::Picture(4),
            CPathEntry::kLegibility, CPathEntry::kColorPatch, CPathEntry::kMarquee};
}

// The joined name, such as "Version/Ver", is the key in the cache, in the values kept in memory
// only and in the registry.
QString Name(const QString& section, const QString& entry) {
    return section + '/' + entry;
}

// The entries the program uses, read together when the file is read, so that none of them has to be
// looked up in a large file while a window waits.
QList<QString> KnownNames() {
    QList<QString> names{Name("Version", "Ver"),
                         Name(CMotionSettings::kSection, CMotionSettings::kMarqueeSync),
                         Name(CMotionSettings::kSection, CMotionSettings::kNoticeDismissed)};
    for (const QString& entry : PathEntries())
        names.append(Name(CPathEntry::kSection, entry));
    return names;
}

const QList<QString> kKnownNames = KnownNames();

// Reads a whole regular file without ever waiting on a FIFO or a device that was put in its place.
bool ReadWholeFile(const QString& fileName, QByteArray* data, QString* error) {
    QFile file;
#ifdef Q_OS_UNIX
    // O_NONBLOCK lets the open of a FIFO return at once instead of waiting for a writer. The type
    // is then checked on the open descriptor, so a path swapped after StateOf looked at it is
    // still caught.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = fd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QString("not a regular file");
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // From here the QFile owns the descriptor and closes it on return; only when this open fails
    // must it be closed by hand.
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
    // readAll returns whatever it got before a failure, so only the error state tells a partial
    // read from a whole one. A save built on a partial read would cut off the rest of the file.
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

#ifdef Q_OS_WIN
// With m_native set, the file name stays unset and the file, its cache and the worker thread are
// not used.
CSettingsStore::CSettingsStore()
    : m_native(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Corvalyx",
                                           "Vistrel")) {}
#else
CSettingsStore::CSettingsStore()
    : CSettingsStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     "/Corvalyx/Vistrel.conf") {}
#endif

// SaveEnded is emitted on the worker thread; the queued connection moves the merge to the store's
// thread, once its event loop runs.
CSettingsStore::CSettingsStore(const QString& fileName) : m_fileName(fileName) {
    connect(this, &CSettingsStore::SaveEnded, this, &CSettingsStore::CollectSaves, Qt::QueuedConnection);
}

CSettingsStore::~CSettingsStore() {
    // Every save asked for reaches the file.
    if (m_thread.joinable()) {
        {
            // Without the lock the flag could change just after the worker tested it and before it
            // slept; the wake-up would be missed and join would hang.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
}

CSettingsStore::CFileState CSettingsStore::StateOf(const QString& fileName) {
    CFileState state;
#ifdef Q_OS_UNIX
    struct stat info {};
    // stat follows links, so a linked settings file is judged by its target.
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0) {
        // A path that cannot even be looked at (other than a missing one) cannot be read either.
        state.exists = errno != ENOENT && errno != ENOTDIR;
        return state;
    }
    state.exists = true;
    state.regular = S_ISREG(info.st_mode);
    state.size = info.st_size;
    // Nanoseconds in one number: 5 s and 20 ns give 5000000020, so two writes within one second
    // can still differ.
    state.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    // A file renamed into place has another inode, even when its size and time match the old
    // one's.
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
    // While saves are on their way the file is ours; what they leave is taken in as they end.
    if (m_native || !m_pending.isEmpty())
        return;
    const CFileState now = StateOf(m_fileName);
    // A failed load keeps its state as well, so an unreadable file is not tried again until
    // something about it changes.
    if (!m_loaded || !(now == m_state))
        Load(now);
}

void CSettingsStore::Load(const CFileState& state) const {
    m_loaded = true;
    // This state was taken before the read: if the file changes meanwhile, the next Refresh sees a
    // difference and loads again.
    m_state = state;
    m_values.clear();
    m_readError.clear();
    if (m_names.isEmpty())
        m_names = kKnownNames;
    if (!state.exists)
        return; // nothing stored yet
    QString error;
    QByteArray data;
    if (!state.regular)
        error = "not a regular file";
    else if (state.size > kMaxFileSize)
        error = QString("larger than %1 MB").arg(kMaxFileSize >> 20);
    else
        ReadWholeFile(m_fileName, &data, &error);
    if (!error.isEmpty()) {
        m_readError = QString("%1: %2").arg(QDir::toNativeSeparators(m_fileName), error);
        return;
    }
    // Only the values the program reads are kept, not the file.
    m_values = CIniFile(std::move(data)).Values(m_names);
    // Names the file lacks are cached as empty, so that StoredValue finds them and does not read
    // the file again.
    for (const QString& name : std::as_const(m_names))
        m_values.insert(name, m_values.value(name));
}

QString CSettingsStore::StoredValue(const QString& section, const QString& entry) const {
    const QString name = Name(section, entry);
    if (m_native)
        return m_native->value(name).toString();
    // A value on its way to the file reads as it will be stored.
    for (qsizetype i = m_pending.size() - 1; i >= 0; --i) {
        // Both loops run from the newest change back: with "1" and then "0" waiting for an entry,
        // the answer is "0".
        for (qsizetype c = m_pending[i].size() - 1; c >= 0; --c) {
            const CChange& change = m_pending[i][c];
            if (change.section == section && change.key == entry)
                return change.value;
        }
    }
    Refresh();
    // The cache is empty after a failed load; what WriteDefaults put in memory is all that can be
    // read.
    if (!m_readError.isEmpty())
        return m_memoryOnly.value(name);
    if (const auto it = m_values.constFind(name); it != m_values.cend())
        return *it;
    // A name not read before is looked up in the file on disk, and kept from now on.
    m_names.append(name);
    QByteArray data;
    QString error;
    QString value;
    if (m_state.exists && ReadWholeFile(m_fileName, &data, &error))
        value = CIniFile(std::move(data)).Values({name}).value(name);
    // An empty result is kept too, so asking again for an absent entry costs no second read.
    m_values.insert(name, value);
    return value;
}

QString CSettingsStore::ReadError() const {
    Refresh();
    return m_readError;
}

QString CSettingsStore::ReadString(const QString& section, const QString& entry) const {
    const QString value = StoredValue(section, entry);
    // A missing entry and one stored as empty look the same here, and both give way to the
    // default.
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

// StoredValue counts queued changes as stored, so asking twice for the same value queues it once.
// An empty value for an absent entry is dropped as well, since both read as empty.
QList<CSettingsStore::CChange> CSettingsStore::RealChanges(const QList<CChange>& changes) const {
    QList<CChange> real;
    for (const CChange& change : changes) {
        if (StoredValue(change.section, change.key) != change.value)
            real.append(change);
    }
    return real;
}

// Copies what Run needs, so that the worker does not touch m_names or m_write while the store's
// thread may change them.
CSettingsStore::CSave CSettingsStore::MakeSave(const QList<CChange>& changes) const {
    CSave save;
    save.changes = changes;
    save.names = m_names;
    for (const CChange& change : changes) {
        // The changed entries must be among the names, because Run reads them back to check them.
        if (!save.names.contains(Name(change.section, change.key)))
            save.names.append(Name(change.section, change.key));
    }
    save.write = m_write;
    return save;
}

// Called from Commit on the caller's thread and from Serve on the worker without the lock, so it
// must work on its arguments and locals only.
void CSettingsStore::Run(const QString& fileName, CSave& save) {
    const QString shown = QDir::toNativeSeparators(fileName);
    save.ok = false;
    // The file is read afresh instead of relying on the cache, so entries another program has
    // written since the last load survive. A missing file starts as empty text.
    const CFileState before = StateOf(fileName);
    QByteArray data;
    QString error;
    if (before.exists) {
        if (!before.regular)
            error = "not a regular file";
        else if (before.size > kMaxFileSize)
            error = QString("larger than %1 MB").arg(kMaxFileSize >> 20);
        else
            ReadWholeFile(fileName, &data, &error);
        if (!error.isEmpty()) {
            save.error = QString("%1: %2; a file that cannot be read is not written over").arg(shown, error);
            return;
        }
    }
    // The changes are made in the bytes read, which are all the memory a save takes beyond the values.
    CIniFile file(std::move(data));
    // QByteArray shares its bytes until one holder writes; a second holder here would make Change
    // copy the whole file.
    data = QByteArray();
    file.Change(save.changes);
    save.values = file.Values(save.names);
    // Text in the file that swallows what is added (an open quote, say) would lose the new values.
    QHash<QString, QString> wanted; // the last change of an entry holds
    // In merged saves an entry may come twice: with "1" and then "2", both are checked against
    // "2", the value the text ends up with.
    for (const CChange& change : std::as_const(save.changes))
        wanted.insert(Name(change.section, change.key), change.value);
    for (const CChange& change : std::as_const(save.changes)) {
        if (save.values.value(Name(change.section, change.key)) !=
            wanted.value(Name(change.section, change.key))) {
            // Nothing has been written yet, so a refused save leaves the file as it was.
            save.error = QString("%1: the file holds text that would hide the new value of \"%2\"")
                             .arg(shown, change.key);
            return;
        }
    }
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder)) {
        save.error = QString("%1: the folder cannot be made").arg(QDir::toNativeSeparators(folder));
        return;
    }
    if (!CFileWriter::Replace(fileName, file.Data(), &error, save.write)) {
        save.error = QString("%1: %2").arg(shown, error);
        return;
    }
    for (const QString& name : std::as_const(save.names))
        save.values.insert(name, save.values.value(name));
    // Taken after the write, so that the next Refresh does not mistake the store's own write for
    // an outside change.
    save.state = StateOf(fileName);
    save.ok = true;
}

bool CSettingsStore::Commit(const QList<CChange>& changes) {
    // After the saves asked for before, so that the file takes the changes in order.
    WaitForSaves();
    // Cleared only after the wait, which may have left the error of an earlier queued save here.
    m_writeError.clear();
    const QList<CChange> real = RealChanges(changes);
    if (real.isEmpty())
        return true; // nothing changes, so nothing is written

    if (m_native) {
        for (const CChange& change : real)
            m_native->setValue(Name(change.section, change.key), change.value);
        // setValue may only hold the value in memory; sync writes it out, and the status is
        // meaningful after that.
        m_native->sync();
        if (m_native->status() != QSettings::NoError) {
            m_writeError = "the settings could not be written to the registry";
            return false;
        }
        return true;
    }

    // RealChanges has gone through Refresh by now, so this error describes the file as it was just
    // found.
    if (!m_readError.isEmpty()) {
        m_writeError = m_readError + "; a file that cannot be read is not written over";
        return false;
    }
    CSave save = MakeSave(real);
    Run(m_fileName, save);
    if (!save.ok) {
        m_writeError = save.error;
        return false;
    }
    // Run gave a value for each name in m_names, and none was added meanwhile, so the whole cache
    // can be replaced.
    m_values = std::move(save.values);
    m_state = save.state;
    m_loaded = true;
    return true;
}

// True means that the save was queued or not needed; a later failure comes through SaveFailed and
// m_writeError.
bool CSettingsStore::SaveStrings(const QString& section, const QList<std::pair<QString, QString>>& values) {
    QList<CChange> changes;
    for (const auto& [entry, value] : values)
        changes.append({section, entry, value});
    m_writeError.clear();
    const QList<CChange> real = RealChanges(changes);
    if (real.isEmpty())
        return true;
    if (m_native || !m_readError.isEmpty())
        return Commit(real); // the registry is quick; an unreadable file is refused at once
    // One list for each queued call, in queue order: TakeEndedSaves removes them from the front by
    // count. Until then reads see these values and Refresh leaves the file alone.
    m_pending.append(real);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(MakeSave(real));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Serve(); });
    }
    m_wake.notify_all();
    return true;
}

void CSettingsStore::Serve() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
        // Stopping alone does not end the loop: saves still in the queue are written first.
        if (m_queue.empty())
            return;
        // Saves waiting together make one write: the later change of an entry holds.
        CSave save = std::move(m_queue.front());
        m_queue.pop_front();
        while (!m_queue.empty()) {
            save.changes += m_queue.front().changes;
            for (const QString& name : std::as_const(m_queue.front().names)) {
                if (!save.names.contains(name))
                    save.names.append(name);
            }
            save.write = m_queue.front().write;
            // The counts add up, so that the pending lists of all the merged calls are removed
            // together.
            save.asked += m_queue.front().asked;
            m_queue.pop_front();
        }
        // Set before the lock is released: the queue is already empty, and WaitForSaves would
        // otherwise take the save for finished.
        m_busy = true;
        lock.unlock();
        Run(m_fileName, save);
        lock.lock();
        m_busy = false;
        m_ended.push_back(std::move(save));
        m_wake.notify_all();
        // Emitting without the lock lets a directly connected slot call methods that take the
        // mutex.
        lock.unlock();
        emit SaveEnded();
        lock.lock();
    }
}

void CSettingsStore::CollectSaves() {
    TakeEndedSaves();
}

// The list is swapped out under the lock and handled after it, since a slot of SaveFailed may call
// back into the store.
int CSettingsStore::TakeEndedSaves() {
    std::deque<CSave> ended;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ended.swap(m_ended);
    }
    int failed = 0;
    for (CSave& save : ended) {
        // Removed on failure too, so reads return to the value last known from the file.
        for (int i = 0; i < save.asked && !m_pending.isEmpty(); ++i)
            m_pending.removeFirst();
        if (save.ok) {
            // Merged, not replaced: names first read while the save was running are absent from it
            // and must stay cached.
            for (auto it = save.values.cbegin(); it != save.values.cend(); ++it)
                m_values.insert(it.key(), it.value());
            m_state = save.state;
            m_loaded = true;
        } else {
            ++failed;
            m_writeError = save.error;
            emit SaveFailed(save.error);
        }
    }
    return failed;
}

bool CSettingsStore::WaitForSaves() {
    if (m_pending.isEmpty())
        return true;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The results may already be waiting, unsignalled; then this returns at once, and the
        // later CollectSaves finds an empty list.
        m_wake.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }
    return TakeEndedSaves() == 0;
}

QString CSettingsStore::ProgramDirectory() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + '/');
}

// The directory must end in a separator, since "Image" is appended directly; the result ends in
// one too, ready for a file name.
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
    // Any version but the one left as is gets replaced; Commit drops the change if the right one
    // is already stored.
    if (StoredValue("Version", "Ver") != kVersionLeftAsIs)
        changes.append({"Version", "Ver", kVersionWritten});
    for (const QString& entry : PathEntries()) {
        if (StoredValue(CPathEntry::kSection, entry).isEmpty())
            changes.append({CPathEntry::kSection, entry, DefaultValue(CPathEntry::kSection, entry)});
    }
    // The defaults then live in memory for this run, and true is returned although nothing was
    // written.
    if (!ReadError().isEmpty()) {
        for (const CChange& change : changes)
            m_memoryOnly.insert(Name(change.section, change.key), change.value);
        return true;
    }
    return Commit(changes);
}

} // namespace vistrel
