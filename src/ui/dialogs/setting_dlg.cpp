/*
 * Runs the settings editors one at a time and passes what they return to the settings store. Each
 * slot builds its dialog on the stack, blocks in exec() and, when that ends in Accepted, hands the
 * result to Write, which reports a refusal at once. Failures that come later arrive as the store's
 * SaveFailed signal and reach the user only where ReportSaveFailures has connected it.
 */
#include "dialogs/setting_dlg.h"

#include "dialogs/dialog_units.h"
#include "dialogs/fixed_size.h"
#include "dialogs/image_setting_dlg.h"
#include "dialogs/legibility_setting_dlg.h"
#include "dialogs/marquee_setting_dlg.h"
#include "dialogs/user_prompt.h"
#include "settings/motion_settings.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QPushButton>

namespace vistrel {

namespace {

QPushButton* AddButton(QDialog* dialog, const QString& text, const QRect& place) {
    auto* button = new QPushButton(text, dialog);
    button->setGeometry(place);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CSettingDlg::CSettingDlg(CSettingsStore* settings, QWidget* parent)
    : QDialog(parent, kFixedDialogFlags), m_settings(settings) {
    const CDialogUnits units = CDialogUnits::NinePoint();
    setWindowTitle("Setting");
    setFont(DialogFont());
    // In dialog units: the last button ends at 71 + 16 = 87, which leaves the same margin of 7
    // below it as above the first.
    setFixedSize(units.Size(63, 94));
    KeepFixedSize(this);
    m_image = AddButton(this, "Image", units.Rect(7, 7, 50, 14));
    m_legibility = AddButton(this, "Legibility", units.Rect(7, 29, 50, 14));
    m_marquee = AddButton(this, "Marquee", units.Rect(7, 50, 50, 14));
    m_close = AddButton(this, "&OK", units.Rect(7, 71, 50, 16));
    connect(m_image, &QPushButton::clicked, this, &CSettingDlg::OnImage);
    connect(m_legibility, &QPushButton::clicked, this, &CSettingDlg::OnLegibility);
    connect(m_marquee, &QPushButton::clicked, this, &CSettingDlg::OnMarquee);
    // The button carries the cancel identifier: it closes the hub as Esc and the close box do.
    connect(m_close, &QPushButton::clicked, this, &CSettingDlg::reject);
}

// With no store there is nothing to refuse the values, so this returns true and shows no message;
// a caller that goes on to use the store must still test the pointer itself.
bool CSettingDlg::Write(const QList<std::pair<QString, QString>>& values) {
    if (!m_settings || m_settings->SaveStrings(CPathEntry::kSection, values))
        return true;
    ReportSaveFailure(this, *m_settings);
    return false;
}

void CSettingDlg::ReportSaveFailure(QWidget* parent, const CSettingsStore& settings) {
    ReportSaveFailure(parent, settings.WriteError());
}

void CSettingDlg::ReportSaveFailure(QWidget* parent, const QString& error) {
    CUserPrompt::ShowMessage(parent, QString(kSaveFailed).arg(error), QMessageBox::Critical);
}

// Passing `window` as the context object makes Qt run the lambda in the window's thread, where a
// message box may be opened, and drops the connection when the window is destroyed. Call it once
// per store and window: a second call adds a second connection, and each failure would be told
// twice.
void CSettingDlg::ReportSaveFailures(CSettingsStore* settings, QWidget* window) {
    if (!settings)
        return;
    QObject::connect(settings, &CSettingsStore::SaveFailed, window, [window](const QString& error) {
        // Looked up when the failure arrives, since the dialog in front then may not have existed
        // when the connection was made.
        QWidget* modal = QApplication::activeModalWidget();
        ReportSaveFailure(modal ? modal : window, error);
    });
}

void CSettingDlg::OnImage() {
    CImageSettingDlg dialog(m_settings);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // All four, changed or not.
    QList<std::pair<QString, QString>> paths;
    // Picture numbers start at 1, so the last one is kPictureCount itself.
    for (int i = 1; i <= CImageSettingDlg::kPictureCount; ++i)
        paths.append({CPathEntry::Picture(i), dialog.PicturePath(i)});
    Write(paths);
}

void CSettingDlg::OnLegibility() {
    CLegibilitySettingDlg dialog(m_settings);
    if (dialog.exec() == QDialog::Accepted)
        Write({{CLegibilitySettingDlg::kEntry, dialog.Text()}});
}

// Stores the text first and the sync flag after it. The && chain stops at the first refusal, so a
// refused text leaves the flag alone and the user sees one message, not two. The flag does not go
// through Write, so its failure is reported here.
void CSettingDlg::OnMarquee() {
    CMarqueeSettingDlg dialog(m_settings);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A missing flag reads as off: storing an unchanged choice would add it.
    if (Write({{CMarqueeSettingDlg::kEntry, dialog.Text()}}) && m_settings &&
        dialog.SyncToDisplay() != CMotionSettings::IsMarqueeSynced(m_settings) &&
        !CMotionSettings::SaveMarqueeSynced(m_settings, dialog.SyncToDisplay()))
        ReportSaveFailure(this, *m_settings);
}

} // namespace vistrel
