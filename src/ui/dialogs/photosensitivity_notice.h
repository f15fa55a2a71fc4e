#pragma once

#include <QString>

#include <functional>
class QMessageBox;
class QScreen;
class QWidget;

namespace vistrel {

class CSettingsStore;

// Warns that moving and flashing pictures can trigger seizures. Shown before the first moving test of a
// run (the response-time test or a moving pattern): nothing of the test moves until the user answers OK,
// and Cancel (or Esc) closes the test unseen. "Do not show this again" dismisses it for good, in the
// settings.
class CPhotosensitivityNotice {
public:
    static const QString kTitle;
    static const QString kText;
    static const QString kDismissText;

    // Shows the notice, modal to `parent` (or to the whole program when null), on `screen` (null: the
    // parent's), unless it was dismissed for good or was shown already in this run. `go` runs when the
    // user answers OK, while the notice is still up; `stop` when they answer Cancel. Returns the notice,
    // which deletes itself when closed, or null when it was not due (and neither was run).
    static QMessageBox* ShowOnce(QWidget* parent, CSettingsStore* settings, std::function<void()> go = {},
                                 std::function<void()> stop = {}, QScreen* screen = nullptr);
    // Forgets that the notice was shown in this run (tests).
    static void ForgetShown();
};

} // namespace vistrel
