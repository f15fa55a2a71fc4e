#pragma once

#include "dialogs/text_setting_dlg.h"
#include "settings/settings_store.h"

class QCheckBox;
class QLabel;

namespace vistrel {

// Edits the marquee text ("Marquee" of section "Path") and whether the marquee follows the display's
// frames ("Sync to display").
class CMarqueeSettingDlg : public CTextSettingDlg {
    Q_OBJECT
public:
    static constexpr const char* kEntry = CPathEntry::kMarquee;
    static constexpr const char* kSyncNote = "Whole pixels per display frame, nearest 100 px/s.";

    explicit CMarqueeSettingDlg(const CSettingsStore* settings, QWidget* parent = nullptr);
    QCheckBox* SyncBox() const { return m_sync; }
    QLabel* SyncNote() const { return m_syncNote; }
    bool SyncToDisplay() const;

private:
    QCheckBox* m_sync = nullptr;
    QLabel* m_syncNote = nullptr;
};

} // namespace vistrel
