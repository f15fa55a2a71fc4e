/*
 * Ties the shared text dialog to the marquee entry and caption.
 */
#include "dialogs/marquee_setting_dlg.h"

CMarqueeSettingDlg::CMarqueeSettingDlg(const CSettingsStore* settings, QWidget* parent)
    : CTextSettingDlg(settings, "Marquee Setting", kEntry, parent) {}
