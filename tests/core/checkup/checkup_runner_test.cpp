// The checkup's steps on a show session without a window: what each step shows, how the keys' commands
// move through it, and what is recorded.
#include "checkup/checkup_runner.h"
#include "fake_presenter.h"
#include "test_support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

class CheckupRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CScreenFacts facts;
        facts.deviceSize = m_presenter.m_size;
        m_runner.emplace(m_session, CCheckup::Start(facts, m_now), nullptr);
        m_runner->SetClock([this] { return m_now; });
    }
    // The uniformity pattern's gray as its panels name it.
    QString GrayText() const { return ChoiceValueText(*FindChoice(136, "gray"), m_session.ChoiceContent()); }
    // The step's patterns as shown, in the order Enter shows them.
    std::vector<int> WalkPatterns() {
        std::vector<int> shown{m_session.Pattern()};
        for (size_t i = 1; i < m_runner->Patterns().size(); ++i) {
            m_runner->NextPattern();
            shown.push_back(m_session.Pattern());
        }
        return shown;
    }

    CTempSettings m_settings;
    CFakePresenter m_presenter;
    CShowSession m_session{&m_settings.Store(), m_presenter};
    QDateTime m_now = QDateTime(QDate(2026, 12, 18), QTime(9, 0), Qt::OffsetFromUTC, 3600);
    std::optional<CCheckupRunner> m_runner;
};

// Each step shows its patterns with their choices, Enter goes round them, and a step without patterns
// keeps its prompt up over black; a pattern step's prompt gives way to the pattern.
TEST_F(CheckupRunnerTest, EachStepShowsItsPatternsWithTheirChoices) {
    m_runner->Begin(1);
    EXPECT_EQ(m_session.Pattern(), 23);
    EXPECT_TRUE(m_runner->IsPromptShown());
    m_runner->NextPattern();
    EXPECT_TRUE(m_runner->IsPromptShown()); // nothing to hide

    m_runner->Begin(3);
    EXPECT_TRUE(m_runner->IsPromptShown());
    EXPECT_EQ(WalkPatterns(), (std::vector<int>{23, 136}));
    EXPECT_FALSE(m_runner->IsPromptShown());
    EXPECT_EQ(GrayText(), "5 %");
    m_runner->NextPattern();
    EXPECT_EQ(m_session.Pattern(), 23); // round again
    EXPECT_EQ(m_runner->Checkup().Step(3).patternsShown, (std::vector<int>{23, 136}));

    m_runner->Begin(4);
    EXPECT_EQ(m_session.Pattern(), 136);
    EXPECT_EQ(GrayText(), "50 %");
    m_runner->ShowPrompt();
    EXPECT_TRUE(m_runner->IsPromptShown());
    EXPECT_TRUE(m_runner->PromptLines().first().startsWith("Step 4 of 12: Uniformity"));
}

// The panel type of the form chooses the patterns of the step by panel type, and the moving patterns
// stay away until the photosensitivity notice was answered OK.
TEST_F(CheckupRunnerTest, TheFormAndTheNoticeChooseWhatIsShown) {
    const struct {
        PanelType type;
        std::vector<int> patterns;
    } cases[] = {{PanelType::Ips, {127}},
                 {PanelType::Oled, {150}},
                 {PanelType::MiniLed, {148, 149}},
                 {PanelType::Unknown, {127, 148, 149, 150}}};
    for (const auto& c : cases) {
        CCheckupForm form;
        form.panelType = c.type;
        m_runner->SetForm(form);
        m_runner->Begin(10);
        EXPECT_EQ(WalkPatterns(), c.patterns) << PanelTypeName(c.type).toStdString();
    }
    m_runner->SetMovingAllowed(false);
    m_runner->Begin(9);
    EXPECT_TRUE(m_runner->Patterns().empty());
    EXPECT_EQ(m_session.Pattern(), 23);
    EXPECT_TRUE(m_runner->PromptLines().join(' ').contains("photosensitivity notice"));
}

// Results move on step by step, Backspace goes back keeping the result, the time of each step is
// counted on the clock, and judging the last step ends the checkup with its verdict.
TEST_F(CheckupRunnerTest, ResultsMoveOnAndTheLastEndsTheCheckup) {
    QSignalSpy finished(&*m_runner, &CCheckupRunner::Finished);
    QSignalSpy entered(&*m_runner, &CCheckupRunner::StepEntered);
    m_runner->Begin(1);
    m_now = m_now.addSecs(40);
    m_runner->Judge(StepResult::Pass);
    EXPECT_EQ(m_runner->StepNumber(), 2);
    m_now = m_now.addSecs(5);
    m_runner->GoBack();
    EXPECT_EQ(m_runner->StepNumber(), 1);
    EXPECT_EQ(m_runner->Checkup().Step(1).result, StepResult::Pass);
    m_now = m_now.addSecs(7);
    m_runner->Judge(StepResult::Minor);
    EXPECT_EQ(m_runner->Checkup().Step(1).secondsSpent, 47);
    EXPECT_EQ(m_runner->Checkup().Step(2).secondsSpent, 5);
    m_runner->GoBack();
    m_runner->GoBack(); // there is no step before the first
    EXPECT_EQ(m_runner->StepNumber(), 1);
    m_runner->Judge(StepResult::None); // no result
    EXPECT_EQ(m_runner->StepNumber(), 1);

    for (int step = 1; step <= kCheckupStepCount; ++step)
        m_runner->Judge(step == 6 ? StepResult::Fail : StepResult::Pass);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(m_runner->IsFinished());
    EXPECT_FALSE(m_runner->IsPromptShown());
    EXPECT_EQ(VerdictOf(m_runner->Checkup()), CheckupVerdict::Fail);
    EXPECT_EQ(ResumeStep(m_runner->Checkup()), 0);
    EXPECT_EQ(entered.first().first().toInt(), 1);
    // Over, it takes no more commands.
    m_runner->Judge(StepResult::Pass);
    m_runner->GoBack();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(m_runner->Checkup().date, m_now);
}

// Answers are taken only where the step asks them and as it takes them; notes and marks are kept.
TEST_F(CheckupRunnerTest, AnswersNotesAndMarksAreKeptAsTheStepTakesThem) {
    m_runner->Begin(5);
    const struct {
        const char* key;
        const char* value;
        bool taken;
    } cases[] = {{"lowestStep", "3", true},    {"lowestStep", "32", false}, {"lowestStep", "x", false},
                 {"highestStep", "250", true}, {"gamma", "2.2", false},     {"", "1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(m_runner->SetAnswer(c.key, c.value), c.taken) << c.key << "=" << c.value;
    EXPECT_EQ(m_runner->Checkup().Step(5).answers,
              (std::map<QString, QString>{{"lowestStep", "3"}, {"highestStep", "250"}}));
    EXPECT_TRUE(m_runner->PromptLines().contains("Lowest near-black level told apart: 3"));

    m_runner->SetNote(QString(kMaxNoteLength + 50, 'n'));
    EXPECT_EQ(m_runner->Checkup().Step(5).note.size(), kMaxNoteLength);
    m_runner->SetMarks({{QPoint(3, 4), DefectKind::Dark, 13}});
    EXPECT_EQ(m_runner->Checkup().PanelReport().marks.size(), 1u);
}

// The runner lays its prompt over the frame with the inner layer under it, and gives the inner layer
// back to the session when it goes.
TEST_F(CheckupRunnerTest, ThePromptIsALayerOverTheInnerOne) {
    struct CCountingLayer : CShowLayer {
        mutable int draws = 0;
        void Draw(QPainter&, const QImage&, double, const QList<QRect>&) const override { ++draws; }
    } inner;
    m_runner->SetInnerLayer(&inner);
    m_runner->Begin(4);
    m_session.PresentLayers();
    EXPECT_GT(inner.draws, 0);
    const QImage withPrompt = m_presenter.m_screen;
    m_runner->NextPattern(); // the prompt gives way
    m_runner->Begin(4);
    m_runner->NextPattern();
    m_runner->NextPattern();
    m_session.PresentLayers();
    EXPECT_NE(withPrompt, m_presenter.m_screen);
    m_runner.reset();
    const int draws = inner.draws;
    m_session.PresentLayers();
    EXPECT_GT(inner.draws, draws);
}

} // namespace
