/*
 * Starts CPatternApp inside the test process, on temporary settings files and lock folders, and
 * checks what it reports, writes and opens. A test first puts the files in place, then builds a
 * CStart on their paths and calls InitInstance, which returns false when a live copy holds the
 * lock; one test calls Run instead. Messages go to a handler that collects them, so a test can
 * compare the exact list. What is on the disk before InitInstance decides the outcome, so the
 * order of these steps matters.
 */
#include "pattern_app.h"

#include "browser/pattern_browser_dlg.h"
#include "browser/skin_button.h"
#include "settings/settings_store.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace vistrel;

namespace {

// One start of the program with its own settings and lock folder; the messages it shows are kept.
struct CStart {
    // The handler is set in the body, when `messages` already exists: members are built in the
    // order of their declaration, `app` first. The lambda holds `this`, so a CStart has to stay
    // where it was built.
    explicit CStart(const QString& settings, const QString& lockFolder) : app(settings, lockFolder) {
        app.SetMessageHandler([this](const QString& text) { messages << text; });
    }
    CPatternApp app;
    QStringList messages;
};

// Replaces whatever the file held. False when the file cannot be opened or the write falls short;
// an empty array succeeds, as 0 bytes written equals its size.
bool WriteLock(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The host as the third line of a lock file names it, after the process number and the
// application's name.
QByteArray HostName() {
    return QSysInfo::machineHostName().toUtf8();
}

} // namespace

TEST(PatternApp, StartsTheBrowserAndWritesTheDefaults) {
    CTempSettings temp;
    QTemporaryDir locks;
    CStart start(temp.Path(), locks.path());
    ASSERT_TRUE(start.app.InitInstance());
    EXPECT_TRUE(start.messages.isEmpty());
    ASSERT_NE(start.app.MainWindow(), nullptr);
    EXPECT_TRUE(start.app.MainWindow()->isVisible());
    EXPECT_EQ(start.app.MainWindow()->windowTitle(), "Vistrel V" VISTREL_VERSION);
    EXPECT_EQ(CPatternApp::Current(), &start.app);
    EXPECT_TRUE(QFile::exists(locks.filePath("VistrelSolutionV3.lock")));
    // Read back through stores of their own on the same path, not through the program's store.
    EXPECT_EQ(CSettingsStore(temp.Path()).ReadString("Version", "Ver"), "3.00.01");
    EXPECT_EQ(CSettingsStore(temp.Path()).ReadString("Path", "Marquee"), "WWW.VISTREL.EXAMPLE");
}

TEST(PatternApp, SecondCopyIsRefusedAndTouchesNoSetting) {
    CTempSettings temp;
    QTemporaryDir locks;
    CStart first(temp.Path(), locks.path());
    ASSERT_TRUE(first.app.InitInstance());
    // Something the second copy would change if it got as far as the defaults.
    ASSERT_TRUE(CSettingsStore(temp.Path()).WriteString("Version", "Ver", "2.0"));
    ASSERT_TRUE(CSettingsStore(temp.Path()).WriteString("Path", "Legibility1", ""));

    // `first` is still in scope and holds the lock in the same folder, which is what makes this
    // start fail.
    CStart second(temp.Path(), locks.path());
    EXPECT_FALSE(second.app.InitInstance());
    EXPECT_EQ(second.messages, QStringList{"Vistrel V3.00 is already running."});
    EXPECT_EQ(second.app.MainWindow(), nullptr);
    // Both values are still the ones written above, so the lock is checked before any default is
    // written.
    EXPECT_EQ(CSettingsStore(temp.Path()).ReadString("Version", "Ver"), "2.0");
    EXPECT_EQ(CSettingsStore(temp.Path()).ReadString("Path", "Legibility1"), "");
    EXPECT_TRUE(first.app.MainWindow()->isVisible());
}

TEST(PatternApp, LockOfADeadCopyIsTakenOver) {
    CTempSettings temp;
    QTemporaryDir locks;
    // A lock file whose owner has ended, as a killed copy leaves it.
    QProcess ended;
    ended.start("sh", {"-c", "exit 0"});
    ASSERT_TRUE(ended.waitForFinished());
    // processId() gives 0 for a process that is not running; 999999 is the number used then.
    const qint64 deadPid = ended.processId() > 0 ? ended.processId() : 999999;
    QFile lock(locks.filePath("VistrelSolutionV3.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The order QLockFile expects: process number, application, host. The host has to be this
    // machine's, since a process number says something only on the machine it belongs to.
    lock.write(QByteArray::number(deadPid) + "\nvistrel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    CStart start(temp.Path(), locks.path());
    EXPECT_TRUE(start.app.InitInstance());
    EXPECT_TRUE(start.messages.isEmpty());
}

// A plain file stands where the settings file's folder would have to be, so nothing can be created
// below it. Unlike a folder without write permission, this stops a run as root too.
TEST(PatternApp, FailedSettingsWriteIsShownAndTheBrowserRuns) {
    QTemporaryDir folder;
    QFile blocker(folder.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CStart start(folder.filePath("blocker/Vistrel.conf"), folder.filePath("locks"));
    // The lock folder has to exist before InitInstance runs; without it a message about the lock
    // would join the one expected here.
    ASSERT_TRUE(QDir().mkpath(folder.filePath("locks")));
    ASSERT_TRUE(start.app.InitInstance());
    // One message for the whole start, although several defaults are to be written.
    EXPECT_EQ(start.messages,
              QStringList{"Failed to write to the Registr.!\r\n\nPlease ask your administrator."});
    ASSERT_NE(start.app.MainWindow(), nullptr);
    EXPECT_TRUE(start.app.MainWindow()->isVisible());
}

TEST(PatternApp, FolderWithoutRoomForTheLockDoesNotStopTheProgramButIsReported) {
    CTempSettings temp;
    // The program does not create the missing folders: it names the lock's path and the reason,
    // then runs on without a lock.
    const QString folder = temp.Folder() + "/no/such/folder";
    CStart start(temp.Path(), folder);
    EXPECT_TRUE(start.app.InitInstance());
    EXPECT_EQ(start.messages,
              QStringList{QString(CPatternApp::kNoLock)
                              .arg(folder + "/VistrelSolutionV3.lock", "its folder does not exist")});
}

TEST(PatternApp, ClosingTheBrowserEndsTheRun) {
    CTempSettings temp;
    QTemporaryDir locks;
    CStart start(temp.Path(), locks.path());
    // The browser closes as soon as the run's event loop starts.
    QTimer::singleShot(0, [&] {
        // Runs inside the event loop that Run starts, as a zero timer waits for one. The check for
        // null keeps a start without a browser from crashing here.
        if (auto* browser = start.app.MainWindow())
            browser->Button(CPatternBrowserDlg::kClose)->click();
    });
    // InitInstance is not called in this test: Run brings the browser up itself, and the main
    // window is gone once it returns.
    EXPECT_EQ(start.app.Run(), 0);
    EXPECT_EQ(start.app.MainWindow(), nullptr);
}

TEST(PatternApp, ALockThatNamesNoLiveProcessOfThisUserHereIsTakenOver) {
    // A process that is surely alive. The "other host" lock differs from one that refuses the
    // start only in its last line, so the host alone makes it void.
    const QByteArray ownPid = QByteArray::number(QCoreApplication::applicationPid());
    // Each entry puts something unusable at the lock's path. The last three also test how it is
    // read: "huge" is 1 << 20 = 1048576 digits, far beyond any process number; opening a FIFO to
    // read normally blocks until a writer comes; and /dev/zero never ends. A start that read them
    // plainly would hang or fill the memory.
    const struct {
        const char* name;
        std::function<bool(const QString& path)> make;
    } locks[] = {
        {"garbage", [](const QString& p) { return WriteLock(p, "\x01\x02 no lock at all \xFF\n"); }},
        {"empty", [](const QString& p) { return WriteLock(p, ""); }},
        {"other host",
         [&](const QString& p) { return WriteLock(p, ownPid + "\nvistrel\nanother-host.invalid\n"); }},
        {"no process", [](const QString& p) { return WriteLock(p, "0\nvistrel\n" + HostName() + "\n"); }},
        {"huge", [](const QString& p) { return WriteLock(p, QByteArray(1 << 20, '7')); }},
        {"FIFO", [](const QString& p) { return MakeFifo(p); }},
        {"link to a device", [](const QString& p) { return QFile::link("/dev/zero", p); }},
    };
    // Fresh folders for each entry, so no lock or settings of the entry before can affect the
    // result.
    for (const auto& lock : locks) {
        CTempSettings temp;
        QTemporaryDir folder;
        const QString path = folder.filePath("VistrelSolutionV3.lock");
        ASSERT_TRUE(lock.make(path)) << lock.name;
        CStart start(temp.Path(), folder.path());
        EXPECT_TRUE(start.app.InitInstance()) << lock.name;
        EXPECT_TRUE(start.messages.isEmpty()) << lock.name;
        // The lock is this copy's now.
        qint64 pid = 0;
        QString host;
        QString application;
        // A second QLockFile on the path only reads who owns the lock; getLockInfo does not try to
        // take it.
        EXPECT_TRUE(QLockFile(path).getLockInfo(&pid, &host, &application)) << lock.name;
        EXPECT_EQ(pid, QCoreApplication::applicationPid()) << lock.name;
    }
}

// The counterpart of the test above: process, application and host all match a running copy, so
// the lock holds.
TEST(PatternApp, ALockOfALiveCopyOfThisUserHereRefusesTheStart) {
    CTempSettings temp;
    QTemporaryDir folder;
    // This very process, as a copy that runs.
    ASSERT_TRUE(WriteLock(folder.filePath("VistrelSolutionV3.lock"),
                          QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                              QCoreApplication::applicationName().toUtf8() + '\n' + HostName() + '\n'));
    CStart start(temp.Path(), folder.path());
    EXPECT_FALSE(start.app.InitInstance());
    EXPECT_EQ(start.messages, QStringList{"Vistrel V3.00 is already running."});
    // The refused start did not even create the settings file.
    EXPECT_FALSE(QFile::exists(temp.Path()));
}

TEST(PatternApp, UnreadableSettingsAreReportedAsSuchAndLeftAlone) {
    QTemporaryDir folder;
    const QString fifo = folder.filePath("Vistrel.conf");
    // A FIFO exists at the path but is no regular file, so the settings count as unreadable, not
    // as missing.
    ASSERT_TRUE(MakeFifo(fifo));
    CStart start(fifo, folder.filePath("locks"));
    ASSERT_TRUE(QDir().mkpath(folder.filePath("locks")));
    ASSERT_TRUE(start.app.InitInstance());
    // Asserted, since the next check takes the first element. That check compares only the
    // beginning of the message, so the text after the path is free to change.
    ASSERT_EQ(start.messages.size(), 1);
    EXPECT_TRUE(start.messages[0].startsWith("The settings could not be read:\n" + fifo))
        << start.messages[0].toStdString();
    EXPECT_TRUE(start.app.MainWindow()->isVisible());
    // The session runs on the defaults; the FIFO stays a FIFO.
    EXPECT_EQ(start.app.Settings().ReadString("Path", "Marquee"), "WWW.VISTREL.EXAMPLE");
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(fifo).exists());
}

// The file mixes broken lines, a section that comes twice and a byte that is not UTF-8 with
// settings that can be read. Start-up must leave it byte for byte as it was, since writing it anew
// would lose the lines that were not understood.
TEST(PatternApp, APartlyReadableFileIsNeitherDamagedNorReportedAsAWriteFailure) {
    CTempSettings temp;
    const QByteArray file =
        "[Path]\nnot a setting\n[broken\nkey=value\n[Path]\nImage1=/p/1.jpg\nImage2=/p/2.jpg\n"
        "Image3=/p/3.jpg\nImage4=/p/4.jpg\nLegibility1=Caf\xE9\nMarquee=M\nColor%20Patch%203=x\n"
        "[Version]\nVer=3.00.01\n";
    {
        // The inner scope closes the file, so its bytes are on the disk before the program reads
        // it.
        QFile out(temp.Path());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    QTemporaryDir locks;
    CStart start(temp.Path(), locks.path());
    ASSERT_TRUE(start.app.InitInstance());
    EXPECT_TRUE(start.messages.isEmpty()) << start.messages.join('|').toStdString();
    QFile in(temp.Path());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), file);
    // The byte E9 alone is no valid UTF-8, but in Latin-1 it is the letter U+00E9, whose UTF-8
    // form is C3 A9. The value is thus read as Latin-1 and not dropped.
    EXPECT_EQ(start.app.Settings().ReadString("Path", "Legibility1"), QString::fromUtf8("Caf\xC3\xA9"));
}
