#include "dialogs/legibility_setting_dlg.h"

namespace vistrel {

// Hands the shared text dialog its title and the entry to edit.
CLegibilitySettingDlg::CLegibilitySettingDlg(const CSettingsStore* settings, QWidget* parent)
    : CTextSettingDlg(settings, "Legibility Setting", kEntry, parent) {}

} // namespace vistrel
