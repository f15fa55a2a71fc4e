#include "browser/pattern_launch.h"

#include "catalogue/pattern_table.h"
#include "dialogs/photosensitivity_notice.h"
#include "dialogs/response_time_dlg.h"
#include "display/demonstration_dlg.h"

namespace vistrel {

void LaunchPattern(CDemonstrationDlg* window, int pattern, bool slideShow, QScreen* screen,
                   CSettingsStore* settings) {
    window->SetSlideShow(slideShow);
    window->SetPattern(slideShow ? 0 : pattern);
    ShowPatternWindow(window, screen, settings);
}

void ShowPatternWindow(CDemonstrationDlg* window, QScreen* screen, CSettingsStore* settings) {
    window->ShowFullScreen(screen);
    // The slide show never reaches a moving pattern.
    if (IsMovingPattern(window->Pattern()) && !window->IsSlideShow())
        CPhotosensitivityNotice::ShowOnce(window, settings);
}

void LaunchResponseTimeTest(CResponseTimeDlg* dialog, CSettingsStore* settings) {
    dialog->show();
    CPhotosensitivityNotice::ShowOnce(dialog, settings);
}

} // namespace vistrel
