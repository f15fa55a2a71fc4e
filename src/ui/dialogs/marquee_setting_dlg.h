#pragma once

#include "dialogs/text_setting_dlg.h"

class QCheckBox;

namespace vistrel {

// Edits the marquee text ("Marquee" of section "Path") and whether the marquee follows the display's
// frames ("Sync to display").
class CMarqueeSettingDlg : public CTextSettingDlg {
    Q_OBJECT
public:
    static constexpr const char* kEntry = "Marquee";

    explicit CMarqueeSettingDlg(const CSettingsStore* settings, QWidget* parent = nullptr);
    QCheckBox* SyncBox() const { return m_sync; }
    bool SyncToDisplay() const;

private:
    QCheckBox* m_sync = nullptr;
};

} // namespace vistrel
