// Hostile settings files, pictures and texts against `vistrel --render` of the picture and text
// patterns: no crash, no hang, and the settings file stays exactly as it was.
#include "child_process.h"
#include "pattern_app.h"
#include "picture_fixtures.h"
#include "settings/settings_store.h"
#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vistrel;

namespace {

// Far beyond what a render takes, even under the sanitizers on a loaded machine.
constexpr int kBoundMs = 90000;
// Red 48, green 112 and blue 176, opaque. The channels lie 64 apart, far more than the tolerance
// of 8 in DrawsOrIsNamed, so a picture drawn with two channels swapped would fail there.
constexpr QRgb kPictureColour = 0xFF3070B0;

// The two lists below joined; a pattern added to one of them belongs here as well. Each entry
// costs every case that uses this list one more run of the program.
const std::vector<int> kAllPatterns = {1, 2, 3, 4, 5, 122, 123, 124, 126};
const std::vector<int> kPicturePatterns = {1, 2, 3, 4, 5};
const std::vector<int> kTextPatterns = {122, 123, 124, 126};

bool WriteFile(const QString& path, const QByteArray& bytes) {
    return picture_fixtures::WriteFile(path, bytes);
}

// 2.5 million short keys, then the real entries.
QByteArray ManyKeys() {
    constexpr int kKeys = 2500000;
    QByteArray out = "[Path]\n";
    // A line is 11 bytes, so 12 for each key leaves room to spare, and the 27.5 MB are appended
    // without the array being moved as it grows.
    out.reserve(kKeys * 12 + 100);
    char line[] = "k0000000=v\n";
    for (int i = 0; i < kKeys; ++i) {
        // Counts up in the text itself, like an odometer: a digit that passes '9' goes back to '0'
        // and carries to its left. From k0000199 the last two digits wrap and the next becomes 2,
        // giving k0000200. The loop stops at index 1, so the leading 'k' is never touched. The
        // step comes before the append, so the keys run from k0000001 to k2500000.
        for (int digit = 7; digit >= 1 && ++line[digit] > '9'; --digit)
            line[digit] = '0';
        // One less than the array's size, which leaves the terminating NUL out of the file.
        out.append(line, sizeof line - 1);
    }
    return out + "Legibility1=AFTER MANY KEYS\nMarquee=AFTER MANY KEYS\n[Version]\nVer=3.00.01\n";
}

// A PNG that claims 12000 x 12000 pixels: small on disk, 576 MB once decoded.
QByteArray DecompressionBomb() {
    // At one bit a pixel the picture takes 18 MB here; the 576 MB are 144 million pixels at four
    // bytes each.
    QImage image(12000, 12000, QImage::Format_Mono);
    // A new QImage holds uninitialised memory. One value throughout is also what lets the PNG
    // compress to a small file.
    image.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A valid small picture in `format`, cut after half its bytes.
QByteArray Truncated(const char* format) {
    QByteArray bytes;
    // Qt reads GIF but has no writer for it, so this one comes from the fixtures instead of
    // QImage::save.
    if (QByteArray(format) == "gif") {
        bytes = picture_fixtures::SolidGif(64, 48, 0xFFFF0000);
    } else {
        QImage image(64, 48, QImage::Format_RGB32);
        // Colours that vary from pixel to pixel keep the compressed data from shrinking to almost
        // nothing. The factors keep red (at most 252) and green (at most 235) within a byte; the
        // product for blue needs the mask.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 0xFF));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
    }
    return bytes.left(bytes.size() / 2);
}

// Stores texts through the program's own store, so that the file holds them as the program writes them.
bool StoreTexts(const QString& settings, const QString& text) {
    CSettingsStore store(settings);
    // Both keys get the same text, so a case does not depend on which of them a pattern reads.
    return store.WriteStrings("Path", {{"Legibility1", text}, {"Marquee", text}});
}

// One kind of hostile input and the patterns to render with it. The input is made once, and all
// the patterns then run one after another on the same files.
struct CorpusCase {
    // Becomes part of the gtest test name, so it must be unique and made of letters and digits.
    const char* name;
    std::vector<int> patterns;
    // Makes the settings file at `settings` and what it names in `dir`.
    std::function<bool(const QDir& dir, const QString& settings)> make;
};

// The list is built on the first call. The lambdas in it only run inside the test, so listing or
// filtering tests makes none of the large files.
const std::vector<CorpusCase>& Cases() {
    static const std::vector<CorpusCase> cases = {
        {"Garbage", kAllPatterns,
         [](const QDir&, const QString& settings) {
             // A fixed seed gives the same bytes on every run, so a failure can be repeated.
             QRandomGenerator random(16);
             QByteArray bytes(64 * 1024, '\0');
             for (char& c : bytes)
                 c = char(random.bounded(256));
             return WriteFile(settings, bytes);
         }},
        {"NulBytes", kAllPatterns,
         [](const QDir&, const QString& settings) {
             // The length is passed because a plain C string would end at the first NUL. It must
             // be kept in step with the text: the seven lines are 8, 18, 12, 12, 6, 15 and 19
             // bytes, 90 together.
             return WriteFile(settings,
                              QByteArray("[Path]\0\nLegibility1=AB\0CD\nMarquee=\0\0\0\n\0[Version]\0\n"
                                         "Ver=\0\nImage1=\0/x.jpg\nImage2=/tmp\0/y.jpg\n",
                                         90));
         }},
        // Each of these patterns reads one of the three huge values.
        {"FiftyMegabyteValues",
         {1, 122, 126},
         [](const QDir&, const QString& settings) {
             // The phrase is 16 bytes, so 3,276,800 repeats make exactly 50 MiB. The file holds it
             // three times, about 157 MB.
             const QByteArray text = QByteArray("FIFTY MEGABYTES ").repeated(50 * 1024 * 1024 / 16);
             return WriteFile(settings, "[Path]\nLegibility1=" + text + "\nMarquee=" + text +
                                            "\nImage1=" + text + "\n[Version]\nVer=3.00.01\n");
         }},
        {"TwoAndAHalfMillionKeys", kAllPatterns,
         [](const QDir&, const QString& settings) { return WriteFile(settings, ManyKeys()); }},
        {"TypedValues", kAllPatterns,
         [](const QDir&, const QString& settings) {
             // Typed values in the notation of QSettings. The doubled backslashes put the escapes
             // into the file as text, so unlike NulBytes it has no raw NUL in it.
             return WriteFile(settings,
                              "[Path]\n"
                              "Image1=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\nQByteArray\\0\\0\\0\\0\\x4\\x41)\n"
                              "Image2=@Rect(0 0 100000 100000)\n"
                              "Image3=@ByteArray(/dev/zero)\n"
                              "Image4=@Invalid()\n"
                              "Legibility1=@Variant(\\0\\0\\0\\x10\\xff\\xff\\xff\\xff)\n"
                              "Marquee=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x10QVariantList\\0\\xff\\xff)\n"
                              "[Version]\nVer=@DateTime(garbage)\n");
         }},
        {"SettingsFifo", kAllPatterns,
         [](const QDir&, const QString& settings) { return MakeFifo(settings); }},
        {"SettingsFolder", kAllPatterns,
         [](const QDir&, const QString& settings) { return QDir().mkpath(settings); }},
        {"SettingsLinkToDevice", kAllPatterns,
         [](const QDir&, const QString& settings) { return QFile::link("/dev/zero", settings); }},
        {"DevicesFoldersAndABomb", kPicturePatterns,
         [](const QDir& dir, const QString& settings) {
             // Nothing ever writes to this pipe, so a plain open for reading would wait for good;
             // /dev/zero, by contrast, opens at once and never ends.
             const QString fifo = dir.filePath("picture.fifo");
             const QString folder = dir.filePath("picture.jpg");
             const QString bomb = dir.filePath("bomb.png");
             if (!MakeFifo(fifo) || !QDir().mkpath(folder) || !WriteFile(bomb, DecompressionBomb()))
                 return false;
             CSettingsStore store(settings);
             return store.WriteStrings(
                 "Path", {{"Image1", "/dev/zero"}, {"Image2", fifo}, {"Image3", folder}, {"Image4", bomb}});
         }},
        {"TruncatedPictures", kPicturePatterns,
         [](const QDir& dir, const QString& settings) {
             const char* formats[] = {"jpg", "gif", "png"};
             QList<std::pair<QString, QString>> paths;
             for (int i = 0; i < 3; ++i) {
                 const QString path = dir.filePath(QString("cut.") + formats[i]);
                 if (!WriteFile(path, Truncated(formats[i])))
                     return false;
                 // The index counts from 0 and the keys from 1: cut.jpg goes to Image1, cut.gif to
                 // Image2 and cut.png to Image3, which leaves Image4 for the BMP below.
                 paths.append({QString("Image%1").arg(i + 1), path});
             }
             const QString huge = dir.filePath("huge.bmp");
             paths.append({"Image4", huge});
             // The settings are written only once the file they name exists; a failure of either
             // makes the test stop at its ASSERT on make.
             return WriteFile(huge, picture_fixtures::HugeBmpHeader()) &&
                    CSettingsStore(settings).WriteStrings("Path", paths);
         }},
        {"MegabyteText", kTextPatterns,
         [](const QDir&, const QString& settings) {
             // The phrase is 13 characters and the division rounds down: 80,659 repeats, 1,048,567
             // characters.
             return StoreTexts(settings, QString("LEGIBLE TEXT ").repeated(1024 * 1024 / 13));
         }},
        {"HundredThousandLineBreaks", kTextPatterns,
         [](const QDir&, const QString& settings) {
             return StoreTexts(settings, QString("A\n").repeated(100000));
         }},
        {"CombiningMarks", kTextPatterns,
         [](const QDir&, const QString& settings) {
             return StoreTexts(settings,
                               "A" + QString(100000, QChar(0x0301)) + " B" + QString(5000, QChar(0x0489)));
         }},
        {"ThirtyThousandZeroWidthSpaces", kTextPatterns,
         [](const QDir&, const QString& settings) {
             return StoreTexts(settings, QString(30000, QChar(0x200B)));
         }},
        {"LetterUnderTenThousandMarks", kTextPatterns,
         [](const QDir&, const QString& settings) {
             return StoreTexts(settings, "a" + QString(10000, QChar(0x0301)));
         }},
        {"RightToLeft", kTextPatterns,
         [](const QDir&, const QString& settings) {
             const QString mixed =
                 QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D WORLD \xD8\xB3\xD9\x84\xD8\xA7"
                                   "\xD9\x85 \xE2\x80\xAE REVERSED \xE2\x80\xAC\xE2\x80\x8F ");
             // The repeated text has no line break, so all its changes of direction fall within a
             // single line of 2000 copies.
             return StoreTexts(settings, mixed.repeated(2000));
         }},
    };
    return cases;
}

// What the settings path is: its kind, its link, and for a regular file its bytes.
struct CPathState {
    explicit CPathState(const QString& path) : info(path) {
        // The link test must come first, because isDir, isFile and exists look at a link's target:
        // a link to a folder would otherwise count as 'd', and a dangling one as '-'. A pipe is
        // 'o'.
        kind = info.isSymLink() ? 'l' : info.isDir() ? 'd' : info.isFile() ? 'f' : info.exists() ? 'o' : '-';
        link = info.symLinkTarget();
        // Only a regular file is read. Opening the pipe of SettingsFifo would block the test
        // itself, and reading through the link to /dev/zero would never end.
        if (kind == 'f') {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
    }
    // Compares what was read from the path, not the QFileInfo, so times and permissions do not
    // count. For a folder or a pipe the kind alone decides.
    bool operator==(const CPathState& o) const {
        return kind == o.kind && link == o.link && bytes == o.bytes;
    }
    QFileInfo info;
    char kind;
    QString link;
    QByteArray bytes;
};

// A render of `pattern` at 320x240 into `out` for a user whose home is `home`, within kBoundMs.
CProcessRun RenderFor(const QTemporaryDir& home, int pattern, const QString& out) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    // Has to agree with the "config/Corvalyx" folder in which the tests put Vistrel.conf;
    // otherwise the program would start without the hostile settings and the tests would prove
    // nothing.
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    return RunProcess(VISTREL_BINARY,
                      {"--render", QString::number(pattern), "--size", "320x240", "--output", out}, env,
                      kBoundMs);
}

class HostileCorpusTest : public ::testing::TestWithParam<CorpusCase> {};

// Makes the case's files in a fresh home, notes the state of the settings path, then renders each
// pattern in its own process and compares the path with that first state after every run.
TEST_P(HostileCorpusTest, RendersWithoutCrashOrHangAndLeavesTheSettingsAlone) {
    const CorpusCase& c = GetParam();
    QTemporaryDir home;
    const QString config = home.filePath("config/Corvalyx");
    // Only the folder is made here. What stands at the settings path itself is left to the case,
    // which may want a pipe, a folder or a link there.
    ASSERT_TRUE(QDir().mkpath(config));
    const QString settings = config + "/Vistrel.conf";
    ASSERT_TRUE(c.make(QDir(home.path()), settings)) << c.name;
    // Taken after make and before the first render. It is never refreshed, so a change made by one
    // pattern is reported for the later ones too; the first report names the culprit.
    const CPathState before(settings);

    for (const int pattern : c.patterns) {
        const QString out = home.filePath(QString("%1.png").arg(pattern));
        const CProcessRun render = RenderFor(home, pattern, out);
        // These checks are EXPECTs so that one failing pattern does not keep the rest from
        // running.
        EXPECT_TRUE(render.finished) << c.name << ": pattern " << pattern << " did not finish";
        // A crash is status -1.
        EXPECT_EQ(render.status, 0) << c.name << ": pattern " << pattern << ": " << render.err.toStdString();
        // A missing or unreadable file loads as a null image of size 0x0, so this also fails when
        // nothing was written.
        EXPECT_EQ(QImage(out).size(), QSize(320, 240)) << c.name << ": pattern " << pattern;
        EXPECT_TRUE(CPathState(settings) == before)
            << c.name << ": pattern " << pattern << " changed the settings";
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostileCorpusTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CorpusCase>& info) { return info.param.name; });

// A solid picture of `size` saved as `format`, made in a format of one byte a pixel where Qt can write
// from it, so the test itself stays small.
QString MakeLargePicture(const QDir& dir, const QString& name, QSize size, const char* format) {
    const QString path = dir.filePath(name);
    // For the JPEG of 10000 x 10000 an index a pixel means 100 MB instead of the 300 MB of RGB888.
    // The PNG of 7000 x 7000 takes 147 MB.
    QImage image(size, QByteArray(format) == "jpg" ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (image.format() == QImage::Format_Indexed8) {
        // The table has a single entry, so index 0, filled in next, is the colour of every pixel.
        image.setColorTable({kPictureColour});
        image.fill(0);
    } else {
        image.fill(QColor::fromRgb(kPictureColour));
    }
    return image.save(path, format, 50) ? path : QString();
}

struct PictureCase {
    const char* name;
    // Makes the picture in `dir`; empty when it could not.
    std::function<QString(const QDir& dir)> make;
    bool draws; // else it is named on stderr
};

// The sizes stand on both sides of the limit: 48, 49 and exactly 100 million pixels must draw,
// while the 144 million of DecompressionBomb must not.
const std::vector<PictureCase>& PictureCases() {
    static const std::vector<PictureCase> cases = {
        {"Jpeg48Megapixels",
         [](const QDir& dir) { return MakeLargePicture(dir, "48.jpg", QSize(8000, 6000), "jpg"); }, true},
        {"Png49Megapixels",
         [](const QDir& dir) { return MakeLargePicture(dir, "49.png", QSize(7000, 7000), "png"); }, true},
        {"Jpeg100Megapixels",
         [](const QDir& dir) { return MakeLargePicture(dir, "100.jpg", QSize(10000, 10000), "jpg"); }, true},
        {"PngOver100Megapixels",
         [](const QDir& dir) {
             const QString path = dir.filePath("bomb.png");
             return WriteFile(path, DecompressionBomb()) ? path : QString();
         },
         false},
        {"Svg",
         [](const QDir& dir) {
             // Small and well formed, so its format is all that can get it refused.
             const QString path = dir.filePath("circle.svg");
             return WriteFile(path, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"3\">"
                                    "<rect width=\"4\" height=\"3\" fill=\"red\"/></svg>")
                        ? path
                        : QString();
         },
         false},
    };
    return cases;
}

class HostilePictureTest : public ::testing::TestWithParam<PictureCase> {};

// Pictures up to 100 million pixels draw; any other is named on stderr, never a silent black frame.
TEST_P(HostilePictureTest, DrawsOrIsNamed) {
    const PictureCase& c = GetParam();
    QTemporaryDir home;
    const QString config = home.filePath("config/Corvalyx");
    ASSERT_TRUE(QDir().mkpath(config));
    const QString picture = c.make(QDir(home.path()));
    ASSERT_FALSE(picture.isEmpty());
    ASSERT_TRUE(CSettingsStore(config + "/Vistrel.conf").WriteString("Path", "Image1", picture));

    const QString out = home.filePath("2.png");
    const CProcessRun render = RenderFor(home, 2, out);
    ASSERT_TRUE(render.finished);
    // A picture that cannot be drawn is no failure of the render: the status is 0 in both kinds of
    // case.
    EXPECT_EQ(render.status, 0);
    const QString& err = render.err;
    const QImage image(out);
    // An ASSERT, since reading a pixel of a null or smaller image below would be out of range.
    ASSERT_EQ(image.size(), QSize(320, 240));
    const QRgb centre = image.pixel(160, 120);
    if (c.draws) {
        EXPECT_FALSE(err.contains("cannot be drawn")) << err.toStdString();
        // The margin allows for JPEG loss and scaling: red may be anything from 40 to 56.
        EXPECT_NEAR(qRed(centre), qRed(kPictureColour), 8);
        EXPECT_NEAR(qGreen(centre), qGreen(kPictureColour), 8);
        EXPECT_NEAR(qBlue(centre), qBlue(kPictureColour), 8);
    } else {
        EXPECT_TRUE(err.contains("the picture " + picture + " cannot be drawn: ")) << err.toStdString();
        EXPECT_EQ(centre, 0xFF000000u);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostilePictureTest, ::testing::ValuesIn(PictureCases()),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

// A malformed number is refused with status 2 and one line, before anything is drawn or written.
TEST(HostileCommandLineTest, MalformedNumbersExitTwoWithOneLine) {
    QTemporaryDir dir;
    const QString out = dir.filePath("x.png");
    // Each row has one malformed argument, among them signs, spaces, line breaks, a hexadecimal
    // prefix and a digit that is not ASCII. The 16384x16384 row is well formed but asks for 268
    // million pixels.
    const QStringList cases[] = {
        {"--render", " 5", "--output", out},
        {"--render", "+5", "--output", out},
        {"--render", "5 ", "--output", out},
        {"--render", "0x5", "--output", out},
        {"--render", "\u0665", "--output", out},
        {"--render", "5", "--size", "320x200\n", "--output", out},
        {"--render", "5", "--size", "+320x200", "--output", out},
        {"--render", "5", "--size", "320x 200", "--output", out},
        {"--render", "5", "--size", "16384x16384", "--output", out},
        {"--pattern", "-0"},
        {"--pattern", "5\n"},
    };
    for (const QStringList& arguments : cases) {
        const CProcessRun run =
            RunProcess(VISTREL_BINARY, arguments, QProcessEnvironment::systemEnvironment(), kBoundMs);
        ASSERT_TRUE(run.finished) << arguments.join(' ').toStdString();
        const QString& err = run.err;
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        // Exactly one line break, even where the refused argument contains one itself, as "5\n"
        // does.
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
        EXPECT_TRUE(err.startsWith("vistrel: ")) << err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// A folder where the single-instance lock belongs is reported, and one copy still runs at a time.
TEST(HostileLockTest, AFolderAtTheLockPathKeepsOneCopyThroughAnotherLock) {
    QTemporaryDir home;
    // mkpath makes a folder of the lock file's own name, so no lock file can be created at that
    // path.
    ASSERT_TRUE(QDir().mkpath(home.filePath("locks/VistrelSolutionV3.lock")));
    const QString settings = home.filePath("Vistrel.conf");
    QStringList messages;
    // Must stay alive until the end of the test: the second copy is refused only while this one
    // holds its lock.
    CPatternApp first(settings, home.filePath("locks"));
    first.SetMessageHandler([&](const QString& text) { messages << text; });
    ASSERT_TRUE(first.InitInstance());
    // An ASSERT because messages[0] is read next.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("it is a folder")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("VistrelSolutionV3-2.lock")) << messages[0].toStdString();

    // Emptied so that the comparison below sees the second copy's messages alone.
    messages.clear();
    CPatternApp second(settings, home.filePath("locks"));
    second.SetMessageHandler([&](const QString& text) { messages << text; });
    EXPECT_FALSE(second.InitInstance());
    // Comparing the whole list shows that the second copy says this and nothing else, not even the
    // notice about the folder.
    EXPECT_EQ(messages, QStringList{CPatternApp::kAlreadyRunning});
    // The folder is still there, so neither copy removed or replaced it to get its lock.
    EXPECT_TRUE(QFileInfo(home.filePath("locks/VistrelSolutionV3.lock")).isDir());
}

} // namespace
