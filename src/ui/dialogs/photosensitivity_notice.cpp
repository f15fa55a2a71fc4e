#include "dialogs/photosensitivity_notice.h"

#include "dialogs/fixed_size.h"
#include "dialogs/setting_dlg.h"
#include "settings/motion_settings.h"
#include "settings/settings_store.h"

#include <QCheckBox>
#include <QMessageBox>

namespace vistrel {

namespace {

bool g_shown = false;

} // namespace

const QString CPhotosensitivityNotice::kTitle = QStringLiteral("Photosensitivity warning");
const QString CPhotosensitivityNotice::kText = QStringLiteral(
    "The moving tests show high-contrast shapes moving fast across the screen. In a small share of people, "
    "moving and flashing pictures can trigger seizures, also in people who never had one before.\n\n"
    "If you feel dizzy or unwell, or notice altered vision, twitching or disorientation, look away and "
    "stop the test at once (Esc).");
const QString CPhotosensitivityNotice::kDismissText = QStringLiteral("Do not show this again");

QMessageBox* CPhotosensitivityNotice::ShowOnce(QWidget* window, CSettingsStore* settings) {
    if (g_shown || CMotionSettings::IsNoticeDismissed(settings))
        return nullptr;
    g_shown = true;
    auto* box = new QMessageBox(QMessageBox::Warning, kTitle, kText, QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // It informs and holds nothing up: the test behind it runs and closes as usual.
    box->setWindowModality(Qt::NonModal);
    box->setCheckBox(new QCheckBox(kDismissText, box));
    KeepFixedSize(box);
    QObject::connect(box, &QMessageBox::finished, [box, window, settings] {
        // Unsaved, the notice comes back next time: the user must know why.
        if (box->checkBox()->isChecked() && settings && !CMotionSettings::DismissNotice(settings))
            CSettingDlg::ReportSaveFailure(window, *settings);
    });
    box->show();
    return box;
}

void CPhotosensitivityNotice::ForgetShown() {
    g_shown = false;
}

} // namespace vistrel
