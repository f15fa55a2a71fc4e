#pragma once

class QScreen;

namespace vistrel {

class CDemonstrationDlg;
class CResponseTimeDlg;
class CSettingsStore;

// Opens `window` on pattern `pattern`, or on the slide show from its start when `slideShow`, full screen
// on `screen` (null: the window's own), as the command line and the browser both do. Over the marquee,
// which moves, goes the photosensitivity notice (once, unless dismissed for good in `settings`).
void LaunchPattern(CDemonstrationDlg* window, int pattern, bool slideShow, QScreen* screen,
                   CSettingsStore* settings);
// Brings `window` full screen again on `screen`, with the notice over it when it shows the marquee.
void ShowPatternWindow(CDemonstrationDlg* window, QScreen* screen, CSettingsStore* settings);
// Shows the response-time test, which moves, with the notice over it.
void LaunchResponseTimeTest(CResponseTimeDlg* dialog, CSettingsStore* settings);

} // namespace vistrel
