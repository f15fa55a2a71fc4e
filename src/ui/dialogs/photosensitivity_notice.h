#pragma once

#include <QString>
class QMessageBox;
class QWidget;

namespace vistrel {

class CSettingsStore;

// Warns that moving and flashing pictures can trigger seizures. Shown over the first moving test of a
// run (the response-time test or the marquee) without holding it up; "Do not show this again" dismisses
// it for good, in the settings.
class CPhotosensitivityNotice {
public:
    static const QString kTitle;
    static const QString kText;
    static const QString kDismissText;

    // Shows the notice over `window` unless it was dismissed for good or was shown already in this run;
    // returns the notice, which deletes itself when closed, or null.
    static QMessageBox* ShowOnce(QWidget* window, CSettingsStore* settings);
    // Forgets that the notice was shown in this run (tests).
    static void ForgetShown();
};

} // namespace vistrel
