#pragma once

#include "settings/file_writer.h"
#include "settings/ini_file.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

class QSettings;

namespace vistrel {

// The entries of section "Path": the user's pictures and texts.
struct CPathEntry {
    static constexpr const char* kSection = "Path";
    static constexpr const char* kLegibility = "Legibility1";
    static constexpr const char* kMarquee = "Marquee";
    static constexpr const char* kColorPatch = "Color Patch 3";
    // The entry of picture 1..4, "Image1".."Image4".
    static QString Picture(int n) { return QString("Image%1").arg(n); }
};

// The user's settings: string values by section and entry, kept per user (on Linux in
// $XDG_CONFIG_HOME/Corvalyx/Vistrel.conf). A missing value reads as the empty string.
//
// The file is read once and read again only when it changed on disk; the values the program uses are
// kept, the file's bytes are not. A write happens only when a value really changes; it replaces the
// whole file in one step and keeps every byte it does not concern, so a failed write leaves the old file
// whole. A file that cannot be read (not a regular file, no permission) is never written: the store
// then keeps its values in memory for the session.
//
// SaveStrings hands a change to a thread of the store's own, so that a window never waits for a large
// file to be written: reads answer the new values at once, saves reach the file in the order they were
// asked for, and a save that fails is announced by SaveFailed and its values read as stored again.
class CSettingsStore : public QObject {
    Q_OBJECT
public:
    // The real per-user store.
    CSettingsStore();
    // A store in the given file (tests, tools).
    explicit CSettingsStore(const QString& fileName);
    ~CSettingsStore();
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    QString ReadString(const QString& section, const QString& entry) const;
    // False when the value could not be stored; the stored value then stays as it was.
    bool WriteString(const QString& section, const QString& entry, const QString& value);
    // Stores several entries of `section` in one write: all of them or, on failure, none. Waits for
    // the saves asked for before.
    bool WriteStrings(const QString& section, const QList<std::pair<QString, QString>>& values);
    // Stores several entries of `section` as WriteStrings does, but on the store's thread: returns at
    // once, false only when the store cannot be written at all (WriteError says why); a failure found
    // while writing comes as SaveFailed.
    bool SaveStrings(const QString& section, const QList<std::pair<QString, QString>>& values);
    // Waits until every save asked for has ended and announces the failed ones; false when one failed.
    bool WaitForSaves();
    // Whether a save asked for has not yet been announced as ended.
    bool IsSaving() const { return !m_pending.isEmpty(); }

    // Writes the default of every empty setting and the version mark; false when any write failed.
    // A store that cannot be read takes the defaults in memory only.
    bool WriteDefaults();
    // The value start-up writes when `entry` of `section` is empty; empty for unknown entries.
    static QString DefaultValue(const QString& section, const QString& entry);
    // The folder of the running executable, ending in a separator.
    static QString ProgramDirectory();
    // The folder of the default pictures, ending in a separator: "Image" beside the executable in a
    // build tree, else the installed data folder.
    static QString PictureDirectory(const QString& programDirectory = ProgramDirectory());

    // Makes ReadString answer empty values with their defaults, for renders that must not write.
    void SetDefaultsWhenEmpty(bool on) { m_defaultsWhenEmpty = on; }

    // Why the stored settings could not be read; empty when they could (a missing file reads as empty).
    QString ReadError() const;
    // Why the last write failed; empty when it succeeded.
    QString WriteError() const { return m_writeError; }
    // Replaces how the file's bytes are written (tests make a write fail part-way).
    void SetWriteFunction(CFileWriter::WriteFunction write) { m_write = std::move(write); }

    static constexpr const char* kVersionLeftAsIs = "3.50.01";
    static constexpr const char* kVersionWritten = "3.00.01";
    static constexpr const char* kMakerAddress = "WWW.CORVALYX.EXAMPLE";
    static constexpr const char* kSisterAddress = "WWW.VISTREL.EXAMPLE";

signals:
    // A save of SaveStrings failed; `error` names the file and the reason, and the values it held read
    // as stored again. Sent on the store's own thread.
    void SaveFailed(const QString& error);
    // Sent by the store's thread when a save ended (internal).
    void SaveEnded();

private slots:
    // Takes in the saves that ended.
    void CollectSaves();

private:
    using CChange = CIniFile::CChange;
    // Identifies one state of the file on disk, so that a change made from outside is noticed.
    struct CFileState {
        bool exists = false;
        bool regular = false;
        qint64 size = 0;
        qint64 modified = 0;
        quint64 node = 0;
        bool operator==(const CFileState& o) const {
            return exists == o.exists && regular == o.regular && size == o.size && modified == o.modified &&
                   node == o.node;
        }
    };
    static CFileState StateOf(const QString& fileName);
    // One write of the file: what it asks and what came of it.
    struct CSave {
        QList<CChange> changes;
        QList<QString> names; // the values to read back from the file written
        CFileWriter::WriteFunction write;
        int asked = 1; // the saves of SaveStrings it makes
        bool ok = false;
        QString error;
        QHash<QString, QString> values;
        CFileState state;
    };
    // Reads the file, makes the changes and replaces it; fills in the result. Runs on any thread.
    static void Run(const QString& fileName, CSave& save);
    // The store's thread: runs the saves asked for, one write for all those waiting.
    void Serve();
    // Takes in the saves that ended, announcing the failed ones; how many failed.
    int TakeEndedSaves();
    // Reads the file again when it changed on disk since it was last read.
    void Refresh() const;
    void Load(const CFileState& state) const;
    QString StoredValue(const QString& section, const QString& entry) const;
    // The changes of `changes` that change a stored value.
    QList<CChange> RealChanges(const QList<CChange>& changes) const;
    bool Commit(const QList<CChange>& changes);
    CSave MakeSave(const QList<CChange>& changes) const;

    QString m_fileName;
    std::unique_ptr<QSettings> m_native; // the registry, where the platform keeps settings there
    bool m_defaultsWhenEmpty = false;
    CFileWriter::WriteFunction m_write;
    QString m_writeError;

    mutable bool m_loaded = false;
    mutable CFileState m_state;
    mutable QHash<QString, QString> m_values; // "section/entry" -> value as stored, for the names read
    mutable QList<QString> m_names;           // the names whose values are kept
    mutable QString m_readError;
    QHash<QString, QString> m_memoryOnly; // values of a store that cannot be read
    QList<QList<CChange>> m_pending;      // the saves not yet announced as ended, oldest first

    // Shared with the store's thread.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<CSave> m_queue; // saves not yet started
    std::deque<CSave> m_ended; // saves ended and not yet taken in
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace vistrel
