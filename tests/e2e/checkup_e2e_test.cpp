// A whole checkup by keys under Xvfb with a window manager, as a buyer runs it: the form, one Fail with
// a pixel marked, a note, a photo; then the saved report read back, its page in a browser and its
// document on paper; and a saved checkup resumed and compared.
#include "checkup/checkup_files.h"
#include "checkup/checkup_json.h"
#include "child_process.h"
#include "wait_for.h"
#include "xvfb_session.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

constexpr int kTimeoutMs = 60000;
const QSize kScreen(1024, 768);

// A window manager on `x` while it lasts: dialogs take the focus and stack over the full-screen window
// as on a desktop.
class CWindowManager {
public:
    CWindowManager(const CXvfbSession& x, const QString& home)
        : m_wm("openbox", {"--sm-disable"}, x.Environment(home)) {}
    bool IsRunning() const { return m_wm.IsRunning(); }

private:
    CChildProcess m_wm;
};

class CheckupEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_x.Missing().isEmpty())
            GTEST_SKIP() << m_x.Missing().toStdString();
        if (QStandardPaths::findExecutable("openbox").isEmpty())
            GTEST_SKIP() << "openbox is not installed (scripts/setup installs it)";
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(QDir(m_home.path()).mkpath("Documents"));
        m_wm.emplace(m_x, m_home.path());
        ASSERT_TRUE(m_wm->IsRunning());
    }
    QString Documents() const { return m_home.filePath("Documents"); }
    // The checkups saved so far, oldest first.
    QStringList SavedJson() const {
        QStringList files;
        for (const QString& name :
             QDir(Documents())
                 .entryList({"vistrel-checkup-*.json"}, QDir::Files, QDir::Time | QDir::Reversed))
            files << QDir(Documents()).filePath(name);
        return files;
    }
    // Waits for a window of exactly `title`, gives it the focus and types `keys` into it.
    bool KeysTo(const QString& title, const QStringList& keys) {
        const QString pattern = "^" + QRegularExpression::escape(title) + "$";
        QString window;
        if (!WaitFor([&] { return !(window = m_x.FindWindow(pattern)).isEmpty(); }, kTimeoutMs,
                     kServerPollMs))
            return false;
        if (!m_x.XDoTool({"windowactivate", "--sync", window}) &&
            !m_x.XDoTool({"windowfocus", "--sync", window}))
            return false;
        for (const QString& key : keys) {
            if (!m_x.Key(key))
                return false;
        }
        return true;
    }
    bool TypeTo(const QString& title, const QString& text) {
        return KeysTo(title, {}) && m_x.XDoTool({"type", "--delay", "20", text});
    }
    // The checkup window's title while step `step` shows `pattern`.
    static QString StepTitle(int step, int pattern) {
        return QString("Vistrel: checkup step %1, pattern %2").arg(step).arg(pattern);
    }
    // Presses `key` in the checkup's window at step `step`, showing `pattern`.
    bool StepKey(int step, int pattern, const QString& key) {
        return KeysTo(StepTitle(step, pattern), {key});
    }
    // Presses Return in the dialog `title` until it goes: a file dialog's completer may take the first.
    bool AcceptDialog(const QString& title) {
        const QString pattern = "^" + QRegularExpression::escape(title) + "$";
        for (int tries = 0; tries < 3; ++tries) {
            if (!KeysTo(title, {"Return"}))
                return m_x.FindWindow(pattern).isEmpty();
            if (WaitFor([&] { return m_x.FindWindow(pattern).isEmpty(); }, kTimeoutMs / 6, kServerPollMs))
                return true;
        }
        return false;
    }
    bool WaitGone(const QString& title) {
        const QString pattern = "^" + QRegularExpression::escape(title) + "$";
        return WaitFor([&] { return m_x.FindWindow(pattern).isEmpty(); }, kTimeoutMs, kServerPollMs);
    }

    CXvfbSession m_x{kScreen};
    QTemporaryDir m_home;
    std::optional<CWindowManager> m_wm;
};

// How many pixels of `image` are darker than `gray`: the ink of text on white.
int InkOf(const QImage& image, int gray) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < gray;
    return ink;
}

// The first pattern each step shows (panel type not known), steps 1 to 12: what the window's title names
// once the step is up.
constexpr int kFirstPatterns[] = {23, 13, 23, 136, 143, 67, 127, 122, 141, 127, 13, 23};

TEST_F(CheckupEndToEnd, AWholeCheckupByKeysIsSavedAsJsonPageAndDocument) {
    const QString photo = m_home.filePath("stand.png");
    {
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(QColor(0x30, 0x90, 0xD0));
        ASSERT_TRUE(picture.save(photo));
    }
    CChildProcess vistrel(VISTREL_BINARY, {"--checkup"}, m_x.Environment(m_home.path()));
    // The form: Tab to the serial number, then Start.
    ASSERT_TRUE(KeysTo("Checkup", {"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "ctrl+a"}));
    ASSERT_TRUE(m_x.XDoTool({"type", "--delay", "20", "SN-E2E-42"}));
    ASSERT_TRUE(m_x.Key("Return"));
    ASSERT_TRUE(KeysTo("Photosensitivity warning", {"Return"}));

    for (int step = 1; step <= 12; ++step) {
        const int pattern = kFirstPatterns[step - 1];
        ASSERT_TRUE(m_x.WaitForWindowTitle(StepTitle(step, pattern), kTimeoutMs)) << "step " << step;
        if (step == 2) {
            // A dark pixel marked with the hunt, then the pixels step fails.
            for (const char* key : {"Right", "m", "1"})
                ASSERT_TRUE(StepKey(step, pattern, key)) << key;
            ASSERT_TRUE(StepKey(step, pattern, "3"));
            continue;
        }
        if (step == 3) {
            ASSERT_TRUE(StepKey(step, pattern, "n"));
            ASSERT_TRUE(TypeTo("Dark room", "Glow in the lower left corner"));
            ASSERT_TRUE(m_x.Key("ctrl+Return"));
            ASSERT_TRUE(WaitGone("Dark room"));
        }
        if (step == 12) {
            ASSERT_TRUE(StepKey(step, pattern, "f"));
            ASSERT_TRUE(TypeTo("Open", photo));
            ASSERT_TRUE(AcceptDialog("Open"));
        }
        ASSERT_TRUE(StepKey(step, pattern, "1")) << "step " << step;
    }
    ASSERT_TRUE(WaitFor([&] { return !SavedJson().isEmpty(); }, kTimeoutMs, kServerPollMs));
    ASSERT_TRUE(KeysTo("Vistrel", {"Return"}));
    ASSERT_TRUE(FinishProcess(vistrel.Process(), kTimeoutMs));
    EXPECT_EQ(ExitStatus(vistrel.Process()), 0);

    // The JSON read back.
    const QString json = SavedJson().first();
    CCheckup checkup;
    QString error;
    ASSERT_TRUE(ReadCheckupFile(json, &checkup, &error)) << error.toStdString();
    EXPECT_EQ(checkup.form.serialNumber, "SN-E2E-42");
    EXPECT_EQ(VerdictOf(checkup), CheckupVerdict::Fail);
    EXPECT_EQ(checkup.Step(2).result, StepResult::Fail);
    ASSERT_EQ(checkup.marks.size(), 1u);
    EXPECT_EQ(checkup.marks[0].kind, DefectKind::Dark);
    EXPECT_EQ(checkup.marks[0].at, QPoint(kScreen.width() / 2 + 1, kScreen.height() / 2));
    EXPECT_EQ(checkup.Step(3).note, "Glow in the lower left corner");
    ASSERT_EQ(checkup.Step(12).photos.size(), 1u);
    EXPECT_EQ(checkup.Step(12).photos[0].fileName, "stand.png");
    for (int step = 1; step <= 12; ++step) {
        EXPECT_NE(checkup.Step(step).result, StepResult::None) << step;
        EXPECT_FALSE(checkup.Step(step).patternsShown.empty() && step != 1 && step != 12) << step;
    }
    EXPECT_EQ(checkup.screen.deviceSize, kScreen);

    const QString base = json.chopped(5);
    // The page as a browser shows it: its text holds the verdict and a row for every step, and the
    // screenshot is more than a blank page.
    if (const QString chromium = QStandardPaths::findExecutable("chromium"); !chromium.isEmpty()) {
        const QStringList quiet{"--headless",
                                "--no-sandbox",
                                "--disable-gpu",
                                "--disable-quic",
                                "--no-first-run",
                                "--disable-background-networking",
                                "--disable-component-update",
                                "--disable-sync",
                                "--user-data-dir=" + m_home.filePath("profile")};
        const CProcessRun dom =
            RunProcess(chromium, quiet + QStringList{"--dump-dom", "file://" + base + ".html"});
        ASSERT_TRUE(dom.finished);
        EXPECT_TRUE(dom.out.contains("Fail")) << dom.out.left(2000).toStdString();
        EXPECT_TRUE(dom.out.contains("SN-E2E-42"));
        for (const CCheckupStep& step : kCheckupSteps)
            EXPECT_TRUE(dom.out.contains(QString::fromUtf8(step.title).toHtmlEscaped())) << step.title;
        const QString shot = m_home.filePath("page.png");
        const CProcessRun browser =
            RunProcess(chromium, quiet + QStringList{"--hide-scrollbars", "--window-size=1000,1400",
                                                     "--screenshot=" + shot, "file://" + base + ".html"});
        ASSERT_TRUE(browser.finished);
        const QImage page(shot);
        ASSERT_FALSE(page.isNull());
        if (qEnvironmentVariableIsSet("VISTREL_KEEP_SHOT"))
            page.save(qEnvironmentVariable("VISTREL_KEEP_SHOT") + "-page.png");
        EXPECT_GT(InkOf(page, 100), 2000) << "the page's text";
    }

    // The document on paper: its text holds the verdict, the serial and every step's title, and its first
    // page is more than a blank sheet.
    const CProcessRun text = RunProcess("pdftotext", {"-layout", base + ".pdf", "-"});
    ASSERT_TRUE(text.finished && text.status == 0) << "pdftotext (poppler-utils) is needed";
    EXPECT_TRUE(text.out.contains("Verdict: Fail")) << text.out.left(2000).toStdString();
    EXPECT_TRUE(text.out.contains("SN-E2E-42"));
    for (const CCheckupStep& step : kCheckupSteps)
        EXPECT_TRUE(text.out.contains(QString::fromUtf8(step.title))) << step.title;
    const CProcessRun pages = RunProcess(
        "pdftoppm", {"-r", "60", "-png", "-f", "1", "-l", "1", base + ".pdf", m_home.filePath("paper")});
    ASSERT_TRUE(pages.finished && pages.status == 0);
    const QStringList shots = QDir(m_home.path()).entryList({"paper*.png"});
    ASSERT_FALSE(shots.isEmpty());
    const QImage paper(m_home.filePath(shots.first()));
    if (qEnvironmentVariableIsSet("VISTREL_KEEP_SHOT"))
        paper.save(qEnvironmentVariable("VISTREL_KEEP_SHOT") + "-paper.png");
    EXPECT_GT(InkOf(paper, 128), 1500) << "the document's text at a readable size";
}

// A saved checkup goes on at its first step without a result; one made on a screen of another size is
// refused with the file named and nothing written; two checkups compare side by side.
TEST_F(CheckupEndToEnd, ASavedCheckupResumesAndTwoCompare) {
    CScreenFacts facts;
    facts.deviceSize = kScreen;
    facts.name = "screen";
    CCheckup checkup = CCheckup::Start(facts, CheckupNow());
    checkup.form.serialNumber = "SN-RESUME";
    for (int step = 1; step <= 3; ++step)
        checkup.Step(step).result = StepResult::Pass;
    checkup.Step(2).result = StepResult::Minor;
    QString error;
    const QString saved = SaveCheckup(m_home.path(), checkup, &error);
    ASSERT_FALSE(saved.isEmpty()) << error.toStdString();

    // Another size: refused, naming the file.
    CCheckup other = checkup;
    other.screen.deviceSize = QSize(1920, 1080);
    other.date = other.date.addSecs(60);
    const QString elsewhere = SaveCheckup(m_home.filePath("Documents"), other, &error);
    ASSERT_FALSE(elsewhere.isEmpty()) << error.toStdString();
    const CProcessRun refused =
        RunProcess(VISTREL_BINARY, {"--checkup", elsewhere}, m_x.Environment(m_home.path()), kTimeoutMs);
    ASSERT_TRUE(refused.finished);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QFileInfo(elsewhere).fileName())) << refused.err.toStdString();

    // The right size: on at step 4, whose first pattern is the uniformity fields; Esc saves and leaves.
    const int before = int(SavedJson().size());
    CChildProcess vistrel(VISTREL_BINARY, {"--checkup", saved}, m_x.Environment(m_home.path()));
    ASSERT_TRUE(KeysTo("Photosensitivity warning", {"Return"}));
    ASSERT_TRUE(m_x.WaitForWindowTitle(StepTitle(4, 136), kTimeoutMs));
    ASSERT_TRUE(StepKey(4, 136, "2"));
    ASSERT_TRUE(m_x.WaitForWindowTitle(StepTitle(5, 143), kTimeoutMs));
    ASSERT_TRUE(StepKey(5, 143, "Escape"));
    ASSERT_TRUE(FinishProcess(vistrel.Process(), kTimeoutMs));
    ASSERT_EQ(int(SavedJson().size()), before + 1);
    CCheckup resumed;
    ASSERT_TRUE(ReadCheckupFile(SavedJson().last(), &resumed, &error)) << error.toStdString();
    EXPECT_EQ(resumed.form.serialNumber, "SN-RESUME");
    EXPECT_EQ(resumed.Step(2).result, StepResult::Minor);
    EXPECT_EQ(resumed.Step(4).result, StepResult::Minor);
    EXPECT_EQ(ResumeStep(resumed), 5);

    const QString compared = m_home.filePath("compared.html");
    const CProcessRun compare =
        RunProcess(VISTREL_BINARY, {"--compare", saved, SavedJson().last(), "--output", compared},
                   m_x.Environment(m_home.path()), kTimeoutMs);
    ASSERT_TRUE(compare.finished);
    EXPECT_EQ(compare.status, 0) << compare.err.toStdString();
    QFile page(compared);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(QFileInfo(saved).fileName().toHtmlEscaped()));
    EXPECT_TRUE(html.contains(QFileInfo(SavedJson().last()).fileName().toHtmlEscaped()));
    EXPECT_TRUE(html.contains("Uniformity"));
}

} // namespace
