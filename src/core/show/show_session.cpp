/*
 * Changes to the request are drawn into the presenter's buffer and handed to Present, which first
 * lays the panels out and then gives the presenter the damaged region. The presenter calls back
 * into DrawLayers, which paints from the layout just stored, so the panels never enter the buffer.
 * The number Present returns is later matched with the stamps in OnFrameShown, which settles the
 * patch in flight and starts drawing the next still ahead. Marquee and motion runners announce
 * their own changes by signal and share the same buffer. FitSurface has to succeed before a whole
 * frame is drawn.
 */
#include "show/show_session.h"

#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "display/display_overlay.h"
#include "display/screen_list.h"
#include "patterns/color_depth.h"
#include "show/presenter.h"
#include "timing/frame_status.h"

#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace vistrel {

// The marquee runner takes m_quillon in its constructor, which works because m_quillon is declared
// ahead of m_marquee in the class: members are constructed in the order of declaration, not of
// this list.
CShowSession::CShowSession(const CSettingsStore* settings, CPresenter& presenter, QObject* parent)
    : QObject(parent), m_settings(settings), m_presenter(presenter),
      m_marquee(presenter, settings, m_quillon), m_motion(presenter) {
    // Only the interval is set here; the timer waits for OnShown to start it.
    m_slideShowTimer.setInterval(kSlideShowInterval);
    connect(&m_slideShowTimer, &QTimer::timeout, this, &CShowSession::SlideShowStep);
    connect(&m_marquee, &CMarqueeRunner::Changed, this, &CShowSession::ShowMarqueeChange);
    connect(&m_marquee, &CMarqueeRunner::Failed, this, &CShowSession::Failed);
    // One follower of the presenter's frames at a time: the info panel reads the moving pattern's clock
    // meanwhile.
    connect(&m_marquee, &CMarqueeRunner::TakingFrames, &m_infoFrames, &CMotionDriver::Stop);
    connect(&m_motion, &CMotionTestRunner::Changed, this, &CShowSession::ShowMotionChange);
    connect(&m_motion, &CMotionTestRunner::TakingFrames, &m_infoFrames, &CMotionDriver::Stop);
    // The panel goes out within each frame, so the next frame is asked for after this one went out.
    m_infoFrames.SetFrameStep([this](int) { return IsInfoShown() ? m_infoBox : QRect(); });
    m_infoFrames.SetPresent([this](const QRect& device) { Present(device, true); });
    m_noteTimer.setSingleShot(true);
    // The pattern needs no new drawing when the note's time is up: laying the layers out again
    // finds the note no longer shown, and presenting the buffer uncovers what was under it.
    connect(&m_noteTimer, &QTimer::timeout, this, [this] { Present(Surface().rect()); });
    m_secondTimer.setSingleShot(true);
    connect(&m_secondTimer, &QTimer::timeout, this, &CShowSession::OnSecond);
    connect(&m_presenter, &CPresenter::SurfaceChanged, this, &CShowSession::Render);
    connect(&m_presenter, &CPresenter::FrameShown, this, &CShowSession::OnFrameShown);
    connect(&m_presenter, &CPresenter::Exposed, this, &CShowSession::OnExposed);
    m_presenter.SetOverlay([this](QPainter& painter) { DrawLayers(painter); });
    // NextDrawn is emitted on the preparer's thread; the queued connection carries it over to the
    // session's thread, so the presenter is not touched from the other one.
    connect(this, &CShowSession::NextDrawn, this, &CShowSession::OnNextDrawn, Qt::QueuedConnection);
    m_preparer.SetOnDrawn([this] { emit NextDrawn(QPrivateSignal()); });
}

// The presenter outlives the session and its overlay callback captures `this`, so the callback is
// taken away before anything else goes.
CShowSession::~CShowSession() {
    m_presenter.SetOverlay({});
    Stop();
}

void CShowSession::Stop() {
    m_slideShowTimer.stop();
    m_secondTimer.stop();
    m_noteTimer.stop();
    m_marquee.Stop();
    m_motion.Stop();
    m_infoFrames.Stop();
}

QStringList CShowSession::TimingLines() const {
    return m_presenter.TimingLines();
}

bool CShowSession::FramesFollowDisplay() const {
    return m_presenter.FollowsDisplay();
}

// Refers to the presenter's own buffer, so the next draw changes or replaces what a caller holds;
// copy the image to keep a frame.
const QImage& CShowSession::Surface() const {
    return m_presenter.Buffer();
}

void CShowSession::OnExposed() {
    // Each showing of an interlude shows the next slide, also when the window system shows the same
    // pattern number again (the window was covered).
    if (!CPatternCatalogue::IsSlideInterlude(m_request.pattern))
        return;
    TakeNextSlide();
    // Out at once, so a further showing by the window system is told apart from this frame's.
    RenderFrame(true);
}

// The counter holds the slide to come, not the one shown: it starts at 1, so the first interlude
// gets slide 1 and the counter moves to NextSlide(1).
void CShowSession::TakeNextSlide() {
    m_request.slide = m_slideCounter;
    m_slideCounter = NextSlide(m_slideCounter);
}

// Only the change from a pattern to a patch stops the runners and timers; a patch that follows
// another finds them stopped already.
void CShowSession::ShowPatch(const CPatch& patch, const CPatchSettings& settings) {
    if (!m_request.patch)
        Stop(); // nothing of a pattern moves or counts under a patch
    m_request.patch = patch;
    m_request.patchSettings = settings;
    // Sequence 0 does not replace the last patch, so the info panel can still describe what the
    // peer sent last while the black field is up.
    if (patch.sequence > 0)
        m_lastPatch = patch;
    RenderFrame(false);
}

// The text is a layer, so presenting is enough and the buffer stays as drawn.
void CShowSession::SetWaitingText(const QString& text) {
    m_waitingText = text;
    PresentLayers();
}

// The status is kept while the panel is hidden too, and is read when the panel is next laid out.
void CShowSession::SetSourceStatus(const QString& status) {
    m_sourceStatus = status;
    if (IsInfoShown())
        PresentLayers();
}

// Taking the larger number keeps the record from going back should a stamp with a lower one
// arrive.
void CShowSession::OnFrameShown(const CFrameStamp& stamp) {
    m_lastShownFrame = std::max(m_lastShownFrame, stamp.frame);
    TellPatchShown();
    // A later frame counts as well: with m_prepareAfter at 41, a stamp of 43 starts the drawing.
    // Zeroing it first makes one still start it once.
    if (m_prepareAfter > 0 && m_lastShownFrame >= m_prepareAfter) {
        m_prepareAfter = 0;
        PrepareNext();
    }
    emit FrameShown(stamp);
}

// With patch 7 going out in frame 12, a shown frame 11 leaves it waiting, while 12 or 13 reports
// it. There is room for one patch, so a newer one takes the place of a patch not yet shown.
void CShowSession::TellPatchShown() {
    if (!m_patchInFlight || m_lastShownFrame < m_patchInFlight->second)
        return;
    const quint64 sequence = m_patchInFlight->first;
    // The entry is cleared before the signal goes out, so a slot that shows another patch at once
    // does not lose that patch's entry. Sequence 0 is signalled too, but not counted.
    m_patchInFlight.reset();
    if (sequence > 0)
        ++m_patchesShown;
    emit PatchShown(sequence);
}

// The old kind is read before the request changes, since the marquee is stopped only on leaving
// it. Changing between two motion patterns likewise leaves the motion runner alone.
void CShowSession::SetPattern(int pattern) {
    const bool wasMarquee = IsPatternOfKind(m_request.pattern, PatternKind::Marquee);
    m_request.pattern = pattern;
    m_request.patch.reset();
    if (!IsPatternOfKind(pattern, PatternKind::Motion))
        m_motion.Stop();
    if (wasMarquee && !IsPatternOfKind(pattern, PatternKind::Marquee))
        m_marquee.Stop();
    // An interlude shows the next slide each time it comes up.
    if (CPatternCatalogue::IsSlideInterlude(pattern))
        TakeNextSlide();
    m_note.Hide();
    // The seconds restart before the render because DrawStill reads them through ChoiceContent;
    // the other way round, a timed pattern would first be drawn with the former count.
    RestartSeconds();
    Render();
    emit PatternChanged(pattern);
}

// The name is what stands before the first '=' and the value everything after it, so "gray=5"
// gives "gray" and "5", and empty parts between commas are skipped. All choices are set before the
// pattern is shown, so it is drawn once with the lot.
void CShowSession::SetPattern(int pattern, const QString& settings) {
    for (const QString& setting : settings.split(',', Qt::SkipEmptyParts)) {
        if (const CChoice* choice = FindChoice(pattern, setting.section('=', 0, 0).trimmed()))
            vistrel::SetChoice(*choice, m_request.choices, setting.section('=', 1).trimmed());
    }
    SetPattern(pattern);
}

void CShowSession::Step() {
    if (m_slideShow)
        return;
    if (const auto next = CPatternCatalogue::NextInCycle(m_request.pattern))
        SetPattern(*next);
}

// Taking the lead does not start the timer; OnShown does.
void CShowSession::SetLeadsSlideShow(bool leads) {
    m_leadsSlideShow = leads;
    if (!leads)
        m_slideShowTimer.stop();
}

void CShowSession::OnShown() {
    // Starting a running QTimer begins its interval anew, so without the isActive check repeated
    // calls would keep putting the next step off.
    if (m_slideShow && m_leadsSlideShow && !m_slideShowTimer.isActive())
        m_slideShowTimer.start();
}

// If kMarqueePattern were 30, pattern 28 would lead to 29, and 29 back to 0.
void CShowSession::SlideShowStep() {
    // The show runs through the patterns before the marquee and starts again; the families numbered
    // after the marquee are stepped through by hand.
    SetPattern(m_request.pattern + 1 < kMarqueePattern ? m_request.pattern + 1 : 0);
}

// Both sides must hold 10 bits: finer levels on an 8-bit surface still get RGB32. While a patch is
// shown the pattern number does not matter.
QImage::Format CShowSession::SurfaceFormat(int pattern) const {
    const bool tenBit = m_request.patch || PatternHasTenBitLevels(pattern);
    return tenBit && HoldsTenBitLevels(m_presenter.SurfaceFormat()) ? QImage::Format_RGB30
                                                                    : QImage::Format_RGB32;
}

// Brings the buffer to the current size and format, keeping the old picture at the top left:
// growing from 1920x1080 to 2560x1440 leaves black to the right and below.
bool CShowSession::FitSurface() {
    QImage& surface = m_presenter.Buffer();
    const QSize size = m_presenter.DeviceSize();
    if (size.isEmpty())
        return false; // nothing shown: the frame is drawn once there is an area
    const QImage::Format format = SurfaceFormat(m_request.pattern);
    if (surface.size() != size || surface.format() != format) {
        // Pixels a frame leaves untouched keep what was there.
        QImage resized(size, format);
        // QImage is null when its memory could not be had; the buffer then becomes null too, and
        // the check further down makes the caller skip the frame.
        if (!resized.isNull()) {
            resized.fill(Qt::black);
            QPainter copy(&resized);
            copy.drawImage(0, 0, surface);
        }
        surface = resized;
    }
    if (surface.isNull())
        return false;
    m_marquee.SetClientRight(surface.width());
    return true;
}

void CShowSession::Render() {
    RenderFrame(false);
}

void CShowSession::RenderFrame(bool now) {
    if (!FitSurface())
        return; // an empty area has nothing to show
    QImage& surface = m_presenter.Buffer();
    if (m_request.patch) {
        RenderPatch(surface, *m_request.patch, m_request.patchSettings);
        const quint64 frame = Present(surface.rect(), now);
        // The frame's number is known only once Present returns, so a FrameShown sent from within
        // it finds no entry for this patch yet.
        m_patchInFlight = std::make_pair(m_request.patch->sequence, frame);
        // A presenter may have told of the frame before Present returned.
        TellPatchShown();
        return;
    }
    if (IsPatternOfKind(m_request.pattern, PatternKind::Marquee)) {
        // The slide show never reaches the marquee.
        if (!m_slideShow) {
            QPainter painter(&surface);
            m_marquee.Draw(painter, surface.rect());
        }
    } else if (IsPatternOfKind(m_request.pattern, PatternKind::Motion)) {
        // The rectangle Draw returns is not needed here, as the whole surface goes out below.
        m_motion.Draw(surface, m_request.pattern, m_quillon);
    } else {
        DrawStill();
    }
    Present(surface.rect(), now);
}

// Uses the frame drawn ahead if there is a fitting one, else draws the pattern in place. Either
// way the request's slide, choices and seconds are laid over the settings' content first.
void CShowSession::DrawStill() {
    QImage& surface = m_presenter.Buffer();
    // Read for every frame, so a picture or text changed in the settings shows at once.
    CUserContent content = ReadUserContent(m_settings);
    content.slide = m_request.slide;
    const CUserContent choices = ChoiceContent();
    CopyChoiceValues(choices, content);
    // m_drawnSeconds records which second the surface holds; OnSecond compares against it to find
    // what changed.
    content.shownSeconds = m_drawnSeconds = choices.shownSeconds;
    QImage prepared = m_preparer.Take(m_request.pattern, surface.size(), content);
    // A null image means nothing usable was ready. The format is compared as well, since the
    // surface may have changed between 8 and 10 bits since the frame was prepared.
    if (!prepared.isNull() && prepared.format() == surface.format()) {
        // The two images trade places without copying pixels: the prepared one becomes the buffer,
        // and the old buffer is kept as the spare for the next drawing ahead. Moving keeps the
        // image's cacheKey, by which a presenter can know a preloaded frame.
        m_spare = std::exchange(surface, std::move(prepared));
        ReportPictureFailures(m_preparer.TakePictureFailures());
    } else {
        RenderPattern(surface, m_request.pattern, m_quillon, content);
        ReportPictureFailures(m_quillon.TakePictureFailures());
    }
    // Once this frame is on the screen: drawing ahead meanwhile would slow it down on its way.
    m_prepareWanted = true;
}

// The set grows within the loop, so two failures with the same message yield one line even in a
// single call, and none in later calls.
void CShowSession::ReportPictureFailures(const std::vector<CPictureFailure>& failures) {
    QStringList unreported;
    for (const CPictureFailure& failure : failures) {
        if (!m_reportedPictures.contains(failure.Message()))
            unreported << *m_reportedPictures.insert(failure.Message());
    }
    if (!unreported.isEmpty())
        emit PicturesNotDrawn(unreported.join('\n'));
}

void CShowSession::PrepareNext() {
    const auto next = CPatternCatalogue::NextInCycle(m_request.pattern);
    const QImage& surface = Surface();
    if (m_slideShow || m_request.patch || !next || surface.isNull())
        return;
    CUserContent content = ReadUserContent(m_settings);
    // The request's own choices are taken, not ChoiceContent, which answers for the pattern now on
    // screen and adds its seconds.
    CopyChoiceValues(m_request.choices, content);
    // A null spare has Format_Invalid, so the first call allocates one here too.
    if (m_spare.format() != SurfaceFormat(*next))
        m_spare = QImage(surface.size(), SurfaceFormat(*next));
    m_preparer.Prepare(*next, surface.size(), content, m_spare);
}

// The signal was queued, so a step may have taken the frame by the time it arrives; hence the
// check.
void CShowSession::OnNextDrawn() {
    if (const QImage* drawn = m_preparer.Drawn())
        m_presenter.Preload(*drawn);
}

quint64 CShowSession::Present(const QRegion& damage, bool now) {
    if (Surface().isNull())
        return 0;
    // The layout comes first because the lines below read the new m_infoBox, and DrawLayers reads
    // the rest when the presenter calls it.
    LayOutLayers();
    // A panel changes with every frame it is shown in: it goes out with whatever else does.
    QRegion shown = damage;
    if (IsInfoShown() && !damage.isEmpty())
        shown |= m_infoBox;
    const quint64 frame = m_presenter.Present(shown, now ? CPresenter::EPace::Now : CPresenter::EPace::Soon);
    // Reading and clearing the flag in one go ties m_prepareAfter to the frame that carries the
    // fresh still; presents for a panel or a note leave it alone.
    if (std::exchange(m_prepareWanted, false))
        m_prepareAfter = frame;
    return frame;
}

// The whole area goes out, since a panel that shrank or vanished uncovers pixels outside its new
// place.
void CShowSession::PresentLayers() {
    Present(Surface().rect());
}

void CShowSession::ShowMarqueeChange(const QRect& device) {
    // The pattern may have changed since the runner was started, so a change that no longer
    // belongs to the screen is dropped.
    if (!IsPatternOfKind(m_request.pattern, PatternKind::Marquee) || Surface().isNull())
        return;
    QPainter painter(&m_presenter.Buffer());
    const bool whole = m_marquee.Draw(painter, Surface().rect());
    // The painter lets go of the buffer before the presenter reads it.
    painter.end();
    Present(whole ? Surface().rect() : device, m_marquee.IsFrameDriven());
}

void CShowSession::ShowMotionChange(const QRect& device) {
    if (!IsPatternOfKind(m_request.pattern, PatternKind::Motion) || Surface().isNull())
        return;
    const QRect drawn = m_motion.Draw(m_presenter.Buffer(), m_request.pattern, m_quillon);
    // Frame-driven changes go out at once, so the runner asks for its next frame only after this
    // one; a change without the display's frames may wait for the event loop.
    Present(QRegion(device) | drawn, m_motion.IsFrameDriven());
}

// Runs before each frame is handed over. Emptied lines mean "no panel" to DrawLayers, so all is
// cleared first and filled only for the layers that are on.
void CShowSession::LayOutLayers() {
    const QRect area = Surface().rect();
    const double scale = m_presenter.Scale();
    m_infoLines.clear();
    m_lamp = 0;
    m_lampLine.clear();
    if (IsInfoShown() && m_request.patch) {
        m_infoLines = PatchInfoLines();
        m_infoBox = CDisplayOverlay::InfoBox(area, m_infoLines, scale);
    } else if (IsInfoShown()) {
        m_infoLines = CDisplayOverlay::InfoLines(m_request.pattern, m_screen, MeasuredClock(), m_monitorLines,
                                                 m_presenter.SurfaceFormat());
        const QString status = MotionStatus();
        const CFrameClock* clock = MeasuredClock();
        // The dropped-frame lamp goes at the end of the status line, inside the panel, in room two em
        // spaces keep for it: outside, it would cover the pattern.
        if (!status.isEmpty() && clock) {
            m_lamp = LampColor(LampFor(*clock));
            m_lampLine = status;
        }
        if (!status.isEmpty())
            m_infoLines.insert(1, m_lamp ? status + QString(2, QChar(0x2003)) : status);
        // Status and choices follow the first line: with a status and two choice lines, the status
        // lands at index 1 and the choices at 2 and 3, ahead of the remaining lines.
        int at = status.isEmpty() ? 1 : 2;
        for (const QString& line : ChoiceValueLines(m_request.pattern, ChoiceContent()))
            m_infoLines.insert(at++, line);
        m_infoLines << m_presenter.TimingLines();
        // Measured last, so the box has room for every inserted line and for the lamp's spaces.
        m_infoBox = CDisplayOverlay::InfoBox(area, m_infoLines, scale);
    }
    // Under a patch only the generator's own keys act.
    static const QStringList kPatchKeys{QStringLiteral("Keys"),
                                        QStringLiteral("Esc  -  end the patch generator"),
                                        QStringLiteral("I  -  show or hide what the last patch asked for"),
                                        QStringLiteral("H, F1  -  show or hide the list of keys")};
    m_helpLines = !IsHelpShown()    ? QStringList()
                  : m_request.patch ? kPatchKeys
                                    : CDisplayOverlay::HelpLines(m_request.pattern);
    m_noteText = m_note.IsShown() ? m_note.Text() : QString();
    if (!m_noteText.isEmpty()) {
        const CFamilyChoices& family = ChoicesOf(m_request.pattern);
        m_noteKeepOut = family.measured ? family.measured(area.size(), ChoiceContent()) : QRect();
    }
}

// Called by the presenter while it puts a frame together. It paints only what LayOutLayers stored,
// so the panels match the damage Present computed.
void CShowSession::DrawLayers(QPainter& painter) const {
    const QImage& surface = Surface();
    const QRect area = surface.rect();
    const double scale = m_presenter.Scale();
    QList<QRect> panels;
    if (!m_infoLines.isEmpty()) {
        panels << CDisplayOverlay::DrawInfo(painter, area, m_infoLines, scale);
        if (m_lamp) {
            const double side = 12 * scale;
            const QRect text = CDisplayOverlay::PanelTextRect(m_infoBox, 1, m_lampLine, scale);
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::black);
            painter.setBrush(QColor(m_lamp));
            // QRect::right() is the last pixel inside, hence the + 1. At scale 1, text ending at
            // 199 with its centre at 40 puts the 12-pixel lamp at x 206, y 35.
            painter.drawEllipse(
                QRectF(text.right() + 1 + side / 2, text.center().y() - side / 2 + 1, side, side));
            painter.restore();
        }
    }
    // The note's time may run out before the timer that takes it away comes.
    if (!m_noteText.isEmpty() && m_note.IsShown())
        CDisplayOverlay::DrawNote(painter, area, m_noteText, scale, m_noteKeepOut);
    if (!m_helpLines.isEmpty())
        panels << CDisplayOverlay::DrawHelp(painter, area, m_helpLines, scale);
    else if (!m_waitingText.isEmpty())
        panels << CDisplayOverlay::DrawHelp(painter, area, {m_waitingText}, scale);
    // The controller's layer goes on top and learns where the info and help or waiting panels are;
    // the note is not in that list.
    if (m_layer)
        m_layer->Draw(painter, surface, scale, panels);
}

// Needs a patch in the request, which it reads unchecked; LayOutLayers calls it only under one.
QStringList CShowSession::PatchInfoLines() const {
    QStringList lines;
    // A patch of sequence 0 is the generator's own black field, while no peer sends any.
    if (m_request.patch->sequence == 0)
        lines << QStringLiteral("Black field: no patch from calibration software now");
    if (m_lastPatch) {
        lines << QStringLiteral("Patch %1: %2").arg(m_lastPatch->sequence).arg(DescribePatch(*m_lastPatch))
              << QStringLiteral("Message: %1").arg(m_lastPatch->message);
    }
    lines << QStringLiteral("Patches shown: %1").arg(m_patchesShown);
    lines << (Surface().format() == QImage::Format_RGB30
                  ? QStringLiteral("The screen shows 10 bits per colour: codes reach it unchanged")
                  : QStringLiteral("The screen shows 8 bits per colour: 10-bit codes are rounded to 8"));
    if (!m_sourceStatus.isEmpty())
        lines << m_sourceStatus;
    return lines;
}

QString CShowSession::MotionStatus() const {
    const int pattern = m_request.pattern;
    if (IsPatternOfKind(pattern, PatternKind::Marquee)) {
        if (m_marquee.IsFrameDriven())
            return "Marquee: " + FrameStatusText(m_marquee.Clock(), m_marquee.Step());
        return m_marquee.IsTimerRunning() ? QStringLiteral("Marquee: not synced, 1 px each 10 ms = 100 px/s")
                                          : QString();
    }
    if (!IsPatternOfKind(pattern, PatternKind::Motion))
        return {};
    const CFrameClock& clock = m_motion.Clock();
    // Asked before the frame check, so a paused test is called paused rather than not synced.
    if (m_motion.IsPaused())
        return QStringLiteral("Paused: Space goes on");
    if (!m_motion.IsFrameDriven())
        return QStringLiteral("Not synced: the window is not shown");
    const CPatternRow* row = FindPatternRow(pattern);
    // A family with a pace function of its own has its speed told by that instead of by the
    // runner's pixels per frame.
    if (row && row->family->pace)
        return FrameStatusText(clock, row->family->pace(m_motion.Content()));
    return FrameStatusText(clock, m_motion.PixelsPerFrame());
}

void CShowSession::ToggleLayer(EShowLayer layer) {
    m_request.ToggleLayer(layer);
    if (layer == EShowLayer::Info) {
        // Stopped whichever way the panel goes, and started again below only if it is now shown
        // and no moving pattern already follows the display.
        m_infoFrames.Stop();
        // Setting the same screen again reads the monitor's lines when the panel opens and drops
        // them when it closes.
        SetScreen(m_screen);
        // Only frames the display times measure its rate; a timer's frames would just echo the nominal
        // rate.
        if (IsInfoShown() && !m_marquee.IsFrameDriven() && !m_motion.IsFrameDriven() &&
            m_presenter.FollowsDisplay())
            m_infoFrames.StartFrames(m_presenter);
    }
    PresentLayers();
}

void CShowSession::SetScreen(QScreen* screen) {
    m_screen = screen;
    // Read from files when the panel shows or the area moves to another screen, never per frame.
    m_monitorLines = IsInfoShown() && screen ? CScreenList::MonitorLines(screen) : QStringList();
}

// A moving pattern's clock comes before the panel's own, which is meant for stills. The pointer is
// to a member, so it must not outlive the session.
const CFrameClock* CShowSession::MeasuredClock() const {
    if (m_marquee.IsFrameDriven())
        return &m_marquee.Clock();
    if (m_motion.IsFrameDriven())
        return &m_motion.Clock();
    return m_infoFrames.IsFrameDriven() ? &m_infoFrames.Clock() : nullptr;
}

CUserContent CShowSession::ChoiceContent() const {
    if (IsPatternOfKind(m_request.pattern, PatternKind::Motion))
        return m_motion.Content();
    CUserContent content = m_request.choices;
    content.shownSeconds = ChoicesOf(m_request.pattern).secondChange ? m_note.Seconds() : 0;
    return content;
}

void CShowSession::TogglePause() {
    if (IsPatternOfKind(m_request.pattern, PatternKind::Motion))
        m_motion.TogglePause();
}

bool CShowSession::StepChoice(bool upDown, int delta, bool large) {
    const int pattern = m_request.pattern;
    if (IsPatternOfKind(pattern, PatternKind::Motion)) {
        if (upDown)
            m_motion.StepChoice(delta);
        return upDown;
    }
    const CChoice* choice = FindChoice(pattern, upDown ? ChoiceKeys::UpDown : ChoiceKeys::LeftRight);
    if (!choice)
        return false;
    // A choice that did not change still returns true: the key belongs to the pattern, but nothing
    // is redrawn. The vistrel:: prefix is needed because this method hides the free function of
    // the same name.
    if (!vistrel::StepChoice(*choice, m_request.choices, delta, large))
        return true;
    // A family that measures part of the screen names the new value for a while, outside that part, so
    // the user sees what the keys did without a panel over the measured light.
    if (ChoicesOf(pattern).measured) {
        m_note.Show(ChoiceValueLines(pattern, ChoiceContent()).join(QStringLiteral("    ")));
        // Each further key press starts the time anew. The note is set before Render, so the same
        // frame shows the new value and its name.
        m_noteTimer.start(int(m_note.RemainingMs()));
    }
    Render();
    return true;
}

void CShowSession::RestartSeconds() {
    m_secondTimer.stop();
    m_note.StartSeconds();
    m_drawnSeconds = 0;
    // The timer is single-shot and OnSecond sets it again, asking the note's clock for each wait
    // instead of counting on a fixed 1000 ms.
    if (ChoicesOf(m_request.pattern).secondChange)
        m_secondTimer.start(int(m_note.MsToNextSecond()));
}

void CShowSession::OnSecond() {
    const CFamilyChoices& family = ChoicesOf(m_request.pattern);
    if (!family.secondChange)
        return;
    // `shown` and `next` differ only in their seconds. If 4 was drawn last and the timer comes
    // late, at 7, the family is asked for the change from 4 to 7, so skipped seconds leave nothing
    // stale.
    CUserContent shown = ChoiceContent();
    const CUserContent next = shown;
    shown.shownSeconds = m_drawnSeconds;
    if (!Surface().isNull()) {
        const QRect change = family.secondChange(Surface().size(), shown, next);
        if (!change.isEmpty()) {
            // The whole pattern is drawn into the buffer, but only the changed part is presented.
            // When nothing changed, m_drawnSeconds stays, and the next comparison starts from the
            // same second.
            DrawStill();
            Present(change);
        }
    }
    m_secondTimer.start(int(m_note.MsToNextSecond()));
}

} // namespace vistrel
