#pragma once

#include "dialogs/text_setting_dlg.h"
#include "settings/settings_store.h"

namespace vistrel {

// Edits the legibility text ("Legibility1" of section "Path").
class CLegibilitySettingDlg : public CTextSettingDlg {
    Q_OBJECT
public:
    static constexpr const char* kEntry = CPathEntry::kLegibility;

    explicit CLegibilitySettingDlg(const CSettingsStore* settings, QWidget* parent = nullptr);
};

} // namespace vistrel
