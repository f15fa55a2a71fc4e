/*
 * Keeps text settings in a QSettings object under "section/entry" keys and supplies defaults for
 * empty ones. WriteDefaults stores the defaults, while ReadString, with m_defaultsWhenEmpty on,
 * only answers with them and stores nothing. Path defaults are built from the executable's folder,
 * so a QCoreApplication must exist before they are asked for.
 */
#include "app/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

CSettingsStore::CSettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Corvalyx",
                                             "Vistrel")) {}

CSettingsStore::CSettingsStore(const QString& fileName)
    : m_settings(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

// Defined here, where QSettings is a complete type, as the unique_ptr needs to delete it.
CSettingsStore::~CSettingsStore() = default;

QString CSettingsStore::ReadString(const QString& section, const QString& entry) const {
    const QVariant stored = m_settings->value(section + '/' + entry);
    // A text with commas typed into the file by hand reads back as a list: keep it as the text it was.
    const QString value =
        stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(", ") : stored.toString();
    if (value.isEmpty() && m_defaultsWhenEmpty)
        return DefaultValue(section, entry);
    return value;
}

bool CSettingsStore::WriteString(const QString& section, const QString& entry, const QString& value) {
    m_settings->setValue(section + '/' + entry, value);
    // Forces the write now, so the status below can report a failure to reach the file.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString CSettingsStore::ProgramDirectory() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + '/');
}

QString CSettingsStore::PictureDirectory(const QString& programDirectory) {
    // The argument must end in a separator, because names are appended directly: "/opt/x/" gives
    // "/opt/x/Image".
    const QString program = QDir::fromNativeSeparators(programDirectory);
    QString dir = program + "Image";
    if (!QFileInfo(dir).isDir())
        dir = QDir::cleanPath(program + VISTREL_DATA_FROM_PROGRAM "/Image");
    return QDir::toNativeSeparators(dir + '/');
}

QString CSettingsStore::DefaultValue(const QString& section, const QString& entry) {
    if (section == "Version" && entry == "Ver")
        return kVersionMark;
    if (section != "Path")
        return {};
    const QString dir = ProgramDirectory();
    // "Image2" gives 2.jpg in the picture folder; "Image5" matches nothing and ends as an empty
    // string.
    for (int i = 1; i <= 4; ++i) {
        if (entry == QString("Image%1").arg(i))
            return PictureDirectory(dir) + QString("%1.jpg").arg(i);
    }
    if (entry == "Legibility1")
        return kMakerAddress;
    if (entry == "Color Patch 3")
        return dir + "Vistrel.ini";
    if (entry == "Marquee")
        return kSisterAddress;
    return {};
}

bool CSettingsStore::WriteDefaults() {
    // Every default is set first and stored in one go: one write of the file, whose result is the step's.
    if (ReadString("Version", "Ver") != kVersionKeep)
        m_settings->setValue("Version/Ver", kVersionMark);
    for (const char* entry :
         {"Image1", "Image2", "Image3", "Image4", "Legibility1", "Color Patch 3", "Marquee"}) {
        // Relies on m_defaultsWhenEmpty being off: with it on, ReadString answers with the
        // default, the entry no longer looks empty and nothing is stored.
        if (ReadString("Path", entry).isEmpty())
            m_settings->setValue(QString("Path/") + entry, DefaultValue("Path", entry));
    }
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
