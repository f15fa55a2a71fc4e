#pragma once

#include "dialogs/text_setting_dlg.h"

// Edits the marquee text ("Marquee" of section "Path").
class CMarqueeSettingDlg : public CTextSettingDlg {
    Q_OBJECT
public:
    static constexpr const char* kEntry = "Marquee";

    explicit CMarqueeSettingDlg(const CSettingsStore* settings, QWidget* parent = nullptr);
};
