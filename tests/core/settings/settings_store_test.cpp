/*
 * Checks what the settings store leaves on disk and what it reads back: defaults filled in at
 * start-up, values typed by hand, exchange with QSettings, and writes that fail. Tests plant raw
 * bytes or write through one store, then judge the result by the file's bytes, a fresh store or
 * QSettings, so a value held only in memory cannot pass for a saved one. Failures are produced by
 * a replaced write function, a full disk, an impossible folder or a path that is no regular file.
 * The recurring rule is that a refused or failed write leaves the old file byte for byte and the
 * reason in WriteError.
 */
#include "settings/settings_store.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

struct Setting {
    const char* section;
    const char* entry;
};

// The entries that WriteDefaults has to fill. The first-start test walks this table, so a default
// without a row here is not covered by its loop.
const Setting kAllSettings[] = {{"Version", "Ver"},        {"Path", "Image1"}, {"Path", "Image2"},
                                {"Path", "Image3"},        {"Path", "Image4"}, {"Path", "Legibility1"},
                                {"Path", "Color Patch 3"}, {"Path", "Marquee"}};

} // namespace

TEST(SettingsStore, FirstStartWritesEveryDefault) {
    CTempSettings temp;
    ASSERT_TRUE(temp.Store().WriteDefaults());
    const QString dir = CSettingsStore::ProgramDirectory();
    // The expected value of Color Patch 3 is made below by appending the file name directly, which
    // needs the separator at the end.
    ASSERT_TRUE(dir.endsWith(QDir::separator()));
    // Read back through a second store: the values are in the file, not only in memory.
    QSettings file(temp.Path(), QSettings::IniFormat);
    // QSettings addresses an entry as section/entry, so this is Ver under [Version]. Using another
    // reader also proves that the file is in a form QSettings understands.
    EXPECT_EQ(file.value("Version/Ver").toString(), "3.00.01");
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(file.value(QString("Path/Image%1").arg(i)).toString(),
                  CSettingsStore::PictureDirectory() + QString::number(i) + ".jpg");
    EXPECT_EQ(file.value("Path/Legibility1").toString(), "WWW.CORVALYX.EXAMPLE");
    EXPECT_EQ(file.value("Path/Color Patch 3").toString(), dir + "Vistrel.ini");
    EXPECT_EQ(file.value("Path/Marquee").toString(), "WWW.VISTREL.EXAMPLE");
    // The same eight entries again, this time through the store that wrote them, so its own view
    // must agree with the file in having no empty value.
    for (const Setting& s : kAllSettings)
        EXPECT_FALSE(temp.Store().ReadString(s.section, s.entry).isEmpty()) << s.entry;
}

// A build tree has the pictures beside the program; an installed program finds them in its data folder.
TEST(SettingsStore, DefaultPicturesLieBesideTheProgramOrInTheDataFolder) {
    QTemporaryDir root;
    const QString program = root.filePath("usr/bin") + '/';
    ASSERT_TRUE(QDir().mkpath(program));
    // cleanPath resolves the steps up out of the program folder and drops a trailing slash, so the
    // slash is put back to match the form PictureDirectory returns.
    const QString installed = QDir::cleanPath(program + VISTREL_DATA_FROM_PROGRAM "/Image") + '/';
    // Guards the test itself: if the configured data folder lay under the program folder, the two
    // places could not be told apart this way.
    EXPECT_FALSE(installed.startsWith(program));
    EXPECT_EQ(QDir::fromNativeSeparators(CSettingsStore::PictureDirectory(program)), installed);
    // Creating the folder is the only change between the two calls. The answer must switch to it,
    // so an Image folder beside the program wins and its existence is looked up at each call.
    ASSERT_TRUE(QDir().mkpath(program + "Image"));
    EXPECT_EQ(QDir::fromNativeSeparators(CSettingsStore::PictureDirectory(program)), program + "Image/");
}

// One version mark: what the file holds before start-up and what it must hold after. The name only
// labels the test.
struct SVersionCase {
    const char* name;
    const char* stored;
    const char* after;
};

class SettingsStoreVersionMark : public ::testing::TestWithParam<SVersionCase> {};

TEST_P(SettingsStoreVersionMark, IsKeptOnlyWhenItIs350) {
    CTempSettings temp;
    ASSERT_TRUE(temp.Store().WriteString("Version", "Ver", GetParam().stored));
    ASSERT_TRUE(temp.Store().WriteDefaults());
    // A new store reads the mark, so the result comes from the file and not from the store that
    // wrote it.
    EXPECT_EQ(CSettingsStore(temp.Path()).ReadString("Version", "Ver"), GetParam().after);
}

// The mark is compared as exact text, not as a number: "3.50.1" and "3.50.01 " are both replaced
// by "3.00.01". The row with the trailing space also needs the space to survive being stored,
// since without it the mark would read as "3.50.01" and be kept.
const SVersionCase kVersionCases[] = {
    {"kept", "3.50.01", "3.50.01"},
    {"older", "2.0", "3.00.01"},
    {"already current", "3.00.01", "3.00.01"},
    {"short last part", "3.50.1", "3.00.01"},
    {"trailing space", "3.50.01 ", "3.00.01"},
    {"empty", "", "3.00.01"},
};

// Row names such as "short last part" hold spaces, which gtest does not accept in a test name,
// hence the conversion.
INSTANTIATE_TEST_SUITE_P(Marks, SettingsStoreVersionMark, ::testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return RowName(info.param.name); });

TEST(SettingsStore, NonEmptyValuesAreNeverOverwritten) {
    CTempSettings temp;
    CSettingsStore& store = temp.Store();
    // A picture that does not exist stays: only empty values are replaced.
    ASSERT_TRUE(store.WriteString("Path", "Image2", "/no/such/picture.jpg"));
    ASSERT_TRUE(store.WriteString("Path", "Legibility1", "My own text"));
    // Written as present but empty, which start-up must treat like a missing entry: this is the
    // only one of the four values that gets its default.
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

// QSettings takes an unquoted comma as a list separator, and a list of two items converts to an
// empty string. Read that way, this text would look unset and the default would overwrite it.
TEST(SettingsStore, TextWithCommasEditedByHandStaysText) {
    CTempSettings temp;
    QFile file(temp.Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Path]\nLegibility1=HELLO, WORLD\n");
    // Closing flushes the buffered bytes, so the store opened next finds the whole line.
    file.close();
    CSettingsStore store(temp.Path());
    EXPECT_EQ(store.ReadString("Path", "Legibility1"), "HELLO, WORLD");
    ASSERT_TRUE(store.WriteDefaults());
    EXPECT_EQ(CSettingsStore(temp.Path()).ReadString("Path", "Legibility1"), "HELLO, WORLD");
}

TEST(SettingsStore, FailedWriteIsReported) {
    CTempSettings temp;
    // A settings file whose folder cannot exist: its parent is a plain file.
    const QString blocker = temp.Folder() + "/blocker";
    // A plain file in the place of a parent folder stops even a privileged user, which withdrawn
    // permissions would not.
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CSettingsStore store(blocker + "/Corvalyx/Vistrel.conf");
    EXPECT_FALSE(store.WriteString("Path", "Marquee", "x"));
    // Defaults that cannot be saved count as a failure here, where the file is merely missing. A
    // path that exists but is no regular file is handled differently, as the test on unreadable
    // stores shows.
    EXPECT_FALSE(store.WriteDefaults());
}

namespace {

// A missing or unreadable file gives empty bytes, so a comparison with non-empty content also
// fails when the file is gone.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content, since opening with WriteOnly truncates. A failed ASSERT leaves only
// this helper, and the calling test runs on with the failure recorded.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A complete settings file, as a start leaves it, with the user's own comments and entries around.
QByteArray CompleteFile() {
    // Holds a non-empty value for all eight defaults, so start-up has no reason to write. The key
    // with spaces is in its escaped form, %20 for each space, and the comments and the foreign
    // entry Mine show whether other lines are left alone.
    return "; my settings\n"
           "[Path]\n"
           "Color%20Patch%203=/opt/vistrel/Vistrel.ini\n"
           "Image1=/pictures/1.jpg\nImage2=/pictures/2.jpg\nImage3=/pictures/3.jpg\nImage4=/pictures/4.jpg\n"
           "Legibility1=HELLO,WORLD\n"
           "Marquee=\"ONE, TWO\"\n"
           "Mine=kept ; with a comment\n"
           "\n"
           "[Version]\n"
           "Ver=3.00.01\n";
}

} // namespace

TEST(SettingsStore, HandWrittenTextsReadBackAsTyped) {
    // Each row pairs the raw bytes after the equals sign with the text they must read as. Unquoted
    // outer spaces are trimmed and quoted ones kept; bytes that are not valid UTF-8 are read as
    // Latin-1, so a lone E9 becomes é; a doubled @ gives one. The @Variant row must stay text with
    // its escapes decoded instead of turning into a stored object.
    const struct {
        QByteArray line;
        QString text;
    } cases[] = {
        {"HELLO,WORLD", "HELLO,WORLD"},
        {"ONE,  TWO", "ONE,  TWO"},
        {"a,b,,c,", "a,b,,c,"},
        {"\"HELLO, WORLD\"", "HELLO, WORLD"},
        {"  padded text  ", "padded text"},
        {"\"  kept spaces  \"", "  kept spaces  "},
        {"Caf\xE9", QString::fromUtf8("Caf\xC3\xA9")},           // Latin-1
        {"Caf\xC3\xA9", QString::fromUtf8("Caf\xC3\xA9")},       // UTF-8
        {"\xFF\xFE text", QString::fromLatin1("\xFF\xFE text")}, // not UTF-8 at all
        {"line\\nbreak\\ttab", "line\nbreak\ttab"},
        {"@@at sign", "@at sign"},
        {"@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1)", QString("@Variant(") + QChar(0) + QChar(0) + QChar(0) +
                                                      QChar(0x7f) + QChar(0) + QChar(0) + QChar(0) +
                                                      QChar(1) + ")"},
        {"x=y", "x=y"},
        {"\xEF\xBB\xBFmark first", QString(QChar(0xFEFF)) + "mark first"}, // a character, not a mark
    };
    for (const auto& c : cases) {
        CTempSettings temp;
        WriteBytes(temp.Path(), "[Path]\nLegibility1=" + c.line + "\n");
        CSettingsStore store(temp.Path());
        EXPECT_EQ(store.ReadString("Path", "Legibility1"), c.text) << c.line.toStdString();
        // Starting up adds the missing defaults and leaves the typed line as it was.
        EXPECT_TRUE(store.WriteDefaults());
        // The line breaks on both sides make this match the entire line. A store that wrote the
        // value back in its own quoting would keep the text but fail here.
        EXPECT_TRUE(ReadBytes(temp.Path()).contains("\nLegibility1=" + c.line + "\n"))
            << c.line.toStdString();
        EXPECT_EQ(CSettingsStore(temp.Path()).ReadString("Path", "Legibility1"), c.text)
            << c.line.toStdString();
    }
}

TEST(SettingsStore, ValuesTravelBothWaysWithQSettings) {
    // Texts that need quoting or escaping in the file. The control characters followed by 1 and f
    // are the subtle ones: character 1 written as \x1 directly before an f would read back as the
    // single character 1F, so the writer has to keep the two apart.
    const QString texts[] = {
        "plain",
        "HELLO, WORLD; x=y",
        "  leading and trailing  ",
        "quote \" and backslash \\ and slash /",
        "new\nline, tab\t, return\r, bell\a",
        QString("nul") + QChar(0) + "1 then hex",
        QString(QChar(1)) + "f control then hex digit",
        "@starts with an at sign",
        "@@two",
        QString::fromUtf8(
            "\xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x98\x80 \xC3\xA9t\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"),
        "",
    };
    for (const QString& text : texts) {
        const std::string label = text.toStdString();
        // Written here, read by QSettings.
        CTempSettings ours;
        // The same text goes under a key with spaces and under a plain one, so key escaping and
        // value escaping are tested together and apart.
        ASSERT_TRUE(ours.Store().WriteString("Path", "Color Patch 3", text)) << label;
        ASSERT_TRUE(ours.Store().WriteString("Path", "Marquee", text)) << label;
        QSettings theirs(ours.Path(), QSettings::IniFormat);
        EXPECT_EQ(theirs.value("Path/Color Patch 3").toString(), text) << label;
        EXPECT_EQ(theirs.value("Path/Marquee").toString(), text) << label;
        // Written by QSettings, read here.
        CTempSettings other;
        {
            // QSettings saves its pending changes when it is destroyed. The block ends its life
            // before the reader opens the file, which would otherwise find nothing there yet.
            QSettings writer(other.Path(), QSettings::IniFormat);
            writer.setValue("Path/Color Patch 3", text);
            writer.setValue("Path/Marquee", text);
        }
        const CSettingsStore reader(other.Path());
        EXPECT_EQ(reader.ReadString("Path", "Color Patch 3"), text) << label;
        EXPECT_EQ(reader.ReadString("Path", "Marquee"), text) << label;
    }
}

TEST(SettingsStore, StartingUpRewritesNothingThatDidNotChange) {
    CTempSettings temp;
    int writes = 0;
    // Passes the data through unchanged and only counts, so the real file is still written and its
    // bytes can be compared.
    const auto counting = [&writes](QIODevice& device, const char* data, qint64 size) {
        ++writes;
        return device.write(data, size);
    };
    // A complete file: nothing to write at all.
    WriteBytes(temp.Path(), CompleteFile());
    CSettingsStore complete(temp.Path());
    complete.SetWriteFunction(counting);
    EXPECT_TRUE(complete.WriteDefaults());
    // Saving a value equal to the stored one succeeds without touching the file, just as start-up
    // does.
    EXPECT_TRUE(complete.WriteString("Path", "Image2", "/pictures/2.jpg"));
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(ReadBytes(temp.Path()), CompleteFile());

    // A file with lines that are not settings and one text missing: only that text is added, and the
    // picture paths stay where they are.
    const QByteArray damaged = "[Path]\nthis line is no setting\n\x01\x02garbage\n" +
                               CompleteFile().replace("Marquee=\"ONE, TWO\"\n", "").mid(7);
    WriteBytes(temp.Path(), damaged);
    CSettingsStore store(temp.Path());
    store.SetWriteFunction(counting);
    EXPECT_TRUE(store.WriteDefaults());
    EXPECT_EQ(writes, 1);
    const QByteArray after = ReadBytes(temp.Path());
    // Taking the added line out again must give back the damaged bytes exactly. That holds
    // wherever the store placed the line, and fails if it moved, mended or dropped anything else.
    EXPECT_EQ(QByteArray(after).replace("Marquee=WWW.VISTREL.EXAMPLE\n", ""), damaged) << after.toStdString();
    const CSettingsStore reread(temp.Path());
    EXPECT_EQ(reread.ReadString("Path", "Image3"), "/pictures/3.jpg");
    EXPECT_EQ(reread.ReadString("Path", "Marquee"), "WWW.VISTREL.EXAMPLE");
    // The unquoted value ends before the semicolon, and the space in front of it is trimmed. The
    // comment itself is still in the file, as the byte comparison above proves.
    EXPECT_EQ(reread.ReadString("Path", "Mine"), "kept");
}

TEST(SettingsStore, AWriteThatFailsPartWayKeepsTheOldFileWhole) {
    // Three ways a write function can report trouble: fewer bytes than asked, -1 after a third of
    // them reached the device, and 0. The store has to treat each as a failure, going by the
    // returned count.
    const struct {
        const char* name;
        CFileWriter::WriteFunction write;
    } failures[] = {
        {"short write",
         [](QIODevice& device, const char* data, qint64 size) { return device.write(data, size / 2); }},
        {"error after some bytes",
         [](QIODevice& device, const char* data, qint64 size) {
             device.write(data, size / 3);
             return qint64(-1);
         }},
        {"nothing written", [](QIODevice&, const char*, qint64) { return qint64(0); }},
    };
    for (const auto& failure : failures) {
        CTempSettings temp;
        WriteBytes(temp.Path(), CompleteFile());
        CSettingsStore store(temp.Path());
        store.SetWriteFunction(failure.write);
        // The text is 40,000 characters long, far more than the old file, so a store writing over
        // the old file in place would leave visible damage.
        EXPECT_FALSE(store.WriteString("Path", "Legibility1", QString("NEW ").repeated(10000)))
            << failure.name;
        EXPECT_FALSE(store.WriteError().isEmpty()) << failure.name;
        EXPECT_TRUE(store.WriteError().contains(temp.Path())) << store.WriteError().toStdString();
        // The old file, whole, and the old value, also for the store that failed.
        EXPECT_EQ(ReadBytes(temp.Path()), CompleteFile()) << failure.name;
        // The refused value must not linger in memory: the same store goes back to what the file
        // says.
        EXPECT_EQ(store.ReadString("Path", "Legibility1"), "HELLO,WORLD") << failure.name;
        EXPECT_EQ(QDir(temp.Folder()).entryList(QDir::Files), QStringList{"settings.ini"}) << failure.name;
        // Start-up with a missing value fails the same way.
        WriteBytes(temp.Path(), "[Path]\nImage1=/pictures/1.jpg\n");
        // The store is the one that failed before, and the file was changed behind it. It has to
        // notice that entries are now missing, try to add them and report the failure again.
        EXPECT_FALSE(store.WriteDefaults()) << failure.name;
        EXPECT_EQ(ReadBytes(temp.Path()), "[Path]\nImage1=/pictures/1.jpg\n") << failure.name;
    }
}

TEST(SettingsStore, AFullDiskKeepsTheOldFileWhole) {
    // Where no small disk can be made (no privilege), the failing writer above covers the same path.
    const CSmallDisk disk("48k");
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    const QString mount = disk.Path();

    const QString path = mount + "/Vistrel.conf";
    // Makes the file just under 32 KB on a disk of 48 KB, so a second copy of it cannot fit in the
    // 16 KB left.
    const QByteArray complete = CompleteFile().replace("ONE, TWO", QByteArray(31 * 1024, 'M'));
    WriteBytes(path, complete);
    // Leave at most 16 KB free.
    QFile filler(mount + "/filler");
    // Unbuffered, so each block reaches the disk at once and the free space asked for in the loop
    // is up to date. The loop also ends when a block is not taken in full.
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (QStorageInfo(mount).bytesAvailable() > 16 * 1024 && filler.write(QByteArray(4096, 'x')) == 4096) {
    }
    filler.close();
    ASSERT_LE(QStorageInfo(mount).bytesAvailable(), 16 * 1024);

    CSettingsStore store(path);
    // The new text is one character shorter than HELLO,WORLD, and the write still has to fail: the
    // store needs room for a whole new copy before it gives up the old one.
    EXPECT_FALSE(store.WriteString("Path", "Legibility1", "A NEW TEXT"));
    EXPECT_FALSE(store.WriteError().isEmpty());
    EXPECT_EQ(ReadBytes(path), complete);
    QStringList files = QDir(mount).entryList(QDir::Files | QDir::Hidden);
    // Plain sorting goes by character code, which puts the capital V before the small f and fixes
    // the order expected below.
    files.sort();
    EXPECT_EQ(files, QStringList({"Vistrel.conf", "filler"}));
    // Nothing to change at start-up: nothing is written, and nothing fails.
    EXPECT_TRUE(CSettingsStore(path).WriteDefaults());
    EXPECT_EQ(ReadBytes(path), complete);
}

TEST(SettingsStore, APathThatIsNoRegularFileIsAnUnreadableStore) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    ASSERT_TRUE(MakeFifo(fifo));
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString device = dir.filePath("device");
    // Reading this device never reaches an end, and opening a fifo for reading can wait forever
    // for a writer. The store therefore has to judge what the path leads to, through the link,
    // before it reads.
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    for (const QString& path : {fifo, folder, device}) {
        const std::string label = path.toStdString();
        CSettingsStore store(path);
        EXPECT_TRUE(store.ReadError().contains(path)) << label;
        EXPECT_EQ(store.ReadString("Path", "Marquee"), "") << label;
        // Defaults in memory for the session; the path is never written.
        EXPECT_TRUE(store.WriteDefaults()) << label;
        EXPECT_EQ(store.ReadString("Path", "Marquee"), "WWW.VISTREL.EXAMPLE") << label;
        EXPECT_EQ(store.ReadString("Version", "Ver"), "3.00.01") << label;
        // An explicit write is refused although the defaults were accepted a moment ago: those
        // live in memory, while this one asks for the file.
        EXPECT_FALSE(store.WriteString("Path", "Marquee", "x")) << label;
        EXPECT_FALSE(store.WriteError().isEmpty()) << label;
    }
    // Saving by putting a new file in place of the old would have turned the fifo or the link into
    // a regular file. All three must still be what they were.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo(device).isSymLink());
}

TEST(SettingsStore, ChangesMadeFromOutsideAreSeen) {
    CTempSettings temp;
    ASSERT_TRUE(temp.Store().WriteString("Path", "Legibility1", "FIRST"));
    // This read matters for the test: the store has now seen FIRST, so the next read only passes
    // if it looks at the file again and does not repeat what it knows.
    EXPECT_EQ(temp.Store().ReadString("Path", "Legibility1"), "FIRST");
    CSettingsStore other(temp.Path());
    ASSERT_TRUE(other.WriteString("Path", "Legibility1", "SECOND"));
    EXPECT_EQ(temp.Store().ReadString("Path", "Legibility1"), "SECOND");
    // A write keeps what the other store wrote meanwhile.
    ASSERT_TRUE(other.WriteString("Path", "Image1", "/other.jpg"));
    // The store last read the file before Image1 was added. Its change must go into the current
    // content, since writing out its earlier copy would lose the other store's entry.
    ASSERT_TRUE(temp.Store().WriteString("Path", "Marquee", "MINE"));
    const CSettingsStore reread(temp.Path());
    EXPECT_EQ(reread.ReadString("Path", "Image1"), "/other.jpg");
    EXPECT_EQ(reread.ReadString("Path", "Marquee"), "MINE");
}

TEST(SettingsStore, ANewValueThatTheFileWouldHideIsRefused) {
    CTempSettings temp;
    // An open quote at the end would swallow a section added below it.
    const QByteArray open = "[Other]\nkey=\"never closed\n";
    WriteBytes(temp.Path(), open);
    // The file has no [Path] section, so the value would have to go in a new one. The writer
    // itself works normally here: the refusal comes from the content, and the bytes stay as they
    // were.
    EXPECT_FALSE(temp.Store().WriteString("Path", "Marquee", "x"));
    EXPECT_FALSE(temp.Store().WriteError().isEmpty());
    EXPECT_EQ(ReadBytes(temp.Path()), open);
}
