#pragma once

#include <QString>

#include <memory>

class QSettings;

// The user's settings: string values by section and entry, kept per user (on Linux in
// $XDG_CONFIG_HOME/Corvalyx/Vistrel.conf). A missing value reads as the empty string.
class CSettingsStore {
public:
    // The real per-user store.
    CSettingsStore();
    // A store in the given file (tests, tools).
    explicit CSettingsStore(const QString& fileName);
    ~CSettingsStore();
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    QString ReadString(const QString& section, const QString& entry) const;
    // False when the value could not be stored.
    bool WriteString(const QString& section, const QString& entry, const QString& value);

    // Writes the default of every empty setting and the version mark; false when any write failed.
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

    static constexpr const char* kVersionKeep = "3.50.01";
    static constexpr const char* kVersionMark = "3.00.01";
    static constexpr const char* kMakerAddress = "WWW.CORVALYX.EXAMPLE";
    static constexpr const char* kSisterAddress = "WWW.VISTREL.EXAMPLE";

private:
    std::unique_ptr<QSettings> m_settings;
    bool m_defaultsWhenEmpty = false;
};
