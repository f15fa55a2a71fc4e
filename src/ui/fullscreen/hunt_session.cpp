/*
 * Runs at most one pixel hunt, which exists exactly while m_hunt is set. Keys go to the hunt, and
 * the action it answers with is carried out here. Save writes the report, and Leave, FollowScreen
 * and Open call it before they drop or replace unsaved marks; StartWith and TakeMarks do not.
 * Results reach the user through one note, which a timer clears and which Draw still shows after
 * the hunt has ended. Changed is emitted whenever the hunt or the note may look different.
 */
#include "fullscreen/hunt_session.h"

#include "defects/report_files.h"
#include "dialogs/user_prompt.h"
#include "display/display_overlay.h"
#include "display/hunt_overlay.h"
#include "display/screen_facts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cstdio>

namespace vistrel {

namespace {

constexpr int kNoteMilliseconds = 6000;
const QString kReportFilter = QStringLiteral("Panel reports (*.json)");

} // namespace

CHuntSession::CHuntSession(QWidget* window) : QObject(window), m_window(window) {
    // Single shot, and started over by SetNote, so a newer note gets its full six seconds and not
    // what was left of the older one's.
    m_noteTimer.setSingleShot(true);
    m_noteTimer.setInterval(kNoteMilliseconds);
    connect(&m_noteTimer, &QTimer::timeout, this, [this] {
        m_note.clear();
        emit Changed();
    });
}

void CHuntSession::Toggle(QScreen* screen, QSize deviceSize) {
    // Leave may refuse and keep the hunt. Either way no new hunt starts on this call.
    if (m_hunt) {
        Leave();
        return;
    }
    Start(screen, deviceSize);
    // Start leaves the note alone because FollowScreen must keep the one its save wrote. Here an
    // old note would speak of an earlier hunt.
    m_note.clear();
    emit Changed();
}

void CHuntSession::Start(QScreen* screen, QSize deviceSize) {
    m_screen = screen;
    // Without a screen the facts stay empty, and FollowScreen then speaks of "the last screen".
    m_screenFacts = screen ? ReportScreenOf(GatherScreenFacts(screen)) : CReportScreen();
    m_leaveRefused = false;
    // This destroys a hunt still held, marks included, without saving. A caller that wants those
    // marks kept has to save before calling Start.
    m_hunt.emplace(deviceSize);
}

void CHuntSession::StartWith(QScreen* screen, QSize deviceSize, std::vector<CDefectMark> marks) {
    Start(screen, deviceSize);
    m_hunt->SetMarks(std::move(marks));
    m_note.clear();
    emit Changed();
}

std::vector<CDefectMark> CHuntSession::TakeMarks() {
    if (!m_hunt)
        return {};
    // Copied out before the reset, which destroys the hunt that holds them.
    std::vector<CDefectMark> marks = m_hunt->Marks();
    m_hunt.reset();
    m_leaveRefused = false;
    emit Changed();
    return marks;
}

bool CHuntSession::Leave(LeaveBy way) {
    if (!m_hunt)
        return true;
    // With nothing unsaved the hunt ends at once and no file is written. The empty path makes Save
    // use the default folder without asking anything.
    if (m_hunt->HasUnsavedMarks() && !Save({})) {
        // Marks that could not be saved keep the hunt open, once: the note says why, and the same way
        // out again leaves without saving.
        if (way != LeaveBy::Force && !m_leaveRefused) {
            // One flag serves both ways out, so after a refused P a right click leaves too. The
            // second attempt still tries to save first, and a save that works in between clears
            // the flag.
            m_leaveRefused = true;
            // Save has just put the reason into m_note, so the way out is appended to it.
            SetNote(m_note +
                    (way == LeaveBy::Key
                         ? QStringLiteral(" Shift+Ctrl+S saves elsewhere; P again leaves without saving.")
                         : QStringLiteral(" Shift+Ctrl+S saves elsewhere; a right click again closes "
                                          "without saving.")));
            return false;
        }
        // m_saveError is the bare reason; the note also says that the marks are kept, which would
        // be untrue here. This must come before the reset, since MakeReport reads the marks from
        // the hunt.
        if (way == LeaveBy::Force) {
            // No window is left to say it in: the marks go where they can still be found.
            std::fprintf(stderr,
                         "vistrel: the window closed with marks not saved. %s Its report follows.\n%s\n",
                         qUtf8Printable(m_saveError), ReportJson(MakeReport()).constData());
        }
    }
    m_leaveRefused = false;
    m_hunt.reset();
    emit Changed();
    return true;
}

void CHuntSession::FollowScreen(QScreen* screen, QSize deviceSize) {
    // A new size on the same screen counts as a move too. m_screen turns null when its screen is
    // destroyed, so an existing screen then always compares as different.
    if (!m_hunt || (screen == m_screen && deviceSize == m_hunt->DeviceSize()))
        return;
    if (m_hunt->HasUnsavedMarks() && !Save({})) {
        // The marks belong to the screen they were made on: they stay in the hunt until they are saved.
        SetNote(
            m_note +
            QStringLiteral(" %1 made on %2 %3 in the hunt; Shift+Ctrl+S saves elsewhere.")
                .arg(m_hunt->Marks().size() == 1 ? QStringLiteral("The mark")
                                                 : QStringLiteral("The %1 marks").arg(m_hunt->Marks().size()),
                     m_screenFacts.name.isEmpty() ? QStringLiteral("the last screen") : m_screenFacts.name,
                     m_hunt->Marks().size() == 1 ? QStringLiteral("stays") : QStringLiteral("stay")));
        // The old screen, facts and size stay in place, so a later call for the new screen sees
        // the difference again and retries the save.
        return;
    }
    // The note of the save stays.
    Start(screen, deviceSize);
    emit Changed();
}

bool CHuntSession::HandleKey(const QKeyEvent& event, int pattern) {
    if (!m_hunt)
        return false;
    switch (m_hunt->HandleKey(event.key(), event.modifiers(), pattern)) {
    case CPixelHunt::Action::Ignored:
        return false;
    case CPixelHunt::Action::Save:
        Save({});
        break;
    case CPixelHunt::Action::SaveAs:
        SaveAs();
        break;
    case CPixelHunt::Action::Open:
        Open();
        break;
    case CPixelHunt::Action::Leave:
        Leave();
        // Leave has already emitted Changed, directly when the hunt ended or through SetNote when
        // it refused.
        return true;
    case CPixelHunt::Action::MarkRefused:
        SetNote(QStringLiteral("Not marked: the hunt holds %1 marks, the most a report can hold. Save this "
                               "report and go on in a new hunt.")
                    .arg(kMaxReportMarks));
        break;
    case CPixelHunt::Action::None:
        break;
    }
    emit Changed();
    return true;
}

bool CHuntSession::HandleClick(QPoint device) {
    if (!m_hunt)
        return false;
    m_hunt->PlaceCrosshair(device);
    emit Changed();
    return true;
}

void CHuntSession::Draw(QPainter& window, const QImage& surface, double scale,
                        const QList<QRect>& panels) const {
    if (m_hunt) {
        DrawHunt(window, *m_hunt, surface, panels);
        QStringList lines = m_hunt->StatusLines();
        if (!m_note.isEmpty())
            lines << m_note;
        CDisplayOverlay::DrawStatus(window, surface.rect(), lines, scale);
    } else if (!m_note.isEmpty()) {
        CDisplayOverlay::DrawStatus(window, surface.rect(), {m_note}, scale);
    }
}

CPanelReport CHuntSession::MakeReport() const {
    CPanelReport report;
    report.programVersion = QStringLiteral(VISTREL_VERSION);
    report.date = QDateTime::currentDateTime();
    report.screen = m_screenFacts;
    // The size the marks were made on.
    if (m_hunt) {
        // Open compares this size with that of the running hunt, so it decides where the report
        // can be loaded again.
        report.screen.deviceSize = m_hunt->DeviceSize();
        report.marks = m_hunt->Marks();
    }
    return report;
}

bool CHuntSession::Save(const QString& chosenPath) {
    QString error;
    // Built before the question about the HTML file, so what gets written is the hunt as it stood
    // when the save began.
    const CPanelReport report = MakeReport();
    QString saved;
    if (chosenPath.isEmpty()) {
        saved = WriteReportFiles(DefaultReportFolder(), report, &error);
    } else {
        // The dialog asked before replacing the JSON; the HTML beside it is asked about here.
        const QString html = ReportHtmlPath(ReportJsonPath(chosenPath));
        const QFileInfo there(html);
        bool replaceHtml = false;
        // replaceHtml turns true only on a yes. Where no page exists nothing is asked and it stays
        // false.
        if (there.isFile()) {
            replaceHtml = CUserPrompt::Ask(
                m_window, QStringLiteral("%1 is there already. Replace it with this report's page?")
                              .arg(QDir::toNativeSeparators(html)));
            if (!replaceHtml) {
                SetNote(QStringLiteral("Not saved: %1 was kept. The marks are still unsaved.")
                            .arg(QDir::toNativeSeparators(html)));
                return false;
            }
        }
        saved = WriteReportFilesAt(chosenPath, report, &error, replaceHtml);
    }
    // An empty path is the sign of failure. The reason is kept apart from the note because Leave
    // may need it on its own.
    if (saved.isEmpty()) {
        m_saveError = error;
        SetNote(error + (report.marks.empty() ? QString() : QStringLiteral(" The marks are kept.")));
        return false;
    }
    if (m_hunt)
        m_hunt->MarkSaved();
    // A later failure to save is then refused once again, with its own note, before the marks can
    // be dropped.
    m_leaveRefused = false;
    SetNote(QStringLiteral("Report saved as %1 and .html").arg(QDir::toNativeSeparators(saved)));
    // Emitted last, with the note already set. When Leave or FollowScreen asked for the save, the
    // old hunt is still running at this point.
    emit ReportReady(report, saved);
    return true;
}

void CHuntSession::SaveAs() {
    const QString folder = DefaultReportFolder();
    const QString suggested =
        QDir(folder).filePath(ReportBaseName(m_screenFacts.name, QDateTime::currentDateTime()));
    const QString path = CUserPrompt::GetSaveFileName(m_window, kReportFilter, suggested);
    // A cancelled dialog must stop here: to Save an empty path means the default folder, so
    // passing it on would write a report nobody asked for.
    if (!path.isEmpty())
        Save(path);
}

void CHuntSession::Open() {
    const QString path = CUserPrompt::GetOpenFileName(m_window, kReportFilter, DefaultReportFolder());
    // The hunt is tested after the dialog, not before it, because it is used from here on and may
    // have ended while the dialog was open.
    if (path.isEmpty() || !m_hunt)
        return;
    // The marks in hand are kept before others replace them.
    if (m_hunt->HasUnsavedMarks() && !Save({}))
        return;
    CPanelReport report;
    QString error;
    // On failure the hunt goes on with the marks it had.
    if (!ReadReportFile(path, &report, &error)) {
        SetNote(error);
        return;
    }
    const QSize here = m_hunt->DeviceSize();
    // Width and height must both match: a report from 3840x2160 is turned down on 2160x3840.
    if (report.screen.deviceSize != here) {
        SetNote(QStringLiteral(
                    "The report was made on a %1x%2 screen; this one is %3x%4, so its marks are not used.")
                    .arg(report.screen.deviceSize.width())
                    .arg(report.screen.deviceSize.height())
                    .arg(here.width())
                    .arg(here.height()));
        return;
    }
    m_hunt->SetMarks(std::move(report.marks));
    SetNote(QStringLiteral("Hunting on with the marks of %1").arg(QDir::toNativeSeparators(path)));
}

void CHuntSession::SetNote(const QString& note) {
    m_note = note;
    m_noteTimer.start();
    emit Changed();
}

} // namespace vistrel
