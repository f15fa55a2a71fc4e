#pragma once

#include <functional>
class QScreen;

namespace vistrel {

class CDemonstrationDlg;
class CResponseTimeDlg;
class CSettingsStore;

// Opens `window` on pattern `pattern`, or on the slide show from its start when `slideShow`, full screen
// on `screen` (null: the window's own), as the command line and the browser both do. A moving pattern
// comes after the photosensitivity notice (once, unless dismissed for good in `settings`): the window
// shows only once the user answered OK, and closes unseen on Cancel. `shown` runs once it shows.
void LaunchPattern(CDemonstrationDlg* window, int pattern, bool slideShow, QScreen* screen,
                   CSettingsStore* settings, std::function<void()> shown = {});
// Brings `window` full screen again on `screen`, after the notice when it shows a moving pattern.
void ShowPatternWindow(CDemonstrationDlg* window, QScreen* screen, CSettingsStore* settings,
                       std::function<void()> shown = {});
// Shows the response-time test, which moves, with the notice over it: nothing there can be started
// before the user answered OK, and Cancel closes the test.
void LaunchResponseTimeTest(CResponseTimeDlg* dialog, CSettingsStore* settings);

} // namespace vistrel
