#include "dialogs/marquee_setting_dlg.h"

#include "settings/motion_settings.h"

#include <QCheckBox>
#include <QLabel>

namespace vistrel {

CMarqueeSettingDlg::CMarqueeSettingDlg(const CSettingsStore* settings, QWidget* parent)
    : CTextSettingDlg(settings, "Marquee Setting", kEntry, parent) {
    // A row of its own under the text, with a line that says what the choice does.
    const QRect row = AddRow(21);
    m_sync = new QCheckBox("Sync to display", this);
    m_sync->setGeometry(row.x(), row.y(), row.width(), row.height() / 2);
    m_sync->setChecked(CMotionSettings::IsMarqueeSynced(settings));
    m_syncNote = new QLabel(kSyncNote, this);
    m_syncNote->setGeometry(row.x(), row.y() + row.height() / 2, row.width(),
                            row.height() - row.height() / 2);
}

bool CMarqueeSettingDlg::SyncToDisplay() const {
    return m_sync->isChecked();
}

} // namespace vistrel
