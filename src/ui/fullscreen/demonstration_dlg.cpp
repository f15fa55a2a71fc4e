#include "fullscreen/demonstration_dlg.h"

#include "catalogue/pattern_table.h"
#include "dialogs/user_prompt.h"
#include "display/screen_list.h"
#include "fullscreen/all_screens.h"
#include "fullscreen/hunt_session.h"
#include "fullscreen/pointer_hider.h"
#include "fullscreen/screen_identifier.h"
#include "present/presenter_factory.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace vistrel {

CDemonstrationDlg::CDemonstrationDlg(const CSettingsStore* settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_settings(settings),
      m_presenter(CreatePresenter(this)), m_session(std::make_unique<CShowSession>(settings, *m_presenter)) {
    // A frame log names the pattern, and the frame of a moving one, each presented frame shows.
    m_presenter->SetFrameLabel([this] {
        const QString pattern = QString("pattern %1").arg(m_session->Pattern());
        return IsPatternOfKind(m_session->Pattern(), PatternKind::Motion)
                   ? pattern + QString(" frame %1").arg(m_session->MotionTests().Shown().motionFrame)
                   : pattern;
    });
    setAttribute(Qt::WA_DeleteOnClose);
    // The same colours active or not: Qt repaints a window whose palette differs between the two when it
    // is activated, which would paint a freshly opened window twice.
    QPalette colors = palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        colors.setBrush(QPalette::Inactive, QPalette::ColorRole(role),
                        colors.brush(QPalette::Active, QPalette::ColorRole(role)));
    setPalette(colors);
    setCursor(Qt::ArrowCursor);
    new CPointerHider(this);
    setFocusPolicy(Qt::StrongFocus);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &CDemonstrationDlg::OnScreenRemoved);
    connect(m_session.get(), &CShowSession::PatternChanged, this, [this](int pattern) {
        // The title is never shown on the frameless window; it tells task lists and tools what is on
        // screen.
        setWindowTitle(QString("Vistrel: pattern %1").arg(pattern));
        emit PatternChanged(pattern);
    });
    connect(m_session.get(), &CShowSession::PicturesNotDrawn, this, &CDemonstrationDlg::PicturesNotDrawn);
    connect(m_session.get(), &CShowSession::Failed, this,
            [this](const QString& message) { CUserPrompt::ShowMessage(this, message); });
    m_identifier = new CScreenIdentifier(this);
    m_hunt = new CHuntSession(this);
    m_session->SetLayer(m_hunt);
    connect(m_hunt, &CHuntSession::Changed, m_session.get(), &CShowSession::PresentLayers);
}

CDemonstrationDlg::~CDemonstrationDlg() {
    // Deleted with the browser, never closed: the hunt's marks are still saved, or written out.
    m_hunt->Leave(CHuntSession::LeaveBy::Force);
    m_session->SetLayer(nullptr);
    // No tick may run once the window starts to go.
    m_session.reset();
}

void CDemonstrationDlg::SetPattern(int pattern) {
    m_session->SetPattern(pattern);
}

void CDemonstrationDlg::SetLeadsSlideShow(bool leads) {
    m_session->SetLeadsSlideShow(leads);
    if (leads && isVisible())
        m_session->OnShown();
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
    m_session->SetScreen(this->screen());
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
    m_session->OnShown();
}

void CDemonstrationDlg::closeEvent(QCloseEvent* event) {
    // Closed by the window manager as well: the hunt's marks are saved, or written out with the reason.
    m_hunt->Leave(CHuntSession::LeaveBy::Force);
    QWidget::closeEvent(event);
}

void CDemonstrationDlg::SetPatchMode() {
    m_patchMode = true;
    // A colorimeter's patch has no pointer over it, whatever the mouse does.
    delete findChild<CPointerHider*>();
    setCursor(Qt::BlankCursor);
}

void CDemonstrationDlg::OnOK() {
    m_session->Step();
}

void CDemonstrationDlg::OnCancel() {
    m_identifier->Hide();
    m_hunt->Leave(CHuntSession::LeaveBy::Force);
    m_session->Stop();
    close();
}

void CDemonstrationDlg::keyPressEvent(QKeyEvent* event) {
    // A key only puts away the screens' labels, so an Esc meant for them leaves the pattern up.
    if (m_identifier->IsShown()) {
        m_identifier->Hide();
        return;
    }
    if (m_patchMode) {
        if (!HandleEveryModesKey(event->key()))
            QWidget::keyPressEvent(event);
        return;
    }
    if (m_hunt->HandleKey(*event, Pattern()))
        return;
    switch (event->key()) {
    case Qt::Key_N:
        m_identifier->Show();
        break;
    case Qt::Key_A:
        CAllScreens::Spread(this, m_settings);
        break;
    case Qt::Key_P:
        m_hunt->Toggle(screen(), Surface().size());
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool upDown = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
        const int delta = event->key() == Qt::Key_Up || event->key() == Qt::Key_Right ? 1 : -1;
        if (!m_session->StepChoice(upDown, delta, event->modifiers() & Qt::ShiftModifier) && !upDown)
            QWidget::keyPressEvent(event);
        break;
    }
    case Qt::Key_Space:
        m_session->TogglePause();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnOK();
        break;
    case Qt::Key_S:
        MoveToNextScreen();
        break;
    default:
        if (!HandleEveryModesKey(event->key()))
            QWidget::keyPressEvent(event);
    }
}

bool CDemonstrationDlg::HandleEveryModesKey(int key) {
    switch (key) {
    case Qt::Key_Escape:
        OnCancel();
        return true;
    case Qt::Key_I:
        m_session->ToggleLayer(EShowLayer::Info);
        return true;
    case Qt::Key_H:
    case Qt::Key_F1:
        m_session->ToggleLayer(EShowLayer::Help);
        return true;
    default:
        return false;
    }
}

void CDemonstrationDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (m_patchMode)
        return; // a click changes no patch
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
