#include "dialogs/marquee_setting_dlg.h"

#include "dialogs/dialog_units.h"
#include "settings/motion_settings.h"

#include <QCheckBox>

namespace vistrel {

CMarqueeSettingDlg::CMarqueeSettingDlg(const CSettingsStore* settings, QWidget* parent)
    : CTextSettingDlg(settings, "Marquee Setting", kEntry, parent) {
    // In the gap between the text and the buttons.
    m_sync = new QCheckBox("Sync to display", this);
    m_sync->setGeometry(CDialogUnits::NinePoint().Rect(7, 63, 172, 9));
    m_sync->setChecked(CMotionSettings::IsMarqueeSynced(settings));
}

bool CMarqueeSettingDlg::SyncToDisplay() const {
    return m_sync->isChecked();
}

} // namespace vistrel
