#include "checkup/checkup_json.h"
#include "child_process.h"
#include "cli/command_line.h"
#include "display/display_overlay.h"
#include "test_support.h"
#include "weston_session.h"
#include "xvfb_session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

using CRun = CProcessRun;

CRun RunVistrel(const QStringList& arguments,
                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    return RunProcess(VISTREL_BINARY, arguments, env);
}

TEST(CommandLineTest, RenderWritesOneExactPngWithoutADisplay) {
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    const QString out = dir.filePath("out.png");
    const CRun run = RunVistrel({"--render", "18", "--size", "1280x1024", "--output", out}, env);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QImage image(out);
    ASSERT_EQ(image.size(), QSize(1280, 1024));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, 0x7F7F7Fu) << x << "," << y;
}

// --set renders a choice headless, exactly as the renderer draws it with that choice; a bad one is one
// line and status 2, with nothing written. --frame and --rate stand for the seconds a timed pattern is up.
TEST(CommandLineTest, SetRendersAChoiceHeadless) {
    QTemporaryDir dir;
    const QString out = dir.filePath("window.png");
    CRun run = RunVistrel(
        {"--render", "148", "--size", "641x479", "--set", "size=25", "--set", "level=50", "--output", out});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    CUserContent content;
    content.windowPercent = 25;
    content.windowLevel = 50;
    EXPECT_EQ(QImage(out).convertToFormat(QImage::Format_RGB32),
              RenderPatternImage(148, QSize(641, 479), content));

    const QString gray = dir.filePath("gray.png");
    run = RunVistrel(
        {"--render", "150", "--size", "320x240", "--set", "hold=1", "--frame", "3660", "--output", gray});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(QImage(gray).pixel(5, 5) & 0xFFFFFFu, 0x7F7F7Fu);

    const QString bad = dir.filePath("bad.png");
    run = RunVistrel({"--render", "149", "--set", "z=3", "--output", bad});
    EXPECT_EQ(run.status, kBadArgumentsStatus);
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("no choice 'z'; its choices are x, y")) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(bad));
}

// A display number with no server behind it: no local socket of that number exists.
QString DisplayWithoutServer() {
    int number = 4000;
    while (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(number)))
        ++number;
    return QString(":%1").arg(number);
}

struct CNoDisplayCase {
    const char* name;
    bool staleDisplay;
    const char* platform; // QT_QPA_PLATFORM, or null for unset
    QStringList arguments;
    int status;
    const char* wayland = nullptr; // WAYLAND_DISPLAY, or null for unset
};

// Qt aborts where its platform finds no display; what needs one says so and fails first, and what needs
// none goes on.
TEST(CommandLineTest, NoDisplayIsOneClearErrorWithStatusOne) {
    const QString stale = DisplayWithoutServer();
    const CNoDisplayCase cases[] = {
        {"browser, nothing set", false, nullptr, {}, 1},
        {"pattern, nothing set", false, nullptr, {"--pattern", "3"}, 1},
        {"list-screens, nothing set", false, nullptr, {"--list-screens"}, 1},
        {"slide show, nothing set", false, nullptr, {"--slideshow"}, 1},
        {"response time, nothing set", false, nullptr, {"--response-time"}, 1},
        {"pattern, stale DISPLAY", true, nullptr, {"--pattern", "3"}, 1},
        {"list-screens, stale DISPLAY", true, nullptr, {"--list-screens"}, 1},
        {"pattern, stale DISPLAY, xcb", true, "xcb", {"--pattern", "3"}, 1},
        {"pattern, wayland, nothing set", false, "wayland", {"--pattern", "3"}, 1},
        {"pattern, wayland then xcb, stale DISPLAY", true, "wayland;xcb", {"--pattern", "3"}, 1},
        // Only a compositor named, and none answers: it was tried, and the message says so.
        {"list-screens, WAYLAND_DISPLAY alone", false, nullptr, {"--list-screens"}, 1, "wayland-vistrel"},
        {"pattern, WAYLAND_DISPLAY alone", false, nullptr, {"--pattern", "3"}, 1, "wayland-vistrel"},
        {"list-screens, offscreen", false, "offscreen", {"--list-screens"}, 0},
        {"list", false, nullptr, {"--list"}, 0},
        {"help", true, nullptr, {"--help"}, 0},
        {"version", false, nullptr, {"--version"}, 0},
    };
    QTemporaryDir runtime;
    for (const CNoDisplayCase& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(variable);
        // No compositor listens in an empty runtime folder.
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        if (c.staleDisplay)
            env.insert("DISPLAY", stale);
        if (c.platform)
            env.insert("QT_QPA_PLATFORM", c.platform);
        if (c.wayland)
            env.insert("WAYLAND_DISPLAY", c.wayland);
        const CRun run = RunVistrel(c.arguments, env);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err.toStdString();
        if (c.status == 0) {
            EXPECT_FALSE(run.out.isEmpty()) << c.name;
            continue;
        }
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
        ASSERT_EQ(run.err.count('\n'), 1) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("vistrel: no display to show on: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.staleDisplay ? QString("DISPLAY=%1 (no X server answers)").arg(stale)
                                                    : QString("DISPLAY not set")))
            << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(
            run.err.contains(c.wayland ? QString("WAYLAND_DISPLAY=%1 (no compositor answers)").arg(c.wayland)
                                       : QString("WAYLAND_DISPLAY not set")))
            << c.name << ": " << run.err.toStdString();
        EXPECT_EQ(run.err.contains("QT_QPA_PLATFORM"), c.platform != nullptr) << c.name;
    }
}

// Outside a session that says it is Wayland's, a compositor named alone is still the display to show
// on: Qt is told so, where it would try X alone and fail.
TEST(CommandLineTest, WaylandDisplayAloneStartsOnTheCompositor) {
    CWestonSession weston(QSize(800, 600), 1);
    if (!weston.Missing().isEmpty())
        GTEST_SKIP() << weston.Missing().toStdString();
    QProcessEnvironment env = weston.Environment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("XDG_SESSION_TYPE");
    env.remove("DISPLAY");
    const CRun run = RunVistrel({"--list-screens"}, env);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("vistrel:")) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^\\d"));
    ASSERT_EQ(lines.size(), 1) << run.out.toStdString();
    EXPECT_TRUE(lines[0].contains("800x600")) << lines[0].toStdString();

    // A platform named by the user is left alone: X, with no X server, is refused as before.
    env.insert("QT_QPA_PLATFORM", "xcb");
    const CRun refused = RunVistrel({"--list-screens"}, env);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.startsWith("vistrel: no display to show on: ")) << refused.err.toStdString();
}

TEST(CommandLineTest, RenderAllWritesEveryPatternNumber) {
    QTemporaryDir dir;
    const QString out = dir.filePath("all");
    const CRun run = RunVistrel({"--render", "all", "--size", "64x48", "--output", out});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList files = QDir(out).entryList({"*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), kPatternCount);
    EXPECT_EQ(files.first(), "000.png");
    EXPECT_EQ(files.last(), QString("%1.png").arg(kLastPattern));
    EXPECT_EQ(QImage(QDir(out).filePath("013.png")).pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(CommandLineTest, BadCallsExitWithStatusTwoOneLineAndWriteNothing) {
    QTemporaryDir dir;
    const QString out = dir.filePath("x.png");
    const QStringList bad[] = {
        {"--render", QString::number(kPatternCount), "--output", out},
        {"--render", "1", "--size", "0x0", "--output", out},
        {"--render", "1", "--size", "99999x1", "--output", out},
        {"--frobnicate"},
        {"--render", "1", "--output", dir.filePath("no/such/folder/x.png")},
        {"--render", "1", "--output", dir.path()},
        {"--render", "all", "--output", "/proc/version"},
    };
    for (const QStringList& arguments : bad) {
        const CRun run = RunVistrel(arguments);
        EXPECT_EQ(run.status, kBadArgumentsStatus) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << arguments.join(' ').toStdString();
    }
}

TEST(CommandLineTest, ListHelpAndVersionPrintAndSucceed) {
    const CRun list = RunVistrel({"--list"});
    EXPECT_EQ(list.status, 0);
    const QStringList lines = list.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kPatternCount);
    // Number, category and title on every line, the title also where it repeats the category; then the
    // description.
    const struct {
        int pattern;
        QString line;
    } expected[] = {
        {0, "  0\tMaster Pattern\tMaster Pattern\tShows overall picture quality and color characteristics."},
        {1, "  1\tMaster Pattern\tMy Pattern List\tYou may insert 4 pictures into the test pattern frame."},
        {18, " 18\tFull Screen Color\tFull Screen Color\t50% Gray."},
        {31, " 31\tColor Bar + Gray Scale\tColor Bar + Gray Scale\tWhite, black, primary colors, secondary "
             "colors, and gray scale (16 steps)."},
        {33, " 33\tColor Balance\tStandard Colors\tPrimary colors with dim, low and dark variations."},
        {126, "126\tResponse Time\tResponse Time\tMarquee."},
    };
    for (const auto& e : expected)
        EXPECT_EQ(lines[e.pattern], e.line);
    for (const QString& line : lines) {
        const QStringList fields = line.split('\t');
        EXPECT_GE(fields.size(), 3) << line.toStdString();
        EXPECT_FALSE(fields.value(2).isEmpty()) << line.toStdString();
    }
    const CRun help = RunVistrel({"--help"});
    EXPECT_EQ(help.status, 0);
    // --size is optional, and the help says what it is when not given.
    EXPECT_TRUE(help.out.contains("--render N|all [--size WxH] --output PATH"));
    EXPECT_TRUE(help.out.contains("1920x1080 when not given"));
    EXPECT_TRUE(help.out.contains("--list-screens"));
    // Every key of the full-screen window is in the help.
    for (const CDisplayOverlay::CKey& key : CDisplayOverlay::kKeys)
        EXPECT_TRUE(help.out.contains(QString("  %1  ").arg(key.keys))) << key.keys;
    const CRun version = RunVistrel({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith("Vistrel " VISTREL_VERSION));
}

// What a path is now: its kind, and for a link what it points to.
QString KindOf(const QString& path) {
    const QFileInfo info(path);
    return QString("%1%2%3 %4")
        .arg(info.isSymLink() ? "link " : "")
        .arg(info.isDir()    ? "folder"
             : info.isFile() ? "file"
             : info.exists() ? "special"
                             : "none")
        .arg(info.isFile() ? QString(" %1").arg(info.size()) : QString())
        .arg(info.symLinkTarget());
}

TEST(CommandLineTest, RenderReplacesOnlyRegularFiles) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    ASSERT_TRUE(MakeFifo(fifo));
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList refused = {fifo, folder, dir.filePath("to-fifo"), dir.filePath("to-folder"),
                           dir.filePath("dangling")};
    ASSERT_TRUE(QFile::link(fifo, refused[2]));
    ASSERT_TRUE(QFile::link(folder, refused[3]));
    ASSERT_TRUE(QFile::link(dir.filePath("nothing"), refused[4]));
    // A device node of its own, where this user may make one.
    const QString device = dir.filePath("null");
    if (QProcess::execute("mknod", {device, "c", "1", "3"}) == 0) {
        refused << device << dir.filePath("to-device");
        ASSERT_TRUE(QFile::link(device, refused.last()));
    }
    for (const QString& path : refused) {
        const QString kind = KindOf(path);
        const CRun run = RunVistrel({"--render", "13", "--size", "8x6", "--output", path});
        EXPECT_EQ(run.status, kBadArgumentsStatus) << path.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(path)) << run.err.toStdString();
        EXPECT_EQ(KindOf(path), kind) << path.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("nothing")));

    // `all` checks every file before it writes any.
    const QString all = dir.filePath("all");
    ASSERT_TRUE(QDir().mkpath(all));
    ASSERT_TRUE(MakeFifo(all + "/007.png"));
    const CRun run = RunVistrel({"--render", "all", "--size", "8x6", "--output", all});
    EXPECT_EQ(run.status, kBadArgumentsStatus);
    EXPECT_TRUE(run.err.contains(all + "/007.png")) << run.err.toStdString();
    EXPECT_EQ(QDir(all).entryList(QDir::Files | QDir::System), QStringList{"007.png"});

    // A link to a regular file is followed: the file is replaced, the link stays.
    const QString target = dir.filePath("target.png");
    const QString link = dir.filePath("link.png");
    ASSERT_TRUE(QFile::link(target, link));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const CRun followed = RunVistrel({"--render", "13", "--size", "8x6", "--output", link});
    EXPECT_EQ(followed.status, 0) << followed.err.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QImage(target).size(), QSize(8, 6));
}

TEST(CommandLineTest, RenderOnAFullDiskFailsNamingTheFileAndLeavesNoPartialPng) {
    const CSmallDisk disk("16k");
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    const QString mount = disk.Path();

    // One picture larger than the disk.
    const QString big = mount + "/big.png";
    const CRun one = RunVistrel({"--render", "1", "--size", "1600x1200", "--output", big});
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(one.err.count('\n'), 1) << one.err.toStdString();
    EXPECT_TRUE(one.err.contains(big)) << one.err.toStdString();
    EXPECT_TRUE(QDir(mount).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Many small ones: those written are whole, the one that failed is named and absent.
    const QString all = mount + "/all";
    const CRun many = RunVistrel({"--render", "all", "--size", "64x48", "--output", all});
    EXPECT_EQ(many.status, 1);
    const QStringList written = QDir(all).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_FALSE(written.isEmpty());
    ASSERT_LT(written.size(), kPatternCount);
    for (const QString& name : written)
        EXPECT_EQ(QImage(all + '/' + name).size(), QSize(64, 48)) << name.toStdString();
    const QString failed = all + QString("/%1.png").arg(written.size(), 3, 10, QChar('0'));
    EXPECT_TRUE(many.err.contains(failed)) << many.err.toStdString();
    EXPECT_EQ(written.last(), QString("%1.png").arg(written.size() - 1, 3, 10, QChar('0')));
}

TEST(CommandLineTest, AnOutputNameThatIsNotValidTextIsRefused) {
    QTemporaryDir dir;
    // The shell passes the name's bytes as they are.
    const CProcessRun run = RunProcess(
        "sh", {"-c", R"sh(exec "$0" --render 13 --size 8x6 --output "$1/$(printf 'bad\377name.png')")sh",
               VISTREL_BINARY, dir.path()});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, kBadArgumentsStatus);
    EXPECT_EQ(run.err.count('\n'), 1);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// The documents give the count --list gives, and the package's descriptions count the table's rows.
TEST(CommandLineTest, DocumentsCountThePatterns) {
    const int listed = int(RunVistrel({"--list"}).out.split('\n', Qt::SkipEmptyParts).size());
    EXPECT_EQ(listed, kPatternCount);
    EXPECT_EQ(VISTREL_PACKAGE_PATTERN_COUNT, kPatternCount);
    static const QRegularExpression count("shows (\\d+)\\s+numbered");
    for (const char* path : {VISTREL_README, VISTREL_MAN_PAGE}) {
        QFile file(QString::fromUtf8(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        const QString text = QString::fromUtf8(file.readAll());
        const QRegularExpressionMatch m = count.match(text);
        ASSERT_TRUE(m.hasMatch()) << path;
        EXPECT_EQ(m.captured(1).toInt(), kPatternCount) << path;
        // Where a document gives the range of numbers, it ends at the last one.
        static const QRegularExpression range("\\(0 to (\\d+)\\)");
        for (auto it = range.globalMatch(text); it.hasNext();)
            EXPECT_EQ(it.next().captured(1).toInt(), kLastPattern) << path;
    }
}

// Every option of --help is in the man page, and the man page names no option the program lacks.
TEST(CommandLineTest, ManPageNamesTheOptionsOfTheHelp) {
    QFile page(VISTREL_MAN_PAGE);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << VISTREL_MAN_PAGE;
    // Roff writes a hyphen as \- and switches fonts with \fB, \fI, \fR.
    const QString man =
        QString::fromUtf8(page.readAll()).replace("\\-", "-").remove(QRegularExpression("\\\\f[BIRP]"));
    const auto options = [](const QString& text) {
        static const QRegularExpression option("(?<![\\w-])--?[a-z][a-z-]*");
        QSet<QString> found;
        for (auto it = option.globalMatch(text); it.hasNext();)
            found.insert(it.next().captured());
        return found;
    };
    const QSet<QString> help = options(UsageText());
    EXPECT_TRUE(help.contains("--response-time"));
    const auto sorted = [](const QSet<QString>& set) {
        QStringList list(set.begin(), set.end());
        list.sort();
        return list.join(' ').toStdString();
    };
    EXPECT_EQ(sorted(options(man)), sorted(help));
    EXPECT_TRUE(man.contains(QString(".TH VISTREL 1 ")));
    EXPECT_TRUE(man.contains(QString("\"") + VersionText().trimmed() + "\""));
    // --size is optional in the synopsis as in the help, and the sections a reader looks for are there.
    EXPECT_TRUE(man.contains(".RB [ --size\n.IR WxH ]")) << "the synopsis shows --size as required";
    for (const char* section : {".SH FILES", ".SH EXAMPLES", ".SH BUGS", ".SH SEE ALSO"})
        EXPECT_TRUE(man.contains(section)) << section;
    // An example of a pattern calls it what --list calls it.
    static const QRegularExpression example("\\.B vistrel --pattern (\\d+)\\n([^\\n]*)");
    int examples = 0;
    for (auto it = example.globalMatch(man); it.hasNext(); ++examples) {
        const auto m = it.next();
        const CRun list = RunVistrel({"--list"});
        const QString line = list.out.split('\n').value(m.captured(1).toInt());
        const QString description = line.section('\t', 3);
        EXPECT_FALSE(description.isEmpty()) << line.toStdString();
        EXPECT_TRUE(m.captured(2).contains('"' + description + '"')) << m.captured(2).toStdString();
    }
    EXPECT_GE(examples, 1);
}

// The real window on a private X server, for a fresh user of its own.
class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x.Missing().isEmpty())
            GTEST_SKIP() << x.Missing().toStdString();
    }
    void TearDown() override { StopProcess(vistrel); }
    // Starts vistrel with `arguments`; `scale` sets the desktop's scale factor when given.
    bool Start(const QStringList& arguments, const QString& scale = QString()) {
        QProcessEnvironment env = x.Environment(home.path());
        if (!scale.isEmpty())
            env.insert("QT_SCALE_FACTOR", scale);
        vistrel.setProcessEnvironment(env);
        vistrel.start(VISTREL_BINARY, arguments);
        return vistrel.waitForStarted();
    }

    CXvfbSession x;
    QTemporaryDir home;
    QProcess vistrel;
};

// Full screen, steps on Enter and a click, closes on Esc.
TEST_F(EndToEndTest, PatternWindowStepsAndClosesUnderX) {
    ASSERT_TRUE(Start({"--pattern", "29"}));
    ASSERT_TRUE(x.WaitForPixel(QPoint(400, 300), 0xFF00FF));
    const QImage shot = x.Screenshot();
    EXPECT_EQ(shot.pixel(0, 0) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(shot.pixel(799, 599) & 0xFFFFFF, 0xFF00FFu);

    ASSERT_TRUE(x.XDoTool({"key", "Return"}));
    EXPECT_TRUE(x.WaitForPixel(QPoint(400, 300), 0xFFFFFF));
    ASSERT_TRUE(x.XDoTool({"mousemove", "400", "300", "click", "1"}));
    EXPECT_TRUE(x.WaitForPixel(QPoint(400, 300), 0xE5E5E5));
    ASSERT_TRUE(x.XDoTool({"key", "Escape"}));
    ASSERT_TRUE(vistrel.waitForFinished(15000));
    EXPECT_EQ(vistrel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vistrel.exitCode(), 0);
}

// On a scaled desktop a one-pixel checker must stay one physical pixel: nothing blurred or doubled.
TEST_F(EndToEndTest, OnePixelCheckerStaysExactOnScaledDesktops) {
    for (const char* scale : {"1.5", "2"}) {
        ASSERT_TRUE(Start({"--pattern", "120"}, scale));
        ASSERT_TRUE(x.WaitForPixel(QPoint(1, 0), 0x000000));
        ASSERT_TRUE(x.WaitForPixel(QPoint(0, 0), 0xFFFFFF));
        const QImage shot = x.Screenshot();
        int wrong = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x0 = 0; x0 < shot.width(); ++x0)
                wrong += (shot.pixel(x0, y) & 0xFFFFFF) != ((x0 + y) % 2 == 0 ? 0xFFFFFFu : 0u);
        EXPECT_EQ(wrong, 0) << "scale " << scale;
        StopProcess(vistrel);
    }
}

// On a profile where the browser never ran, a pattern shown directly has the same default texts and
// pictures as its render, and nothing is written.
TEST_F(EndToEndTest, PatternWindowShowsTheDefaultsOfAFreshProfile) {
    for (const int pattern : {2, 122, 124}) {
        const QString png = home.filePath(QString("%1.png").arg(pattern));
        const CRun render =
            RunVistrel({"--render", QString::number(pattern), "--size", "800x600", "--output", png},
                       x.Environment(home.path()));
        ASSERT_EQ(render.status, 0) << render.err.toStdString();
        const QImage expected = QImage(png).convertToFormat(QImage::Format_RGB32);
        ASSERT_TRUE(Start({"--pattern", QString::number(pattern)}));
        int differing = -1;
        WaitFor(
            [&] {
                const QImage shot = x.Screenshot().convertToFormat(QImage::Format_RGB32);
                if (shot.size() != expected.size())
                    return false;
                differing = 0;
                for (int y = 0; y < shot.height(); ++y)
                    for (int x0 = 0; x0 < shot.width(); ++x0)
                        differing += (shot.pixel(x0, y) & 0xFFFFFF) != (expected.pixel(x0, y) & 0xFFFFFF);
                return differing == 0;
            },
            CXvfbSession::kTimeoutMs, kServerPollMs);
        EXPECT_EQ(differing, 0) << "pattern " << pattern;
        StopProcess(vistrel);
    }
    EXPECT_FALSE(QFile::exists(home.filePath("config/Corvalyx/Vistrel.conf")));
}

TEST_F(EndToEndTest, SlideShowStartsAtTheMasterPatternAndMovesOn) {
    ASSERT_TRUE(Start({"--slideshow"}));
    // The window's title names the pattern it shows.
    ASSERT_TRUE(x.WaitForWindowTitle("Vistrel: pattern 0"));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(x.WaitForWindowTitle("Vistrel: pattern 1"));
    EXPECT_GT(clock.elapsed(), 1000);
}

// The desktop entry's "Response Time" action starts the test on its own; closing it ends the program.
TEST_F(EndToEndTest, ResponseTimeStartsDirectlyAndEndsWithItsWindow) {
    ASSERT_TRUE(Start({"--response-time"}));
    ASSERT_TRUE(x.WaitForWindowTitle("Response Time"));
    // Esc closes the dialog once it has the keyboard; the program ends with its only window.
    ASSERT_TRUE(WaitFor(
        [&] {
            x.XDoTool({"key", "Escape"});
            return vistrel.waitForFinished(500);
        },
        CXvfbSession::kTimeoutMs, kServerPollMs));
    EXPECT_EQ(vistrel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vistrel.exitCode(), 0);
}

// Two checkups side by side without a display; a file that is no checkup, or an output that may not be
// replaced, is one line and status 2.
TEST(CommandLineTest, CompareWritesOnePageWithoutADisplay) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    CScreenFacts facts;
    facts.deviceSize = QSize(800, 600);
    CCheckup a = CCheckup::Start(facts, QDateTime(QDate(2026, 12, 18), QTime(1, 2, 3), Qt::UTC));
    CCheckup b = a;
    a.Step(6).result = StepResult::Pass;
    b.Step(6).result = StepResult::Fail;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return dir.filePath(name);
    };
    const QString pathA = write("a.json", CheckupJson(a));
    const QString pathB = write("b.json", CheckupJson(b));
    const QString out = dir.filePath("c.html");
    CRun run = RunVistrel({"--compare", pathA, pathB, "--output", out}, env);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QFile page(out);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains("<th>6. Banding</th><td>Pass</td><td>Fail</td>")) << html.toStdString();

    const QString damaged = write("damaged.json", CheckupJson(a).left(100));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.html"));
    const struct {
        QStringList arguments;
        QString named;
    } bad[] = {
        {{"--compare", pathA, damaged, "--output", out}, damaged},
        {{"--compare", pathA, dir.filePath("missing.json"), "--output", out}, dir.filePath("missing.json")},
        {{"--compare", pathA, pathB, "--output", dir.filePath("folder.html")}, dir.filePath("folder.html")},
        {{"--compare", pathA, "--output", out}, "--compare"},
    };
    for (const auto& c : bad) {
        run = RunVistrel(c.arguments, env);
        EXPECT_EQ(run.status, kBadArgumentsStatus) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.named)) << run.err.toStdString();
    }
}

} // namespace
