#include "display/demonstration_dlg.h"

#include "catalogue/family_choice.h"
#include "catalogue/pattern_catalogue.h"
#include "dialogs/sync_status_bar.h"
#include "dialogs/user_prompt.h"
#include "display/all_screens.h"
#include "display/display_overlay.h"
#include "display/hunt_session.h"
#include "display/pointer_hider.h"
#include "display/screen_identifier.h"
#include "display/screen_list.h"
#include "drawing/quillon.h"
#include "patterns/color_depth.h"
#include "patterns/panel_inspection.h"
#include "timing/thread_clock.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include <cmath>
#include <utility>

namespace vistrel {

namespace {

// The format of an opaque pixel stored in `format`: a window's image often has an alpha channel its
// opaque pixels leave full, with the bytes of the surface's format.
QImage::Format OpaqueFormat(QImage::Format format) {
    switch (format) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return QImage::Format_RGB32;
    case QImage::Format_A2RGB30_Premultiplied:
        return QImage::Format_RGB30;
    case QImage::Format_A2BGR30_Premultiplied:
        return QImage::Format_BGR30;
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return QImage::Format_RGBX8888;
    default:
        return format;
    }
}

} // namespace

CDemonstrationDlg::CDemonstrationDlg(const CSettingsStore* settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_quillon(std::make_unique<CQuillon>()),
      m_settings(settings), m_marquee(this, settings, *m_quillon), m_motion(this) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Every pattern paints the whole client area itself; nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The same colours active or not: Qt repaints a window whose palette differs between the two when it
    // is activated, which would paint a freshly opened window twice and move an interlude on a slide.
    QPalette colors = palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        colors.setBrush(QPalette::Inactive, QPalette::ColorRole(role),
                        colors.brush(QPalette::Active, QPalette::ColorRole(role)));
    setPalette(colors);
    setCursor(Qt::ArrowCursor);
    new CPointerHider(this);
    setFocusPolicy(Qt::StrongFocus);
    m_slideShowTimer.setInterval(kSlideShowInterval);
    connect(&m_slideShowTimer, &QTimer::timeout, this, &CDemonstrationDlg::SlideShowStep);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &CDemonstrationDlg::OnScreenRemoved);
    connect(&m_marquee, &CMarqueeRunner::Changed, this, &CDemonstrationDlg::ShowMarqueeRect);
    // One follower of the window's frames at a time: the info panel reads the marquee's clock meanwhile.
    connect(&m_marquee, &CMarqueeRunner::TakingFrames, &m_infoFrames, &CMotionDriver::Stop);
    connect(&m_motion, &CMotionTestRunner::Changed, this, &CDemonstrationDlg::ShowMotionRect);
    connect(&m_motion, &CMotionTestRunner::TakingFrames, &m_infoFrames, &CMotionDriver::Stop);
    // The panel is presented within each frame, so the next frame is asked for after this one went out.
    m_infoFrames.SetFrameStep([this](int) { return m_showInfo ? m_infoBox : QRect(); });
    m_infoFrames.SetPresent([this](const QRect& device) {
        UpdateSurfaceRect(device);
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    });
    m_identifier = new CScreenIdentifier(this);
    m_hunt = new CHuntSession(this);
    connect(m_hunt, &CHuntSession::Changed, this, qOverload<>(&QWidget::update));
    m_noteTimer.setSingleShot(true);
    connect(&m_noteTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_secondTimer.setSingleShot(true);
    connect(&m_secondTimer, &QTimer::timeout, this, &CDemonstrationDlg::OnSecond);
}

CDemonstrationDlg::~CDemonstrationDlg() {
    // Deleted with the browser, never closed: the hunt's marks are still saved, or written out.
    m_hunt->Leave(CHuntSession::LeaveBy::Force);
    // No tick may run once the marquee and the window start to go.
    m_marquee.Stop();
    m_motion.Stop();
    m_infoFrames.Stop();
}

void CDemonstrationDlg::SetPattern(int pattern) {
    m_pattern = pattern;
    if (!IsPatternOfKind(pattern, PatternKind::Motion))
        m_motion.Stop();
    m_note.Hide();
    RestartSeconds();
    // The title is never shown on the frameless window; it tells task lists and tools what is on screen.
    setWindowTitle(QString("Vistrel: pattern %1").arg(pattern));
    update();
    emit PatternChanged(pattern);
}

void CDemonstrationDlg::SetLeadsSlideShow(bool leads) {
    m_leadsSlideShow = leads;
    if (!leads)
        m_slideShowTimer.stop();
    else if (m_slideShow && isVisible() && !m_slideShowTimer.isActive())
        m_slideShowTimer.start();
}

void CDemonstrationDlg::ShowFullScreen(QScreen* screen) {
    if (!screen) {
        const QWidget* parent = parentWidget();
        screen = parent ? CScreenList::ScreenStoodOn(parent->frameGeometry(), parent->screen())
                        : QGuiApplication::primaryScreen();
    }
    if (screen && screen != this->screen()) {
        // Another X screen, outside this one's desktop, takes a new native window, which Qt leaves
        // unmapped under the old root while the widget still counts as shown: hidden first, it is shown
        // afresh there.
        if (isVisible() && this->screen() && !this->screen()->virtualSiblings().contains(screen))
            hide();
        // Window managers keep a full-screen window where it is: it leaves full screen to move.
        if (isFullScreen())
            setWindowState(windowState() & ~Qt::WindowFullScreen);
        setScreen(screen);
    }
    // Wayland ignores the position; there the full-screen request names the window's screen.
    if (screen) {
        setGeometry(screen->geometry());
        // A new resolution of the screen: cover it again at its new size.
        disconnect(m_screenResized);
        m_screenResized = connect(screen, &QScreen::geometryChanged, this, [this, screen] {
            if (this->screen() == screen && isFullScreen())
                ShowFullScreen(screen);
        });
    }
    showFullScreen();
    raise();
    activateWindow();
    if (screen)
        m_hunt->FollowScreen(screen, CScreenList::DeviceSize(screen));
    ReadMonitorLines();
    update();
}

void CDemonstrationDlg::MoveToNextScreen() {
    // Every screen has its window already.
    if (IsOnAllScreens())
        return;
    QScreen* next = CScreenList::NextScreen(screen());
    if (next && next != screen())
        ShowFullScreen(next);
}

void CDemonstrationDlg::OnScreenRemoved(QScreen* removed) {
    // Showing on every screen, the window goes with its screen (CAllScreens closes it).
    if (removed != screen() || IsOnAllScreens())
        return;
    // Qt moves the window to a remaining screen once every handler has seen the removal.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (QGuiApplication::screens().isEmpty())
                OnCancel();
            else
                ShowFullScreen(screen() ? screen() : QGuiApplication::primaryScreen());
        },
        Qt::QueuedConnection);
}

void CDemonstrationDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_slideShow && m_leadsSlideShow && !m_slideShowTimer.isActive())
        m_slideShowTimer.start();
}

void CDemonstrationDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_marquee.SetClientRight(DeviceSize().width());
}

QSize CDemonstrationDlg::DeviceSize() const {
    // Full screen, the surface is the screen: its logical size times a fractional scale can be a pixel
    // off, so the platform's own size of the screen counts.
    if (isFullScreen() && screen())
        return CScreenList::DeviceSize(screen());
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

QImage::Format CDemonstrationDlg::SurfaceFormat(int pattern) const {
    return PatternHasTenBitLevels(pattern) && HoldsTenBitLevels(m_windowFormat) ? QImage::Format_RGB30
                                                                                : QImage::Format_RGB32;
}

void CDemonstrationDlg::paintEvent(QPaintEvent* event) {
    // The window's own surface, which the platform chose for the screen (10 bits at an X depth of 30),
    // can be read only while painting.
    const QPaintDevice* store = backingStore() ? backingStore()->paintDevice() : nullptr;
    if (store && store->devType() == QInternal::Image)
        m_windowFormat = static_cast<const QImage*>(store)->format();
    const QSize device = DeviceSize();
    const QImage::Format format = SurfaceFormat(m_pattern);
    if (m_surface.size() != device || m_surface.format() != format) {
        QImage resized(device, format);
        if (!resized.isNull()) {
            resized.fill(Qt::black);
            QPainter copy(&resized);
            copy.drawImage(0, 0, m_surface);
        }
        m_surface = resized;
        // The window's image is new as well.
        m_windowImageWritten = false;
        m_copyMs = -1;
    }
    if (m_surface.isNull())
        return; // an empty window has nothing to show

    m_marquee.SetClientRight(m_surface.width());

    // The surface is in device pixels: shown 1:1, with the painter's scale undone, so one pattern pixel
    // stays one physical pixel at any scale factor. Only the part asked for is shown, which for the
    // marquee is the little that changed.
    const double ratio = devicePixelRatioF();
    const QRect shown =
        QRectF(QRectF(event->rect()).topLeft() * ratio, QSizeF(event->rect().size()) * ratio).toAlignedRect();
    const bool whole = shown == m_surface.rect();
    bool inWindow = false; // the window's image already holds the pattern
    if (IsPatternOfKind(m_pattern, PatternKind::Marquee)) {
        // The slide show never reaches the marquee.
        if (!m_slideShow) {
            QPainter painter(&m_surface);
            m_marquee.Paint(painter, m_surface.rect());
        }
    } else if (IsPatternOfKind(m_pattern, PatternKind::Motion)) {
        m_motion.Paint(m_surface, m_pattern, *m_quillon);
    } else {
        // Read on every paint, so a picture or text changed in the settings shows at once.
        CUserContent content = ReadUserContent(m_settings);
        content.slide = m_slideCounter;
        const CUserContent choices = ChoiceContent();
        CopyChoiceValues(choices, content);
        content.shownSeconds = m_drawnSeconds = choices.shownSeconds;
        QImage prepared = m_preparer.Take(m_pattern, m_surface.size(), content);
        if (prepared.format() != format)
            prepared = QImage();
        std::vector<CPictureFailure> failures;
        if (prepared.isNull()) {
            RenderPattern(m_surface, m_pattern, *m_quillon, content);
            failures = m_quillon->TakePictureFailures();
        } else {
            m_spare = std::exchange(m_surface, std::move(prepared));
            failures = m_preparer.TakePictureFailures();
            inWindow = whole && DrawStraightIntoWindow(content);
            m_lastStepRoute = inWindow ? StepRoute::Draw : StepRoute::Copy;
        }
        QStringList unreported;
        for (const CPictureFailure& failure : failures) {
            if (!m_reportedPictures.contains(failure.Message()))
                unreported << *m_reportedPictures.insert(failure.Message());
        }
        if (!unreported.isEmpty())
            emit PicturesNotDrawn(unreported.join('\n'));
        if (CPatternCatalogue::IsSlideInterlude(m_pattern))
            m_slideCounter = NextSlide(m_slideCounter);
        // Once this frame is on its way to the screen.
        QMetaObject::invokeMethod(this, &CDemonstrationDlg::PrepareNext, Qt::QueuedConnection);
    }

    QPainter window(this);
    window.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    if (!inWindow) {
        const double start = ThreadCpuMs();
        window.drawImage(shown.topLeft(), m_surface, shown);
        // The first copy into a new window image also pays for the first touch of its memory.
        if (whole && std::exchange(m_windowImageWritten, true))
            m_copyMs = ThreadCpuMs() - start;
    }
    // A window a rounding larger than its screen: the pixels beyond lie off the screen.
    if (!m_surface.rect().contains(shown)) {
        for (const QRect& beyond : QRegion(shown).subtracted(m_surface.rect()))
            window.fillRect(beyond, Qt::black);
    }
    DrawOverlays(window);
}

void CDemonstrationDlg::DrawOverlays(QPainter& window) {
    const QRect area = m_surface.rect();
    const double scale = devicePixelRatioF();
    if (m_showInfo) {
        QStringList lines =
            CDisplayOverlay::InfoLines(m_pattern, screen(), MeasuredClock(), m_monitorLines, m_windowFormat);
        const QString status = MotionStatus();
        const CFrameClock* clock = MeasuredClock();
        const bool lamp = !status.isEmpty() && clock;
        // The dropped-frame lamp goes at the end of the status line, inside the panel, in room two em
        // spaces keep for it: outside, it would cover the pattern.
        if (!status.isEmpty())
            lines.insert(1, lamp ? status + QString(2, QChar(0x2003)) : status);
        int at = status.isEmpty() ? 1 : 2;
        for (const QString& line : ChoiceValueLines(m_pattern, ChoiceContent()))
            lines.insert(at++, line);
        m_infoBox = CDisplayOverlay::DrawInfo(window, area, lines, scale);
        if (lamp) {
            const double side = 12 * scale;
            const QRect text = CDisplayOverlay::PanelTextRect(m_infoBox, 1, status, scale);
            window.save();
            window.setRenderHint(QPainter::Antialiasing);
            window.setPen(Qt::black);
            window.setBrush(QColor(CSyncStatusBar::LampColor(CSyncStatusBar::LampFor(*clock))));
            window.drawEllipse(
                QRectF(text.right() + 1 + side / 2, text.center().y() - side / 2 + 1, side, side));
            window.restore();
        }
    }
    if (m_note.IsShown()) {
        const CFamilyChoices& family = ChoicesOf(m_pattern);
        const QRect measured = family.measured ? family.measured(area.size(), ChoiceContent()) : QRect();
        CDisplayOverlay::DrawNote(window, area, m_note.Text(), scale, measured);
    }
    QList<QRect> panels;
    if (m_showInfo)
        panels << m_infoBox;
    if (m_showHelp)
        panels << CDisplayOverlay::DrawHelp(window, area, CDisplayOverlay::HelpLines(m_pattern), scale);
    m_hunt->Draw(window, m_surface, scale, panels);
}

void CDemonstrationDlg::ShowMarqueeRect(const QRect& device) {
    if (IsPatternOfKind(m_pattern, PatternKind::Marquee) && !m_surface.isNull())
        UpdateSurfaceRect(device);
}

void CDemonstrationDlg::ShowMotionRect(const QRect& device) {
    if (IsPatternOfKind(m_pattern, PatternKind::Motion) && !m_surface.isNull())
        UpdateSurfaceRect(m_showInfo ? device | m_infoBox : device);
}

QString CDemonstrationDlg::MotionStatus() const {
    if (IsPatternOfKind(m_pattern, PatternKind::Marquee)) {
        if (m_marquee.IsFrameDriven())
            return "Marquee: " + CSyncStatusBar::FormatStatus(m_marquee.Clock(), m_marquee.Step());
        return m_marquee.IsTimerRunning() ? QStringLiteral("Marquee: not synced, 1 px each 10 ms = 100 px/s")
                                          : QString();
    }
    if (!IsPatternOfKind(m_pattern, PatternKind::Motion))
        return {};
    const CFrameClock& clock = m_motion.Clock();
    if (m_motion.IsPaused())
        return QStringLiteral("Paused: Space goes on");
    if (!m_motion.IsFrameDriven())
        return QStringLiteral("Not synced: the window is not shown");
    const CPatternRow* row = FindPatternRow(m_pattern);
    if (row && row->renderer == RenderFrameSkip) {
        const int hold = FrameSkipHold(m_motion.Content().frameSkipChoice);
        return CSyncStatusBar::FormatStatus(clock, hold ? QString("hold %1").arg(hold)
                                                        : QStringLiteral("24-fps cadence"));
    }
    return CSyncStatusBar::FormatStatus(clock, m_motion.PixelsPerFrame());
}

void CDemonstrationDlg::UpdateSurfaceRect(const QRect& device) {
    const double ratio = devicePixelRatioF();
    update(QRectF(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio).toAlignedRect());
}

void CDemonstrationDlg::ToggleInfo() {
    m_showInfo = !m_showInfo;
    m_infoFrames.Stop();
    ReadMonitorLines();
    // Only frames the display times measure its rate; a timer's frames would just echo the nominal rate.
    if (m_showInfo && !m_marquee.IsFrameDriven() && !m_motion.IsFrameDriven() &&
        CFrameTicker::IsDisplayTimedPlatform(QGuiApplication::platformName()))
        m_infoFrames.StartFrames(windowHandle());
    update();
}

void CDemonstrationDlg::ReadMonitorLines() {
    m_monitorLines = m_showInfo && screen() ? CScreenList::MonitorLines(screen()) : QStringList();
}

const CFrameClock* CDemonstrationDlg::MeasuredClock() const {
    if (m_marquee.IsFrameDriven())
        return &m_marquee.Clock();
    if (m_motion.IsFrameDriven())
        return &m_motion.Clock();
    return m_infoFrames.IsFrameDriven() ? &m_infoFrames.Clock() : nullptr;
}

void CDemonstrationDlg::closeEvent(QCloseEvent* event) {
    // Closed by the window manager as well: the hunt's marks are saved, or written out with the reason.
    m_hunt->Leave(CHuntSession::LeaveBy::Force);
    QWidget::closeEvent(event);
}

void CDemonstrationDlg::OnOK() {
    if (m_slideShow)
        return;
    if (const auto next = CPatternCatalogue::NextInCycle(m_pattern))
        SetPattern(*next);
}

void CDemonstrationDlg::OnCancel() {
    m_identifier->Hide();
    m_hunt->Leave(CHuntSession::LeaveBy::Force);
    m_slideShowTimer.stop();
    m_secondTimer.stop();
    m_noteTimer.stop();
    m_marquee.Stop();
    m_motion.Stop();
    m_infoFrames.Stop();
    close();
}

bool CDemonstrationDlg::DrawStraightIntoWindow(const CUserContent& content) {
    const bool quicker = m_copyMs >= 0 && m_preparer.RenderMs() < m_copyMs;
    if (m_stepRoute == StepRoute::Copy || (m_stepRoute == StepRoute::Quicker && !quicker))
        return false;
    QImage window = WindowImage();
    if (window.isNull())
        return false;
    RenderPattern(window, m_pattern, *m_quillon, content);
    // The prepared frame's failures are the same and already reported.
    m_quillon->TakePictureFailures();
    return true;
}

QImage CDemonstrationDlg::WindowImage() const {
    QPoint offset;
    const QPaintDevice* device = redirected(&offset);
    if (!device || device->devType() != QInternal::Image || !offset.isNull())
        return QImage();
    const auto* image = static_cast<const QImage*>(device);
    if (image->size() != m_surface.size() || OpaqueFormat(image->format()) != m_surface.format())
        return QImage();
    // The same memory without the window's scale, which would scale the drawing; read-only access keeps
    // the image from detaching onto a copy of its own.
    return QImage(const_cast<uchar*>(image->constBits()), image->width(), image->height(),
                  image->bytesPerLine(), m_surface.format());
}

void CDemonstrationDlg::PrepareNext() {
    const auto next = CPatternCatalogue::NextInCycle(m_pattern);
    if (m_slideShow || !next || m_surface.isNull())
        return;
    CUserContent content = ReadUserContent(m_settings);
    CopyChoiceValues(m_choices, content);
    if (m_spare.format() != SurfaceFormat(*next))
        m_spare = QImage(m_surface.size(), SurfaceFormat(*next));
    m_preparer.Prepare(*next, m_surface.size(), content, m_spare);
}

CUserContent CDemonstrationDlg::ChoiceContent() const {
    if (IsPatternOfKind(m_pattern, PatternKind::Motion))
        return m_motion.Content();
    CUserContent content = m_choices;
    content.shownSeconds = ChoicesOf(m_pattern).secondChange ? m_note.Seconds() : 0;
    return content;
}

bool CDemonstrationDlg::StepPatternChoice(const QKeyEvent& event) {
    const bool upDown = event.key() == Qt::Key_Up || event.key() == Qt::Key_Down;
    const int delta = event.key() == Qt::Key_Up || event.key() == Qt::Key_Right ? 1 : -1;
    if (IsPatternOfKind(m_pattern, PatternKind::Motion)) {
        if (upDown)
            m_motion.StepChoice(delta);
        return upDown;
    }
    const CChoice* choice = FindChoice(m_pattern, upDown ? ChoiceKeys::UpDown : ChoiceKeys::LeftRight);
    if (!choice)
        return false;
    if (!StepChoice(*choice, m_choices, delta, event.modifiers() & Qt::ShiftModifier))
        return true;
    // A family that measures part of the screen names the new value for a while, outside that part, so
    // the user sees what the keys did without a panel over the measured light.
    if (ChoicesOf(m_pattern).measured) {
        m_note.Show(ChoiceValueLines(m_pattern, ChoiceContent()).join(QStringLiteral("    ")));
        m_noteTimer.start(int(m_note.RemainingMs()));
    }
    update();
    return true;
}

void CDemonstrationDlg::RestartSeconds() {
    m_secondTimer.stop();
    m_note.StartSeconds();
    m_drawnSeconds = 0;
    if (ChoicesOf(m_pattern).secondChange)
        m_secondTimer.start(int(m_note.MsToNextSecond()));
}

void CDemonstrationDlg::OnSecond() {
    const CFamilyChoices& family = ChoicesOf(m_pattern);
    if (!family.secondChange)
        return;
    CUserContent shown = ChoiceContent();
    const CUserContent next = shown;
    shown.shownSeconds = m_drawnSeconds;
    if (!m_surface.isNull()) {
        const QRect change = family.secondChange(m_surface.size(), shown, next);
        if (!change.isEmpty())
            UpdateSurfaceRect(m_showInfo ? change | m_infoBox : change);
    }
    m_secondTimer.start(int(m_note.MsToNextSecond()));
}

void CDemonstrationDlg::SlideShowStep() {
    // The show runs through the patterns before the marquee and starts again; the families numbered
    // after the marquee are stepped through by hand.
    SetPattern(m_pattern + 1 < kMarqueePattern ? m_pattern + 1 : 0);
}

void CDemonstrationDlg::keyPressEvent(QKeyEvent* event) {
    // A key only puts away the screens' labels, so an Esc meant for them leaves the pattern up.
    if (m_identifier->IsShown()) {
        m_identifier->Hide();
        return;
    }
    if (m_hunt->HandleKey(*event, m_pattern))
        return;
    switch (event->key()) {
    case Qt::Key_N:
        m_identifier->Show();
        break;
    case Qt::Key_A:
        CAllScreens::Spread(this, m_settings);
        break;
    case Qt::Key_P:
        m_hunt->Toggle(screen(), m_surface.size());
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        StepPatternChoice(*event);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!StepPatternChoice(*event))
            QWidget::keyPressEvent(event);
        break;
    case Qt::Key_Space:
        if (IsPatternOfKind(m_pattern, PatternKind::Motion)) {
            m_motion.TogglePause();
            update();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnOK();
        break;
    case Qt::Key_Escape:
        OnCancel();
        break;
    case Qt::Key_S:
        MoveToNextScreen();
        break;
    case Qt::Key_I:
        ToggleInfo();
        break;
    case Qt::Key_H:
    case Qt::Key_F1:
        m_showHelp = !m_showHelp;
        update();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CDemonstrationDlg::mouseReleaseEvent(QMouseEvent* event) {
    // While hunting, a click places the crosshair on the pixel under the pointer.
    const QPoint device = (event->position() * devicePixelRatioF()).toPoint();
    if (event->button() == Qt::LeftButton && m_hunt->HandleClick(device))
        return;
    if (event->button() == Qt::LeftButton)
        OnOK();
    else if (event->button() == Qt::RightButton) {
        // Marks that cannot be saved keep the window open once, as P and Esc keep the hunt.
        if (!m_hunt->Leave(CHuntSession::LeaveBy::RightClick))
            return;
        OnCancel();
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace vistrel
