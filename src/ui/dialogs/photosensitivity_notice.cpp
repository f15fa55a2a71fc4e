#include "dialogs/photosensitivity_notice.h"

#include "dialogs/fixed_size.h"
#include "dialogs/setting_dlg.h"
#include "settings/motion_settings.h"
#include "settings/settings_store.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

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

QMessageBox* CPhotosensitivityNotice::ShowOnce(QWidget* parent, CSettingsStore* settings,
                                               std::function<void()> go, std::function<void()> stop,
                                               QScreen* screen) {
    if (g_shown || CMotionSettings::IsNoticeDismissed(settings))
        return nullptr;
    g_shown = true;
    auto* box =
        new QMessageBox(QMessageBox::Warning, kTitle, kText, QMessageBox::Ok | QMessageBox::Cancel, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Cancel);
    // Nothing of the test may be used before the answer.
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->setCheckBox(new QCheckBox(kDismissText, box));
    KeepFixedSize(box);
    // The test starts while the notice is still up: a notice over no shown window would otherwise
    // close the program's last window.
    QObject::connect(
        box, &QMessageBox::buttonClicked,
        [box, parent = QPointer<QWidget>(parent), settings, go = std::move(go)](QAbstractButton* button) {
            if (button != box->button(QMessageBox::Ok))
                return;
            // Unsaved, the notice comes back next time: the user must know why.
            if (box->checkBox()->isChecked() && settings && !CMotionSettings::DismissNotice(settings))
                CSettingDlg::ReportSaveFailure(parent ? parent.data() : box, *settings);
            if (go)
                go();
        });
    // Cancel, Esc and the close button all decline.
    QObject::connect(box, &QMessageBox::finished, [box, stop = std::move(stop)] {
        if (box->clickedButton() != box->button(QMessageBox::Ok) && stop)
            stop();
    });
    if (screen && screen != box->screen())
        box->setScreen(screen);
    if (screen && (!parent || !parent->isVisible())) {
        // Over no window of its own: in the middle of the screen the test is to show on.
        box->adjustSize();
        box->move(screen->availableGeometry().center() - box->rect().center());
    }
    box->show();
    return box;
}

void CPhotosensitivityNotice::ForgetShown() {
    g_shown = false;
}

} // namespace vistrel
