#pragma once

#include "dialogs/text_setting_dlg.h"
#include "settings/settings_store.h"

class QCheckBox;

namespace vistrel {

// Edits the marquee text ("Marquee" of section "Path") and whether the marquee follows the display's
// frames ("Sync to display").
class CMarqueeSettingDlg : public CTextSettingDlg {
    Q_OBJECT
public:
    static constexpr const char* kEntry = CPathEntry::kMarquee;

    explicit CMarqueeSettingDlg(const CSettingsStore* settings, QWidget* parent = nullptr);
    QCheckBox* SyncBox() const { return m_sync; }
    bool SyncToDisplay() const;

private:
    QCheckBox* m_sync = nullptr;
};

} // namespace vistrel
