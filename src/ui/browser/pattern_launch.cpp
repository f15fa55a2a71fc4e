#include "browser/pattern_launch.h"

#include "catalogue/pattern_table.h"
#include "dialogs/photosensitivity_notice.h"
#include "dialogs/response_time_dlg.h"
#include "fullscreen/demonstration_dlg.h"

#include <QGuiApplication>
#include <QPointer>

namespace vistrel {

void LaunchPattern(CDemonstrationDlg* window, int pattern, bool slideShow, QScreen* screen,
                   CSettingsStore* settings, std::function<void()> shown) {
    window->SetSlideShow(slideShow);
    window->SetPattern(slideShow ? 0 : pattern);
    ShowPatternWindow(window, screen, settings, std::move(shown));
}

void ShowPatternWindow(CDemonstrationDlg* window, QScreen* screen, CSettingsStore* settings,
                       std::function<void()> shown) {
    const QPointer<CDemonstrationDlg> guard(window);
    auto show = [guard, screen = QPointer<QScreen>(screen), shown] {
        if (!guard)
            return;
        guard->ShowFullScreen(screen);
        if (shown)
            shown();
    };
    // The slide show never reaches a moving pattern.
    if (!IsMovingPattern(window->Pattern()) || window->IsSlideShow()) {
        show();
        return;
    }
    // Nothing may move before the notice was read: the window shows after it, never under it, where a
    // compositor may keep a full-screen window above the notice.
    QWidget* over = window->parentWidget();
    QScreen* on = screen ? screen : over ? over->screen() : QGuiApplication::primaryScreen();
    const auto stop = [guard] {
        if (guard)
            guard->OnCancel();
    };
    if (!CPhotosensitivityNotice::ShowOnce(over, settings, show, stop, on)) {
        show();
        return;
    }
    // Brought back by the browser: away until the answer.
    if (window->isVisible())
        window->hide();
}

void LaunchResponseTimeTest(CResponseTimeDlg* dialog, CSettingsStore* settings) {
    dialog->show();
    const QPointer<CResponseTimeDlg> guard(dialog);
    CPhotosensitivityNotice::ShowOnce(dialog, settings, {}, [guard] {
        if (guard)
            guard->close();
    });
}

} // namespace vistrel
