// The checkup in its window: keys become the runner's commands, the pixel hunt belongs to the pixels
// step, and leaving saves what was done; a save that fails keeps the checkup open.
#include "checkup/checkup_files.h"
#include "dialogs/user_prompt.h"
#include "fullscreen/checkup_session.h"
#include "fullscreen/demonstration_dlg.h"
#include "fullscreen/hunt_session.h"
#include "report_folders.h"
#include "settings/motion_settings.h"
#include "test_support.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

class CheckupSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(m_home.Path()).mkpath("Documents"));
        // Nothing moves here before the user could read the notice: it was dismissed for good.
        ASSERT_TRUE(CMotionSettings::DismissNotice(&m_settings.Store()));
        CUserPrompt::SetMessageHandler(
            [this](QWidget*, const QString& text, QMessageBox::Icon) { m_messages << text; });
        CUserPrompt::SetAskHandler([this](QWidget*, const QString& question) {
            m_questions << question;
            return m_leaveUnsaved;
        });
    }
    void TearDown() override {
        CUserPrompt::SetMessageHandler({});
        CUserPrompt::SetAskHandler({});
        if (m_session)
            delete m_session->Window();
    }
    // A checkup saved with `judged` steps passed, resumed in its window.
    void Resume(int judged) {
        CScreenFacts facts;
        QScreen* screen = QGuiApplication::primaryScreen();
        facts.deviceSize = screen->size() * screen->devicePixelRatio();
        CCheckup checkup = CCheckup::Start(facts, CheckupNow());
        for (int step = 1; step <= judged; ++step)
            checkup.Step(step).result = StepResult::Pass;
        QString error;
        const QString saved = SaveCheckup(m_home.Path(), checkup, &error);
        ASSERT_FALSE(saved.isEmpty()) << error.toStdString();
        ASSERT_TRUE(CCheckupSession::Resume(nullptr, saved, screen, &m_settings.Store(), &error,
                                            [this](CCheckupSession* session) { m_session = session; }))
            << error.toStdString();
        ASSERT_TRUE(m_session);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_session->Window()));
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(m_session->Window(), Qt::Key(key), modifiers);
    }
    QStringList Saved() const {
        return QDir(m_home.Documents()).entryList({"vistrel-checkup-*.json"}, QDir::Files);
    }

    CTestHome m_home;
    CTempSettings m_settings;
    QPointer<CCheckupSession> m_session;
    QStringList m_messages;
    QStringList m_questions;
    bool m_leaveUnsaved = false;
};

TEST_F(CheckupSessionTest, KeysDriveTheStepsAndTheHuntBelongsToThePixelsStep) {
    Resume(1);
    CCheckupRunner& runner = m_session->Runner();
    const CHuntSession& hunt = m_session->Window()->HuntSession();
    EXPECT_EQ(runner.StepNumber(), 2);
    ASSERT_TRUE(hunt.IsActive());
    // The hunt's keys mark a pixel: its digit names the kind, not a result.
    Key(Qt::Key_Right);
    Key(Qt::Key_M);
    Key(Qt::Key_1);
    ASSERT_EQ(hunt.Hunt()->Marks().size(), 1u);
    EXPECT_EQ(runner.StepNumber(), 2);
    Key(Qt::Key_P); // the hunt stays with its step
    EXPECT_TRUE(hunt.IsActive());
    Key(Qt::Key_3);
    EXPECT_EQ(runner.StepNumber(), 3);
    EXPECT_FALSE(hunt.IsActive());
    EXPECT_EQ(runner.Checkup().marks.size(), 1u);
    EXPECT_EQ(runner.Checkup().Step(2).result, StepResult::Fail);

    // Enter goes round the step's patterns; keys that would take the window elsewhere do nothing.
    const int first = m_session->Window()->Pattern();
    Key(Qt::Key_Return);
    EXPECT_NE(m_session->Window()->Pattern(), first);
    Key(Qt::Key_S);
    Key(Qt::Key_Right);
    EXPECT_EQ(runner.StepNumber(), 3);

    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("2. Pixels: Fail"))
        << QGuiApplication::clipboard()->text().toStdString();

    // Back in the pixels step, the hunt holds the checkup's mark again.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(runner.StepNumber(), 2);
    ASSERT_TRUE(hunt.IsActive());
    EXPECT_EQ(hunt.Hunt()->Marks().size(), 1u);
    EXPECT_FALSE(hunt.Hunt()->HasUnsavedMarks());

    // Esc saves into the documents folder and closes; the hunt writes no report of its own.
    const QPointer<CDemonstrationDlg> window = m_session->Window();
    Key(Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return !window || !window->isVisible(); }));
    ASSERT_EQ(Saved().size(), 1) << m_messages.join('\n').toStdString();
    EXPECT_TRUE(QDir(m_home.Documents()).entryList({"vistrel-report-*"}).isEmpty());
    CCheckup saved;
    QString error;
    ASSERT_TRUE(ReadCheckupFile(QDir(m_home.Documents()).filePath(Saved().first()), &saved, &error));
    EXPECT_EQ(saved.marks.size(), 1u);
    EXPECT_EQ(saved.Step(2).result, StepResult::Fail);
    EXPECT_EQ(ResumeStep(saved), 3);
}

// A full disk: the save says why and the checkup stays open with all it holds; the user may then leave
// without saving, or save once there is room.
TEST_F(CheckupSessionTest, ASaveThatFailsKeepsTheCheckupOpen) {
    Resume(3);
    CCheckupRunner& runner = m_session->Runner();
    Key(Qt::Key_2);
    {
        const CFileSizeLimit full(512);
        Key(Qt::Key_Escape);
        ASSERT_EQ(m_messages.size(), 1);
        EXPECT_TRUE(m_messages.first().contains("could not be saved")) << m_messages.first().toStdString();
        EXPECT_EQ(m_questions.size(), 1);
        EXPECT_TRUE(m_session->Window()->isVisible());
        // Closed by the window manager: the same.
        m_session->Window()->close();
        EXPECT_TRUE(m_session->Window()->isVisible());
    }
    EXPECT_EQ(runner.Checkup().Step(4).result, StepResult::Minor);
    EXPECT_TRUE(Saved().isEmpty());
    Key(Qt::Key_Escape);
    const QPointer<CDemonstrationDlg> window = m_session->Window();
    ASSERT_TRUE(WaitFor([&] { return !window || !window->isVisible(); }));
    EXPECT_EQ(Saved().size(), 1);
}

TEST_F(CheckupSessionTest, ASavedCheckupOfAnotherSizeOrDoneIsRefused) {
    const struct {
        QSize size;
        int judged;
        const char* reason;
    } cases[] = {{QSize(7, 5), 0, "7x5"}, {QSize(), 12, "nothing is left to do"}};
    for (const auto& c : cases) {
        CScreenFacts facts;
        QScreen* screen = QGuiApplication::primaryScreen();
        facts.deviceSize = c.size.isValid() ? c.size : screen->size() * screen->devicePixelRatio();
        CCheckup checkup = CCheckup::Start(facts, CheckupNow().addSecs(c.judged));
        for (int step = 1; step <= c.judged; ++step)
            checkup.Step(step).result = StepResult::Skip;
        QString error;
        const QString saved = SaveCheckup(m_home.Path(), checkup, &error);
        ASSERT_FALSE(saved.isEmpty()) << error.toStdString();
        EXPECT_FALSE(CCheckupSession::Resume(nullptr, saved, screen, &m_settings.Store(), &error,
                                             [this](CCheckupSession* session) { m_session = session; }));
        EXPECT_TRUE(error.contains(QFileInfo(saved).fileName())) << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        EXPECT_FALSE(m_session);
    }
}

} // namespace
