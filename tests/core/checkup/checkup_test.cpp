// The checkup's model: its table of steps, the verdict, resuming, the signal checks and the photos.
#include "catalogue/family_choice.h"
#include "catalogue/pattern_table.h"
#include "checkup/checkup.h"
#include "checkup/signal_checks.h"
#include "checkup_sample.h"
#include "picture_fixtures.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vistrel;
using namespace vistrel::picture_fixtures;

// Every step stands at its number, names real patterns with choices they take, and asks answers that
// can be given.
TEST(CheckupSteps, TheTableIsConsistent) {
    // Stops here if the count changes, because the tests use it as a plain number too: 13 stands
    // for the first step past the end, below and in the photo test.
    ASSERT_EQ(kCheckupStepCount, 12);
    // Sets drop duplicates, so at the end their sizes match the number of steps only if no two
    // steps share a title or a key.
    QSet<QString> titles;
    QSet<QString> keys;
    for (int i = 0; i < kCheckupStepCount; ++i) {
        const CCheckupStep& step = kCheckupSteps[i];
        SCOPED_TRACE(step.title);
        EXPECT_EQ(step.number, i + 1);
        // Compares addresses: both lookups have to return the table's own entry, not merely an
        // equal one.
        EXPECT_EQ(FindCheckupStep(step.number), &step);
        EXPECT_EQ(FindCheckupStepByKey(step.key), &step);
        titles.insert(step.title);
        keys.insert(step.key);
        EXPECT_GT(QString(step.prompt).size(), 40);
        // With the panel type unknown, a step that depends on the panel gives the patterns of all
        // types, so none of them escapes the check.
        for (const CStepPattern& pattern : StepPatterns(step, PanelType::Unknown)) {
            const CPatternRow* row = FindPatternRow(pattern.pattern);
            ASSERT_TRUE(row) << pattern.pattern;
            EXPECT_NE(row->kind, PatternKind::Interlude) << pattern.pattern;
            // A pattern without settings is shown as it is and has no choice to look up.
            if (!pattern.settings)
                continue;
            // Settings read "name=value". The name is the part before the first equals sign and
            // the value is all that follows it, so "a=b=c" would give "a" and "b=c".
            const QString setting(pattern.settings);
            const QString name = setting.section('=', 0, 0);
            const CChoice* choice = FindChoice(pattern.pattern, name);
            ASSERT_TRUE(choice) << pattern.pattern << " " << setting.toStdString();
            CUserContent content;
            // SetChoice is the judge of the value: it reports whether the choice takes it, and the
            // content it writes to is thrown away with each pattern.
            EXPECT_TRUE(SetChoice(*choice, content, setting.section('=', 1))) << setting.toStdString();
        }
        for (const CStepAnswer* answer : StepAnswers(step)) {
            // A choice needs at least two options to be a question, and a number needs a range
            // with its low end strictly below its high end.
            if (answer->kind == AnswerKind::Choice)
                EXPECT_GE(AnswerOptions(*answer).size(), 2) << answer->key;
            if (answer->kind == AnswerKind::Number)
                EXPECT_LT(answer->low, answer->high) << answer->key;
        }
    }
    EXPECT_EQ(titles.size(), kCheckupStepCount);
    EXPECT_EQ(keys.size(), kCheckupStepCount);
    // Step numbers run from 1 to 12, so 0 and 13 are the nearest numbers outside on either side,
    // and both must find nothing.
    EXPECT_FALSE(FindCheckupStep(0));
    EXPECT_FALSE(FindCheckupStep(13));
    EXPECT_FALSE(FindCheckupStepByKey("nothing"));
}

// The panel-type step shows each panel what it needs; not knowing the panel shows all of it.
TEST(CheckupSteps, PatternsByPanelType) {
    const CCheckupStep& step = *FindCheckupStepByKey("panel-type");
    // Reduces the step's patterns to their numbers in the order they are shown, so the comparisons
    // below check the order as well as the selection.
    const auto numbers = [&](PanelType type) {
        std::vector<int> list;
        for (const CStepPattern& pattern : StepPatterns(step, type))
            list.push_back(pattern.pattern);
        return list;
    };
    EXPECT_EQ(numbers(PanelType::Ips), std::vector<int>{127});
    EXPECT_EQ(numbers(PanelType::Va), std::vector<int>{127});
    EXPECT_EQ(numbers(PanelType::Tn), std::vector<int>{127});
    // The extra parentheses keep the macro from taking the comma inside the braces as the end of
    // its argument.
    EXPECT_EQ(numbers(PanelType::MiniLed), (std::vector<int>{148, 149}));
    EXPECT_EQ(numbers(PanelType::Oled), std::vector<int>{150});
    EXPECT_EQ(numbers(PanelType::Unknown), (std::vector<int>{127, 148, 149, 150}));
    // Steps for every panel do not change with it.
    const CCheckupStep& pixels = *FindCheckupStepByKey("pixels");
    EXPECT_EQ(StepPatterns(pixels, PanelType::Oled).size(), StepPatterns(pixels, PanelType::Unknown).size());
}

// The rows probe both sides of each limit: for lowestStep 0 and 31 are taken, -1 and 32 are not. A
// number with trailing text such as "2x" is refused whole, and a choice takes only its listed
// options, so "4:4:0" fails though it looks like its neighbours.
TEST(CheckupSteps, AnswersAndNames) {
    const struct {
        const char* step;
        const char* key;
        const char* value;
        bool valid;
    } cases[] = {
        {"range", "lowestStep", "0", true},        {"range", "lowestStep", "31", true},
        {"range", "lowestStep", "32", false},      {"range", "lowestStep", "-1", false},
        {"range", "highestStep", "224", true},     {"range", "highestStep", "2x", false},
        {"gamma", "gamma", "2.2", true},           {"gamma", "gamma", "3.0", false},
        {"text-signal", "chroma", "4:2:0", true},  {"text-signal", "chroma", "blurred", true},
        {"text-signal", "chroma", "4:4:0", false}, {"text-signal", "subpixelLayout", "V-BGR", true},
        {"flicker", "flicker", "unsure", true},    {"flicker", "flicker", "maybe", false},
    };
    for (const auto& c : cases) {
        const CCheckupStep* step = FindCheckupStepByKey(c.step);
        ASSERT_TRUE(step);
        const CStepAnswer* answer = FindStepAnswer(*step, c.key);
        ASSERT_TRUE(answer) << c.key;
        EXPECT_EQ(IsValidAnswer(*answer, c.value), c.valid) << c.key << "=" << c.value;
    }
    // Names have to survive the way there and back for each value listed; a new panel type or
    // connection must be added to these lists to be covered.
    for (PanelType type : {PanelType::Unknown, PanelType::Ips, PanelType::Va, PanelType::Tn, PanelType::Oled,
                           PanelType::MiniLed})
        EXPECT_EQ(PanelTypeFromName(PanelTypeName(type)), type);
    for (Connection c : {Connection::DisplayPort, Connection::Hdmi, Connection::UsbC, Connection::Other})
        EXPECT_EQ(ConnectionFromName(ConnectionName(c)), c);
    EXPECT_EQ(PanelTypeName(PanelType::Unknown), "do not know");
    EXPECT_EQ(PanelTypeName(PanelType::MiniLed), "Mini-LED");
    // An unmatched name gives an empty result, not PanelType::Unknown, which has the name "do not
    // know" of its own. Matching minds the case, so "ips" finds nothing.
    EXPECT_FALSE(PanelTypeFromName("ips"));
    EXPECT_FALSE(RoomLightFromName(""));
}

// Fail if any step failed, else Minor if any was minor, else Pass; skipped and not-applicable steps
// and those not yet judged count for nothing.
TEST(Checkup, Verdict) {
    const struct {
        std::vector<StepResult> results;
        CheckupVerdict verdict;
    } cases[] = {
        {{}, CheckupVerdict::Pass},
        {{StepResult::Pass, StepResult::Skip, StepResult::NotApplicable}, CheckupVerdict::Pass},
        {{StepResult::Pass, StepResult::Minor}, CheckupVerdict::Minor},
        {{StepResult::Minor, StepResult::Fail, StepResult::Pass}, CheckupVerdict::Fail},
        {{StepResult::None, StepResult::None, StepResult::Fail}, CheckupVerdict::Fail},
    };
    // Each row's results go to the steps from the first on, and the rest stay unjudged. In the
    // last row two unjudged steps come before the failed one, which must still decide the verdict.
    for (const auto& c : cases) {
        CCheckup checkup;
        for (size_t i = 0; i < c.results.size(); ++i)
            checkup.steps[i].result = c.results[i];
        EXPECT_EQ(VerdictOf(checkup), c.verdict) << CheckupVerdictName(c.verdict).toStdString();
    }
}

// A skipped step counts as having a result, so with steps 1, 2 and 4 set the answer is 3, the gap,
// and not 5, the step after the last one judged. Once every step has a result the answer is 0,
// which is no step's number.
TEST(Checkup, ResumesAtTheFirstStepWithoutAResult) {
    CCheckup checkup;
    EXPECT_EQ(ResumeStep(checkup), 1);
    checkup.Step(1).result = StepResult::Pass;
    checkup.Step(2).result = StepResult::Skip;
    checkup.Step(4).result = StepResult::Fail;
    EXPECT_EQ(ResumeStep(checkup), 3);
    for (CStepRecord& step : checkup.steps)
        step.result = StepResult::NotApplicable;
    EXPECT_EQ(ResumeStep(checkup), 0);
}

// An empty text means the checkup may go on. A refusal names both sizes, the recorded one and the
// one of the screen at hand.
TEST(Checkup, AScreenOfAnotherSizeIsRefused) {
    const CCheckup checkup = SampleCheckup();
    EXPECT_TRUE(ResumeRefusal(checkup, QSize(1920, 1080)).isEmpty());
    const QString refusal = ResumeRefusal(checkup, QSize(2560, 1440));
    EXPECT_TRUE(refusal.contains("1920x1080")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains("2560x1440")) << refusal.toStdString();
}

// The sample's facts carry an EDID, from which Start fills in the form's serial number; the bare
// facts further down have none, and the field stays empty.
TEST(Checkup, StartTakesTheSerialFromTheEdid) {
    const CCheckup checkup = SampleCheckup();
    EXPECT_EQ(checkup.form.serialNumber, "ABC123");
    EXPECT_EQ(checkup.programVersion, VISTREL_VERSION);
    CScreenFacts bare;
    bare.platformSerial = "";
    EXPECT_TRUE(CCheckup::Start(bare, QDateTime::currentDateTime()).form.serialNumber.isEmpty());
    // The panel report of the pixel step is the checkup's screen and marks.
    const CPanelReport report = checkup.PanelReport();
    // The model is the one from the EDID, although the sample's facts also hold the platform's own
    // name for it, "Guess": the EDID comes first.
    EXPECT_EQ(report.marks.size(), 3u);
    EXPECT_EQ(report.screen.model, "VIEW 27");
    EXPECT_EQ(report.screen.deviceSize, QSize(1920, 1080));
}

namespace {

// Builds the facts of a screen for one row. A native width of 0 leaves the EDID out altogether,
// and the other native values and the range are then ignored. A range of 0 to 0 stands for an EDID
// that states none.
CScreenFacts Facts(QSize device, double rate, double scale, int nativeW, int nativeH, double nativeRate,
                   int minHz, int maxHz) {
    CScreenFacts facts;
    facts.deviceSize = device;
    facts.refreshRate = rate;
    facts.scaleFactor = scale;
    facts.depth = 24;
    if (nativeW > 0) {
        CEdid edid;
        edid.nativeSize = QSize(nativeW, nativeH);
        edid.nativeRefresh = nativeRate;
        edid.minVerticalHz = minHz;
        edid.maxVerticalHz = maxHz;
        facts.edid = edid;
    }
    return facts;
}

} // namespace

// The signal step's warnings, each a pure function of the facts.
TEST(SignalChecks, WarnOfWhatCostsPictureOrRate) {
    // A measured rate of 0 means nothing was measured, and the nominal rate is judged instead. The
    // top rate is the upper end of the EDID's range, so 60 Hz warns against 144; without a range
    // it is the native rate, so 60 warns against 120. Small differences pass, as 59.94 against 60
    // does, while 72.1 measured against 144 nominal warns.
    const struct {
        const char* name;
        CScreenFacts facts;
        double measured;
        bool mode;
        bool refresh;
        bool scale;
        const char* refreshFound;
    } cases[] = {
        {"native, top rate", Facts({2560, 1440}, 165, 1, 2560, 1440, 60, 48, 165), 0, false, false, false,
         "165 Hz nominal"},
        {"not native", Facts({1920, 1080}, 60, 1, 2560, 1440, 60, 48, 60), 0, true, false, false,
         "60 Hz nominal"},
        {"below the top rate", Facts({2560, 1440}, 60, 1, 2560, 1440, 60, 48, 144), 0, false, true, false,
         "60 Hz nominal"},
        {"59.94 of a 60 Hz top", Facts({2560, 1440}, 59.94, 1, 2560, 1440, 60, 48, 60), 0, false, false,
         false, "59.94 Hz nominal"},
        {"fractional scale", Facts({3840, 2160}, 60, 1.5, 3840, 2160, 60, 0, 0), 0, false, false, true,
         "60 Hz nominal"},
        {"measured off nominal", Facts({1920, 1080}, 144, 1, 1920, 1080, 144, 48, 144), 72.1, false, true,
         false, "72.1 Hz measured"},
        {"measured as nominal", Facts({1920, 1080}, 144, 1, 1920, 1080, 144, 48, 144), 143.98, false, false,
         false, "143.98 Hz measured"},
        {"no range, below native", Facts({1920, 1080}, 60, 1, 1920, 1080, 120, 0, 0), 0, false, true, false,
         "60 Hz nominal"},
        {"above the range", Facts({1920, 1080}, 240, 1, 1920, 1080, 60, 48, 75), 0, false, true, false,
         "240 Hz nominal"},
        {"no EDID", Facts({1920, 1080}, 60, 2, 0, 0, 0, 0, 0), 0, false, false, false, "60 Hz nominal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CSignalCheck> checks = SignalChecks(c.facts, {c.measured, 0, "display frames"});
        // The checks below go by position, so their number is settled first; the order is mode,
        // refresh, scale, depth and then the source of the measurement.
        ASSERT_EQ(checks.size(), 5u);
        EXPECT_EQ(checks[0].key, "mode");
        EXPECT_EQ(!checks[0].warning.isEmpty(), c.mode) << checks[0].warning.toStdString();
        EXPECT_EQ(!checks[1].warning.isEmpty(), c.refresh) << checks[1].warning.toStdString();
        EXPECT_EQ(checks[1].found, c.refreshFound);
        EXPECT_EQ(!checks[2].warning.isEmpty(), c.scale) << checks[2].warning.toStdString();
        EXPECT_TRUE(checks[3].found.startsWith("8 ")) << checks[3].found.toStdString();
        EXPECT_EQ(checks[4].found, "display frames");
    }
    EXPECT_TRUE(CheckMode(Facts({1920, 1080}, 60, 1, 0, 0, 0, 0, 0)).found.contains("not known"));
    // The window's own surface, where the UI knows it, over the screen's depth.
    const CScreenFacts deep = Facts({1920, 1080}, 60, 1, 0, 0, 0, 0, 0);
    // A screen depth of 24 gives 8 bits for each of three colour channels. A surface depth of 0
    // means it is not known; any other, such as 10, takes precedence, and the screen's depth is
    // still mentioned.
    EXPECT_EQ(CheckDepth(deep, 0).found, "8 (screen depth 24)");
    EXPECT_EQ(CheckDepth(deep, 10).found, "10 (the window's surface; screen depth 24)");
    CScreenFacts unknown;
    EXPECT_EQ(CheckDepth(unknown, 0).found, "not known");
    // With neither a nominal nor a measured rate there is nothing to report, and the text says so
    // instead of showing 0 Hz.
    EXPECT_EQ(CheckRefresh(Facts({1920, 1080}, 0, 1, 0, 0, 0, 0, 0), 0).found, "not known");
}

namespace {

// A BMP header claiming `w` x `h` pixels.
QByteArray BmpHeader(quint32 w, quint32 h) {
    QByteArray header = HugeBmpHeader();
    // Width and height are 32-bit fields at offsets 18 and 22, lowest byte first: 10000 is 0x2710
    // and is written as 10 27 00 00. The header taken as the base must be at least 26 bytes long.
    for (int i = 0; i < 4; ++i) {
        header[18 + i] = char((w >> (8 * i)) & 0xFF);
        header[22 + i] = char((h >> (8 * i)) & 0xFF);
    }
    return header;
}

} // namespace

// A photo is copied in scaled down; what is no picture, or too large a one, is refused by name and
// reason before it is decoded, and the checkup keeps what it had.
TEST(CheckupPhotos, ScaledDownOrRefusedWithAReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString large = MakePicture(QDir(dir.path()), "large.png", QSize(2000, 1000), 0xFF336699);
    CCheckupPhoto photo;
    QString error;
    ASSERT_TRUE(LoadCheckupPhoto(large, &photo, &error)) << error.toStdString();
    // The longer side is brought down to kPhotoSide and the shape is kept, so 2000 x 1000 ends up
    // half as high as it is wide.
    EXPECT_EQ(photo.size, QSize(kPhotoSide, kPhotoSide / 2));
    EXPECT_EQ(photo.fileName, "large.png");
    // Decodes the stored bytes again: whatever the source format was, the photo holds a JPEG of
    // exactly the size it states.
    EXPECT_EQ(QImage::fromData(photo.jpeg, "JPEG").size(), photo.size);
    const QString small = MakePicture(QDir(dir.path()), "small.gif", QSize(30, 20), 0xFFFF0000);
    ASSERT_TRUE(LoadCheckupPhoto(small, &photo, &error)) << error.toStdString();
    // A picture already within the limit keeps its size and is not enlarged.
    EXPECT_EQ(photo.size, QSize(30, 20));

    // The reason is a part of the message that must appear beside the file's path. The 10000 x
    // 10000 picture is refused with its size named, a hundred million pixels.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } refused[] = {
        {"notes.jpg", "these are my notes, not a picture", "not a picture"},
        {"hundred-million.bmp", BmpHeader(10000, 10000), "10000 x 10000"},
        // Qt's readers give these no size or no picture: refused all the same, never decoded whole.
        {"huge.bmp", HugeBmpHeader(), "was not added: it"},
        {"huge.gif", HugeGifHeader(), "was not added: it"},
        {"empty.png", QByteArray(), "not a picture"},
    };
    CCheckup checkup = SampleCheckup();
    // The sample brings one photo in step 3, so this is 1; the filling loop further down starts
    // counting from it.
    const size_t before = checkup.Step(3).photos.size();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(WriteFile(path, c.bytes));
        EXPECT_FALSE(LoadCheckupPhoto(path, &photo, &error));
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    }
    EXPECT_FALSE(LoadCheckupPhoto(dir.filePath("missing.png"), &photo, &error));
    EXPECT_TRUE(error.contains("no such file")) << error.toStdString();
    // A folder exists but is no file to read, so it gets a reason different from that of a missing
    // path.
    EXPECT_FALSE(LoadCheckupPhoto(dir.path(), &photo, &error));
    EXPECT_TRUE(error.contains("not a regular file")) << error.toStdString();
    EXPECT_EQ(checkup.Step(3).photos.size(), before);

    // A step holds a bounded number of photos.
    ASSERT_TRUE(LoadCheckupPhoto(small, &photo, &error));
    // Starting at the photos already there, the loop fills the step to exactly kMaxPhotosPerStep.
    // The next one is refused with its file name in the message, and the number of photos stays as
    // it was.
    for (int i = int(before); i < kMaxPhotosPerStep; ++i)
        ASSERT_TRUE(AddCheckupPhoto(&checkup, 3, photo, &error)) << error.toStdString();
    EXPECT_FALSE(AddCheckupPhoto(&checkup, 3, photo, &error));
    EXPECT_TRUE(error.contains("small.gif")) << error.toStdString();
    EXPECT_EQ(int(checkup.Step(3).photos.size()), kMaxPhotosPerStep);
    // A step number outside the table is refused as well, through the return value.
    EXPECT_FALSE(AddCheckupPhoto(&checkup, 13, photo, &error));
}
