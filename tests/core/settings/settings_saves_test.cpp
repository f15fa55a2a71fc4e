// Saves on the store's own thread: in order, never lost, and every failure told.
#include "settings/ini_file.h"
#include "settings/settings_store.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

using namespace vistrel;

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ReadBack(const QString& path, const QString& section, const QString& entry) {
    return CSettingsStore(path).ReadString(section, entry);
}

CFileWriter::WriteFunction HalfWrites() {
    return [](QIODevice& device, const char* data, qint64 size) { return device.write(data, size / 2); };
}

} // namespace

TEST(SettingsSaves, ReachTheFileInTheOrderAskedAndReadAsSavedAtOnce) {
    CTempSettings temp;
    CSettingsStore& store = temp.Store();
    ASSERT_TRUE(store.WriteString("Path", "Marquee", "FIRST"));
    std::atomic<int> writes{0};
    store.SetWriteFunction([&writes](QIODevice& device, const char* data, qint64 size) {
        ++writes;
        return device.write(data, size);
    });
    for (int i = 1; i <= 20; ++i) {
        ASSERT_TRUE(store.SaveStrings("Path", {{"Legibility1", QString("TEXT %1").arg(i)}}));
        // The window reads what it saved, before the file has it.
        EXPECT_EQ(store.ReadString("Path", "Legibility1"), QString("TEXT %1").arg(i));
    }
    ASSERT_TRUE(store.SaveStrings("Path", {{"Marquee", "SECOND"}, {"Image1", "/one.jpg"}}));
    ASSERT_TRUE(store.SaveStrings("Motion", {{"Marquee Sync", "1"}}));
    // A write on the window's thread comes after the saves asked for before it.
    ASSERT_TRUE(store.WriteString("Path", "Marquee", "THIRD"));
    EXPECT_FALSE(store.IsSaving());
    EXPECT_TRUE(store.WaitForSaves());
    EXPECT_EQ(ReadBack(temp.Path(), "Path", "Legibility1"), "TEXT 20");
    EXPECT_EQ(ReadBack(temp.Path(), "Path", "Image1"), "/one.jpg");
    EXPECT_EQ(ReadBack(temp.Path(), "Path", "Marquee"), "THIRD");
    EXPECT_EQ(ReadBack(temp.Path(), "Motion", "Marquee Sync"), "1");
    EXPECT_GE(writes, 1);
    // What is already stored is no save at all.
    const int before = writes;
    ASSERT_TRUE(store.SaveStrings("Path", {{"Marquee", "THIRD"}}));
    EXPECT_FALSE(store.IsSaving());
    EXPECT_EQ(writes, before);
}

TEST(SettingsSaves, AFailedSaveIsToldAndItsValuesReadAsStoredAgain) {
    CTempSettings temp;
    CSettingsStore& store = temp.Store();
    ASSERT_TRUE(store.WriteStrings("Path", {{"Legibility1", "OLD"}, {"Marquee", "MOVING"}}));
    const QByteArray old = ReadBytes(temp.Path());
    QSignalSpy failures(&store, &CSettingsStore::SaveFailed);
    store.SetWriteFunction(HalfWrites());
    ASSERT_TRUE(store.SaveStrings("Path", {{"Legibility1", QString("NEW ").repeated(10000)}}));
    // Told on the window's thread once the save ended, without being waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return failures.count() == 1; }, 10000));
    EXPECT_FALSE(store.IsSaving());
    const QString error = failures.at(0).at(0).toString();
    EXPECT_TRUE(error.startsWith(temp.Path() + ": ")) << error.toStdString();
    EXPECT_EQ(store.WriteError(), error);
    EXPECT_EQ(store.ReadString("Path", "Legibility1"), "OLD");
    EXPECT_EQ(ReadBytes(temp.Path()), old);

    // A later save that works holds its own change and nothing of the failed one.
    ASSERT_TRUE(store.SaveStrings("Path", {{"Legibility1", "FAILS AGAIN"}}));
    EXPECT_FALSE(store.WaitForSaves());
    EXPECT_EQ(failures.count(), 2);
    store.SetWriteFunction({});
    ASSERT_TRUE(store.SaveStrings("Path", {{"Marquee", "WORKS"}}));
    EXPECT_TRUE(store.WaitForSaves());
    EXPECT_EQ(failures.count(), 2);
    EXPECT_EQ(ReadBack(temp.Path(), "Path", "Legibility1"), "OLD");
    EXPECT_EQ(ReadBack(temp.Path(), "Path", "Marquee"), "WORKS");
}

TEST(SettingsSaves, AStoreThatCannotBeWrittenRefusesASaveAtOnce) {
    CTempSettings temp;
    // A folder where the file should be cannot be read, so it is never written over.
    ASSERT_TRUE(QDir().mkpath(temp.Path()));
    CSettingsStore store(temp.Path());
    EXPECT_FALSE(store.SaveStrings("Path", {{"Marquee", "x"}}));
    EXPECT_TRUE(store.WriteError().contains(temp.Path())) << store.WriteError().toStdString();
    EXPECT_FALSE(store.IsSaving());
}

TEST(SettingsSaves, AFileThatCannotBeReplacedIsToldAndLeftAsItIs) {
    CTempSettings temp;
    ASSERT_TRUE(temp.Store().WriteString("Path", "Marquee", "MOVING"));
    QSignalSpy failures(&temp.Store(), &CSettingsStore::SaveFailed);
    // While the new file is written, a folder takes the old one's place.
    const QString path = temp.Path();
    temp.Store().SetWriteFunction([path](QIODevice& device, const char* data, qint64 size) {
        if (QFileInfo(path).isFile())
            QFile::remove(path) && QDir().mkpath(path);
        return device.write(data, size);
    });
    ASSERT_TRUE(temp.Store().SaveStrings("Path", {{"Marquee", "NEW"}}));
    EXPECT_FALSE(temp.Store().WaitForSaves());
    ASSERT_EQ(failures.count(), 1);
    EXPECT_TRUE(failures.at(0).at(0).toString().startsWith(path + ": "));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(QDir(temp.Folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(SettingsSaves, NothingAskedIsLostWhenTheStoreEnds) {
    CTempSettings temp;
    const QString path = temp.Path() + ".own";
    {
        CSettingsStore store(path);
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(store.SaveStrings("Path", {{"Image1", QString("/%1.jpg").arg(i)}}));
    }
    EXPECT_EQ(ReadBack(path, "Path", "Image1"), "/5.jpg");
}

// Changes made in the file's own bytes: values grow and shrink at several places, a key is added below
// its heading and a section at the end, and every other byte stays.
TEST(IniFileChange, MovesEveryStretchToItsPlace) {
    struct Case {
        const char* name;
        QByteArray before;
        QList<CIniFile::CChange> changes;
        QByteArray after;
    };
    const QByteArray file = "; top\n[A]\nk1=one\nk2=two two two\n\n[B]\nk3=3\n; end\n";
    const Case cases[] = {
        {"grow",
         file,
         {{"A", "k1", "ONE ONE ONE"}},
         "; top\n[A]\nk1=ONE ONE ONE\nk2=two two two\n\n[B]\nk3=3\n; end\n"},
        {"shrink", file, {{"A", "k2", "2"}}, "; top\n[A]\nk1=one\nk2=2\n\n[B]\nk3=3\n; end\n"},
        {"grow, shrink, grow",
         file,
         {{"B", "k3", "THREE"}, {"A", "k1", "1111111"}, {"A", "k2", ""}},
         "; top\n[A]\nk1=1111111\nk2=\n\n[B]\nk3=THREE\n; end\n"},
        {"shrink, grow, shrink",
         file,
         {{"A", "k1", "1"}, {"A", "k2", "TWO TWO TWO TWO TWO"}, {"B", "k3", ""}},
         "; top\n[A]\nk1=1\nk2=TWO TWO TWO TWO TWO\n\n[B]\nk3=\n; end\n"},
        {"new key and section",
         file,
         {{"A", "k0", "zero"}, {"C", "k4", "four"}, {"A", "k1", "1"}},
         "; top\n[A]\nk0=zero\nk1=1\nk2=two two two\n\n[B]\nk3=3\n; end\n\n[C]\nk4=four\n"},
        {"last line without a break",
         "[A]\nk1=one",
         {{"A", "k1", "ONE ONE"}, {"A", "k2", "x"}},
         "[A]\nk2=x\nk1=ONE ONE"},
        {"empty", "", {{"A", "k1", "v"}}, "[A]\nk1=v\n"},
    };
    for (const Case& c : cases) {
        CIniFile ini(c.before);
        ini.Change(c.changes);
        EXPECT_EQ(ini.Data(), c.after) << c.name;
        EXPECT_EQ(CIniFile(c.before).WithChanges(c.changes), c.after) << c.name;
    }
}
