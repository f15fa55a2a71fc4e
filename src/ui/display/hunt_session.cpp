/*
 * Runs one pixel hunt at a time over the window's pattern and turns its marks into report files.
 * Keys and clicks go to the CPixelHunt held in m_hunt, whose answer picks a save, an opening or
 * the end; an empty m_hunt means no hunt runs. The outcome of a save or opening goes into m_note,
 * which outlives the hunt so that Draw can still show it, until the timer or a new hunt clears it.
 */
#include "display/hunt_session.h"

#include "dialogs/user_prompt.h"
#include "display/display_overlay.h"
#include "display/edid.h"
#include "display/hunt_overlay.h"
#include "inspection/report_files.h"

#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace vistrel {

namespace {

constexpr int kNoteMilliseconds = 6000;
const QString kReportFilter = QStringLiteral("Panel reports (*.json)");

} // namespace

CHuntSession::CHuntSession(QWidget* window) : QObject(window), m_window(window) {
    m_noteTimer.setSingleShot(true);
    m_noteTimer.setInterval(kNoteMilliseconds);
    connect(&m_noteTimer, &QTimer::timeout, this, [this] {
        m_note.clear();
        emit Changed();
    });
}

void CHuntSession::Toggle(QScreen* screen, QSize deviceSize) {
    // With a hunt running the arguments are ignored, and Leave may still refuse and keep it open.
    if (m_hunt) {
        Leave();
        return;
    }
    m_screen = screen;
    m_hunt.emplace(deviceSize);
    m_note.clear();
    emit Changed();
}

void CHuntSession::Leave(bool force) {
    if (!m_hunt)
        return;
    // Marks that could not be saved keep the hunt open, once: the note says why, and P again leaves.
    if (m_hunt->HasUnsavedMarks() && !Save({}) && !force && !m_leaveRefused) {
        // Save runs inside the condition above, before `force` is looked at, so a forced leave
        // tries to save too. The flag lets the next Leave through even if its own save fails
        // again; a save that succeeds resets it.
        m_leaveRefused = true;
        // m_note already holds the error that the failed Save put there; the hint is appended to
        // it.
        SetNote(m_note + QStringLiteral(" Shift+Ctrl+S saves elsewhere; P again leaves without saving."));
        return;
    }
    m_leaveRefused = false;
    m_hunt.reset();
    emit Changed();
}

void CHuntSession::FollowScreen(QScreen* screen, QSize deviceSize) {
    if (!m_hunt || (screen == m_screen && deviceSize == m_hunt->DeviceSize()))
        return;
    // Forced, because Toggle starts a hunt only when none is left: a refused Leave would make it
    // end the old one instead.
    Leave(true);
    Toggle(screen, deviceSize);
}

bool CHuntSession::HandleKey(const QKeyEvent& event, int pattern) {
    if (!m_hunt)
        return false;
    switch (m_hunt->HandleKey(event.key(), event.modifiers(), pattern)) {
    case CPixelHunt::Action::Ignored:
        // False hands the key back to the window.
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
        // Leave emits Changed itself, whether it ends the hunt or refuses.
        return true;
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

void CHuntSession::Draw(QPainter& window, const QImage& surface, double scale) const {
    if (m_hunt) {
        DrawHunt(window, *m_hunt, surface);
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
    if (m_screen) {
        // The empty QSize holds the place of the device size, which is filled in below from the
        // hunt.
        report.screen = {
            m_screen->name(), m_screen->manufacturer(),     m_screen->model(),      m_screen->serialNumber(),
            QSize(),          m_screen->devicePixelRatio(), m_screen->refreshRate()};
        // The monitor's own word wins over the platform's where its EDID can be read.
        QString note;
        if (const std::optional<CEdid> edid = ReadConnectorEdid(m_screen->name(), &note))
            ApplyEdid(*edid, &report.screen);
    }
    // The size the marks were made on.
    if (m_hunt) {
        report.screen.deviceSize = m_hunt->DeviceSize();
        report.marks = m_hunt->Marks();
    }
    return report;
}

bool CHuntSession::Save(const QString& chosenPath) {
    QString error;
    const CPanelReport report = MakeReport();
    // An empty path means the default folder. Both writers return an empty string on failure, with
    // the reason in `error`.
    const QString saved = chosenPath.isEmpty() ? WriteReportFiles(DefaultReportFolder(), report, &error)
                                               : WriteReportFilesAt(chosenPath, report, &error);
    if (saved.isEmpty()) {
        SetNote(error);
        return false;
    }
    if (m_hunt)
        m_hunt->MarkSaved();
    m_leaveRefused = false;
    SetNote(QStringLiteral("Report saved as %1 and .html").arg(QDir::toNativeSeparators(saved)));
    return true;
}

void CHuntSession::SaveAs() {
    const QString folder = DefaultReportFolder();
    const QString suggested = QDir(folder).filePath(
        ReportBaseName(m_screen ? m_screen->name() : QString(), QDateTime::currentDateTime()));
    const QString path = CUserPrompt::GetSaveFileName(m_window, kReportFilter, suggested);
    if (!path.isEmpty())
        Save(path);
}

void CHuntSession::Open() {
    const QString path = CUserPrompt::GetOpenFileName(m_window, kReportFilter, DefaultReportFolder());
    // The dialog runs its own event loop, so the hunt is checked again after it.
    if (path.isEmpty() || !m_hunt)
        return;
    // The marks in hand are kept before others replace them.
    if (m_hunt->HasUnsavedMarks() && !Save({}))
        return;
    CPanelReport report;
    QString error;
    if (!ReadReportFile(path, &report, &error)) {
        SetNote(error);
        return;
    }
    const QSize here = m_hunt->DeviceSize();
    // Marks are positions in device pixels, so only an exact match will do: a report from
    // 1920x1080 is turned down on 2560x1440, and the marks in hand stay.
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
    // Starting a running timer begins its time afresh, so a new note gets the full six seconds
    // whatever was left of the last one.
    m_noteTimer.start();
    emit Changed();
}

} // namespace vistrel
