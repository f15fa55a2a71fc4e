/*
 * Checks which values WriteDefaults fills in, which it leaves alone, and how the store reads text
 * and reports failure. Most tests work on a CTempSettings file of their own: they prepare values,
 * call WriteDefaults and then read the result, often through another store on the same path. The
 * picture folder test needs no settings file, since PictureDirectory is given the program's folder
 * directly.
 */
#include "app/settings_store.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Setting {
    const char* section;
    const char* entry;
};

// Used to check that no setting is left empty after a first start; a new default is covered by
// that loop once it is listed here.
const Setting kAllSettings[] = {{"Version", "Ver"},        {"Path", "Image1"}, {"Path", "Image2"},
                                {"Path", "Image3"},        {"Path", "Image4"}, {"Path", "Legibility1"},
                                {"Path", "Color Patch 3"}, {"Path", "Marquee"}};

} // namespace

TEST(SettingsStore, FirstStartWritesEveryDefault) {
    CTempSettings temp;
    ASSERT_TRUE(temp.Store().WriteDefaults());
    const QString dir = CSettingsStore::ProgramDirectory();
    // File names are appended directly to this folder, as with Vistrel.ini below, so the separator
    // must already be there.
    ASSERT_TRUE(dir.endsWith(QDir::separator()));
    // Read back through a second store: the values are in the file, not only in memory.
    QSettings file(temp.Path(), QSettings::IniFormat);
    EXPECT_EQ(file.value("Version/Ver").toString(), "3.00.01");
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(file.value(QString("Path/Image%1").arg(i)).toString(),
                  CSettingsStore::PictureDirectory() + QString::number(i) + ".jpg");
    EXPECT_EQ(file.value("Path/Legibility1").toString(), "WWW.CORVALYX.EXAMPLE");
    EXPECT_EQ(file.value("Path/Color Patch 3").toString(), dir + "Vistrel.ini");
    EXPECT_EQ(file.value("Path/Marquee").toString(), "WWW.VISTREL.EXAMPLE");
    for (const Setting& s : kAllSettings)
        EXPECT_FALSE(temp.Store().ReadString(s.section, s.entry).isEmpty()) << s.entry;
}

// A build tree has the pictures beside the program; an installed program finds them in its data folder.
TEST(SettingsStore, DefaultPicturesLieBesideTheProgramOrInTheDataFolder) {
    QTemporaryDir root;
    const QString program = root.filePath("usr/bin") + '/';
    ASSERT_TRUE(QDir().mkpath(program));
    // The macro is a string literal that joins with "/Image" at compile time. cleanPath resolves
    // any ".." steps and drops a trailing slash, so one is added back to match the folder
    // PictureDirectory returns.
    const QString installed = QDir::cleanPath(program + VISTREL_DATA_FROM_PROGRAM "/Image") + '/';
    // If the data folder lay below the program's folder, the two answers would be harder to tell
    // apart.
    EXPECT_FALSE(installed.startsWith(program));
    EXPECT_EQ(QDir::fromNativeSeparators(CSettingsStore::PictureDirectory(program)), installed);
    // The order matters: the first lookup ran without an Image folder beside the program, and
    // creating it now must change the answer for the same argument.
    ASSERT_TRUE(QDir().mkpath(program + "Image"));
    EXPECT_EQ(QDir::fromNativeSeparators(CSettingsStore::PictureDirectory(program)), program + "Image/");
}

TEST(SettingsStore, VersionMarkIsKeptOnlyWhenItIs350) {
    // The match is exact text, not a comparison of version numbers: "3.50.1" and "3.50.01" with a
    // trailing space are both replaced, just like an older or empty mark.
    const struct {
        const char* stored;
        const char* after;
    } cases[] = {{"3.50.01", "3.50.01"}, {"2.0", "3.00.01"},      {"3.00.01", "3.00.01"},
                 {"3.50.1", "3.00.01"},  {"3.50.01 ", "3.00.01"}, {"", "3.00.01"}};
    for (const auto& c : cases) {
        // A fresh file for each case keeps the mark written by one from reaching the next.
        CTempSettings temp;
        ASSERT_TRUE(temp.Store().WriteString("Version", "Ver", c.stored));
        ASSERT_TRUE(temp.Store().WriteDefaults());
        EXPECT_EQ(CSettingsStore(temp.Path()).ReadString("Version", "Ver"), c.after) << c.stored;
    }
}

TEST(SettingsStore, NonEmptyValuesAreNeverOverwritten) {
    CTempSettings temp;
    CSettingsStore& store = temp.Store();
    // A picture that does not exist stays: only empty values are replaced.
    ASSERT_TRUE(store.WriteString("Path", "Image2", "/no/such/picture.jpg"));
    ASSERT_TRUE(store.WriteString("Path", "Legibility1", "My own text"));
    // The one empty value among the four, so the only one of them that WriteDefaults may fill in.
    ASSERT_TRUE(store.WriteString("Path", "Marquee", ""));
    ASSERT_TRUE(store.WriteString("Path", "Color Patch 3", "x"));
    ASSERT_TRUE(store.WriteDefaults());
    ASSERT_TRUE(store.WriteDefaults()); // a second start changes nothing more
    const CSettingsStore reread(temp.Path());
    EXPECT_EQ(reread.ReadString("Path", "Image2"), "/no/such/picture.jpg");
    EXPECT_EQ(reread.ReadString("Path", "Legibility1"), "My own text");
    EXPECT_EQ(reread.ReadString("Path", "Marquee"), "WWW.VISTREL.EXAMPLE");
    EXPECT_EQ(reread.ReadString("Path", "Color Patch 3"), "x");
}

TEST(SettingsStore, TextWithCommasEditedByHandStaysText) {
    CTempSettings temp;
    QFile file(temp.Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // QSettings takes an unquoted comma in an INI value as a list separator, and a list of two
    // strings converts to an empty string with toString(). A plain read would therefore lose the
    // text, and WriteDefaults would take the setting for empty and replace it.
    file.write("[Path]\nLegibility1=HELLO, WORLD\n");
    file.close();
    // Opened after the file is written and closed, so that it reads the edited text.
    CSettingsStore store(temp.Path());
    EXPECT_EQ(store.ReadString("Path", "Legibility1"), "HELLO, WORLD");
    ASSERT_TRUE(store.WriteDefaults());
    EXPECT_EQ(CSettingsStore(temp.Path()).ReadString("Path", "Legibility1"), "HELLO, WORLD");
}

TEST(SettingsStore, FailedWriteIsReported) {
    CTempSettings temp;
    // A settings file whose folder cannot exist: its parent is a plain file.
    const QString blocker = temp.Folder() + "/blocker";
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CSettingsStore store(blocker + "/Corvalyx/Vistrel.conf");
    // Both calls must return the failure themselves, so neither may put off the disk write until
    // after it returns.
    EXPECT_FALSE(store.WriteString("Path", "Marquee", "x"));
    EXPECT_FALSE(store.WriteDefaults());
}
