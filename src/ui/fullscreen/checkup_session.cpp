/*
 * Runs a checkup inside a full-screen pattern window. Start takes a new checkup from a form,
 * Resume reads one from a file, and both end in Open, which puts up the window, hangs the session
 * on it as a child object and sets the runner going. From then on the session filters the window's
 * events: it turns keys and clicks into runner commands or lets them through to the window's own
 * handlers. The runner's signals come back to start and end the pixel hunt and to save at the
 * finish. However the window closes, m_closing is set first, so that the work is saved once and
 * not again by the close event.
 */
#include "fullscreen/checkup_session.h"

#include "checkup/checkup_files.h"
#include "checkup/checkup_report.h"
#include "defects/report_files.h"
#include "dialogs/checkup_form_dlg.h"
#include "dialogs/photosensitivity_notice.h"
#include "dialogs/step_answers_dlg.h"
#include "dialogs/step_note_dlg.h"
#include "dialogs/user_prompt.h"
#include "display/screen_facts.h"
#include "display/screen_list.h"
#include "fullscreen/demonstration_dlg.h"
#include "fullscreen/hunt_session.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStandardPaths>

namespace vistrel {

namespace {

// The one step that runs the hunt. OnStepEntered and OnStepLeaving both test for it, so the hunt
// is started and emptied on the same step.
constexpr int kPixelsStep = 2;
const QString kPhotoFilter =
    QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.webp *.gif);;All files (*)");

// Still null when the platform reports no screen at all, which is why the callers test the result
// again.
QScreen* ScreenOrPrimary(QScreen* screen) {
    return screen ? screen : QGuiApplication::primaryScreen();
}

// What times the motion steps' frames in `session`, as the signal step names it.
QString FrameClockText(const CShowSession& session) {
    const QString platform = QGuiApplication::platformName();
    return session.FramesFollowDisplay()
               ? QStringLiteral("the display's frames (%1)").arg(platform)
               : QStringLiteral("a timer at the nominal rate (%1 gives no frame timing)").arg(platform);
}

} // namespace

// True means only that the checkup was handed to Open. The window may come later, once the notice
// is answered, so a caller that needs the session takes it from `started`. Besides a cancelled
// form, having no screen also gives false.
bool CCheckupSession::Start(QWidget* parent, QScreen* screen, CSettingsStore* settings, Started started) {
    screen = ScreenOrPrimary(screen);
    if (!screen)
        return false;
    CCheckup checkup = CCheckup::Start(GatherScreenFacts(screen), CheckupNow());
    CCheckupFormDlg form(checkup.form, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    checkup.form = form.Form();
    Open(parent, screen, settings, std::move(checkup), 1, std::move(started));
    return true;
}

// `error` must not be null: the refusals below write through it directly.
bool CCheckupSession::Resume(QWidget* parent, const QString& path, QScreen* screen, CSettingsStore* settings,
                             QString* error, Started started) {
    screen = ScreenOrPrimary(screen);
    CCheckup checkup;
    if (!ReadCheckupFile(path, &checkup, error))
        return false;
    // With no screen the size compared is an empty one.
    const QString refusal = ResumeRefusal(checkup, screen ? CScreenList::DeviceSize(screen) : QSize());
    if (!refusal.isEmpty()) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), refusal);
        return false;
    }
    // Zero stands for no step left, so step numbers count from 1.
    const int step = ResumeStep(checkup);
    if (step == 0) {
        *error = QStringLiteral("%1: every step of this checkup has its result; nothing is left to do.")
                     .arg(QDir::toNativeSeparators(path));
        return false;
    }
    Open(parent, screen, settings, std::move(checkup), step, std::move(started));
    return true;
}

void CCheckupSession::Open(QWidget* parent, QScreen* screen, CSettingsStore* settings, CCheckup checkup,
                           int step, Started started) {
    // Captures copies because the notice may run it after Open has returned. Parent, screen and
    // settings are copied as bare pointers, so they must still exist by then.
    auto open = [=](bool movingAllowed) {
        auto* window = new CDemonstrationDlg(settings, parent);
        auto* session = new CCheckupSession(window, checkup, movingAllowed);
        // The session is built before this, so its filter and connections are in place from the
        // window's first event. Begin comes after, because entering the pixels step reads the
        // window's screen, which is settled here. `started` runs last and finds the step already
        // begun.
        window->ShowFullScreen(screen);
        session->m_runner->Begin(step);
        if (started)
            started(session);
    };
    // The checkup shows moving patterns: nothing moves before the notice was read.
    if (!CPhotosensitivityNotice::ShowOnce(
            parent, settings, [open] { open(true); }, [open] { open(false); }, screen))
        open(true);
}

// The window owns the session and the session owns the runner, so closing the window, which
// deletes itself, frees all three.
CCheckupSession::CCheckupSession(CDemonstrationDlg* window, CCheckup checkup, bool movingAllowed)
    : QObject(window), m_window(window),
      m_runner(new CCheckupRunner(window->Session(), std::move(checkup), this)) {
    m_runner->SetInnerLayer(&window->HuntSession());
    m_runner->SetMovingAllowed(movingAllowed);
    // Changes only the frame clock and puts the rest back as it was, so what a resumed checkup
    // already holds about its signal is kept while the clock names this run's timing.
    CSignalInput signal = m_runner->Checkup().signal;
    signal.frameClock = FrameClockText(window->Session());
    m_runner->SetSignalInput(signal);
    connect(m_runner, &CCheckupRunner::Changed, &window->Session(), &CShowSession::PresentLayers);
    connect(m_runner, &CCheckupRunner::StepEntered, this, &CCheckupSession::OnStepEntered);
    connect(m_runner, &CCheckupRunner::StepLeaving, this, &CCheckupSession::OnStepLeaving);
    connect(m_runner, &CCheckupRunner::Finished, this, &CCheckupSession::OnFinished);
    // The filter sees each event before the window's own handlers do; that is how the checkup can
    // give Enter, N, A or Esc another meaning here.
    window->installEventFilter(this);
    // Task lists and tools see which step and pattern is up: connected after the window's own naming of
    // the pattern, so this name stands.
    connect(&window->Session(), &CShowSession::PatternChanged, this, [this](int pattern) {
        if (m_window && m_runner->StepNumber() > 0)
            m_window->setWindowTitle(QStringLiteral("Vistrel: checkup step %1, pattern %2")
                                         .arg(m_runner->StepNumber())
                                         .arg(pattern));
    });
}

// The hunt starts with the marks already recorded, so coming back to this step, or resuming at it,
// goes on from them instead of from none.
void CCheckupSession::OnStepEntered(int number) {
    if (number != kPixelsStep || !m_window)
        return;
    QScreen* screen = m_window->screen();
    m_window->HuntSession().StartWith(screen, screen ? CScreenList::DeviceSize(screen) : QSize(),
                                      m_runner->Checkup().marks);
}

// When the hunt is not running, the marks in the checkup are left alone rather than replaced by an
// empty list.
void CCheckupSession::OnStepLeaving(int number) {
    if (number == kPixelsStep && m_window && m_window->HuntSession().IsActive())
        m_runner->SetMarks(m_window->HuntSession().TakeMarks());
}

void CCheckupSession::OnFinished() {
    if (!Save())
        return; // the checkup stays open: Esc tries again
    CUserPrompt::ShowMessage(
        m_window,
        QStringLiteral("The checkup is over: %1.\n\nThe report is saved as\n%2\nwith its "
                       "page and document beside it.")
            .arg(CheckupVerdictName(VerdictOf(m_runner->Checkup())), QDir::toNativeSeparators(m_savedPath)));
    // Set before OnCancel, whose close() comes back through eventFilter as a close event and would
    // otherwise save a second time.
    m_closing = true;
    if (m_window)
        m_window->OnCancel();
}

// The form's entries and the time spent do not count, so leaving straight after the form writes no
// report.
bool CCheckupSession::HasRecords() const {
    const CCheckup& checkup = m_runner->Checkup();
    if (!checkup.marks.empty())
        return true;
    for (const CStepRecord& step : checkup.steps) {
        if (step.result != StepResult::None || !step.answers.empty() || !step.note.isEmpty() ||
            !step.photos.empty())
            return true;
    }
    return false;
}

// Copies the hunt's marks without ending the hunt, so the step can go on after a save, or after
// one that failed.
bool CCheckupSession::Save() {
    // What the hunt holds now belongs to the report, and the time of the step shown counts.
    if (m_window && m_window->HuntSession().IsActive())
        m_runner->SetMarks(m_window->HuntSession().Hunt()->Marks());
    m_runner->CountTime();
    QString error;
    const QString path = SaveCheckup(DefaultReportFolder(), m_runner->Checkup(), &error);
    if (path.isEmpty()) {
        CUserPrompt::ShowMessage(m_window,
                                 QStringLiteral("The checkup could not be saved: %1\n\nIt is kept open; Esc "
                                                "tries again.")
                                     .arg(error),
                                 QMessageBox::Warning);
        return false;
    }
    // Reached only on success, so a failed save leaves the path of the one before. It is set
    // before the signal, so a receiver can already read SavedPath.
    m_savedPath = path;
    emit Saved(path);
    return true;
}

// True means the window may go: nothing was recorded, the save worked, or the user accepted the
// loss after it failed.
bool CCheckupSession::SaveBeforeLeaving() {
    if (!HasRecords() || Save())
        return true;
    return CUserPrompt::Ask(m_window, QStringLiteral("Leave the checkup without saving it? What was done "
                                                     "is lost."));
}

void CCheckupSession::Leave() {
    if (m_closing || !SaveBeforeLeaving())
        return;
    m_closing = true;
    if (m_window) {
        // OnCancel forces the hunt to leave, which saves or writes out the marks it holds. They
        // are taken from it first, so that the checkup's marks do not end up in a separate hunt
        // report.
        m_window->HuntSession().TakeMarks();
        m_window->OnCancel();
    }
}

void CCheckupSession::EditNote() {
    const CCheckupStep* step = FindCheckupStep(m_runner->StepNumber());
    if (!step)
        return;
    CStepNoteDlg dialog(QString::fromUtf8(step->title), m_runner->Checkup().Step(step->number).note,
                        m_window);
    if (dialog.exec() == QDialog::Accepted)
        m_runner->SetNote(dialog.Note());
}

void CCheckupSession::EditAnswers() {
    const CCheckupStep* step = FindCheckupStep(m_runner->StepNumber());
    // A step without questions has no dialog to show.
    if (!step || StepAnswers(*step).empty()) {
        m_runner->ShowPrompt(); // which says what the step asks
        return;
    }
    CStepAnswersDlg dialog(*step, m_runner->Checkup().Step(step->number).answers, m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (const auto& [key, value] : dialog.Answers())
        m_runner->SetAnswer(key, value);
    m_runner->ShowPrompt(); // the answers as recorded
}

void CCheckupSession::AddPhoto() {
    const QString path = CUserPrompt::GetOpenFileName(
        m_window, kPhotoFilter, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    if (path.isEmpty())
        return;
    CCheckupPhoto photo;
    QString error;
    // The photo is added only if it loaded. Either call leaves its reason in `error`, so one
    // message serves both failures.
    if (!LoadCheckupPhoto(path, &photo, &error) || !m_runner->AddPhoto(std::move(photo), &error))
        CUserPrompt::ShowMessage(m_window, error, QMessageBox::Warning);
}

// True uses the key up; false passes it on to the window's keyPressEvent, which offers it to the
// hunt before its own commands.
bool CCheckupSession::HandleKey(const QKeyEvent& event) {
    if (event.matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(CheckupSummaryText(m_runner->Checkup()));
        return true;
    }
    // Tested ahead of the results below, since 1 to 5 would otherwise judge the step instead of
    // naming the mark.
    const CHuntSession& hunt = m_window->HuntSession();
    // The digit after M names a mark's kind.
    if (hunt.Hunt() && hunt.Hunt()->ChoosingKind())
        return false;
    const int key = event.key();
    if (key >= Qt::Key_1 && key <= Qt::Key_5) {
        // Qt's digit keys are consecutive, so key 3 gives Key_3 - Key_0 = 3. The StepResult values
        // must therefore keep the numbers 1 to 5 in the order the user presses them.
        m_runner->Judge(StepResult(key - Qt::Key_0));
        return true;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_runner->NextPattern();
        return true;
    case Qt::Key_Backspace:
        m_runner->GoBack();
        return true;
    case Qt::Key_Escape:
        Leave();
        return true;
    case Qt::Key_H:
    case Qt::Key_F1:
        m_runner->ShowPrompt();
        return true;
    case Qt::Key_N:
        EditNote();
        return true;
    case Qt::Key_F:
        AddPhoto();
        return true;
    case Qt::Key_A:
        EditAnswers();
        return true;
    case Qt::Key_I:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Space:
        return false; // the info panel, the pattern's choices, the pause (and the hunt's crosshair)
    case Qt::Key_P:
        return true; // the hunt belongs to its step
    // With no hunt running, S for example ends here, so the window is not moved off the screen
    // being checked.
    default:
        // The hunt's own keys while it runs; nothing else may take the window from the checkup.
        return !hunt.IsActive();
    }
}

bool CCheckupSession::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return HandleKey(static_cast<const QKeyEvent&>(*event));
    case QEvent::MouseButtonRelease: {
        const auto& click = static_cast<const QMouseEvent&>(*event);
        // A click places the hunt's crosshair; elsewhere the left button steps like Enter.
        if (click.button() == Qt::LeftButton && m_window->HuntSession().IsActive())
            return false;
        if (click.button() == Qt::LeftButton)
            m_runner->NextPattern();
        // Other buttons are swallowed too: the window's own handler closes on a right click, which
        // here would end the checkup by a slip.
        return true;
    }
    case QEvent::Close:
        // Closed by the window manager: what was done is saved, or the window stays.
        if (!m_closing && !SaveBeforeLeaving()) {
            // A close event starts out accepted, so it has to be refused explicitly; returning
            // true alone would only keep it from the window's closeEvent.
            event->ignore();
            return true;
        }
        m_closing = true;
        // The window's closeEvent runs next and forces the hunt to leave, so its marks are taken
        // here as in Leave.
        m_window->HuntSession().TakeMarks();
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace vistrel
