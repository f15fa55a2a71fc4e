/*
 * Maps two on/off choices to the texts "1" and "0" in the store; one setter queues its write
 * there, while the other two write at once.
 */
#include "settings/motion_settings.h"

#include "settings/settings_store.h"

namespace vistrel {

namespace {

// Only the exact text "1" is on: "true" or "01" reads as off.
bool ReadFlag(const CSettingsStore* settings, const char* entry) {
    return settings && settings->ReadString(CMotionSettings::kSection, entry) == QLatin1String("1");
}

bool WriteFlag(CSettingsStore* settings, const char* entry, bool on) {
    return settings && settings->WriteString(CMotionSettings::kSection, entry, on ? "1" : "0");
}

} // namespace

bool CMotionSettings::IsMarqueeSynced(const CSettingsStore* settings) {
    return ReadFlag(settings, kMarqueeSync);
}

bool CMotionSettings::SetMarqueeSynced(CSettingsStore* settings, bool on) {
    return WriteFlag(settings, kMarqueeSync, on);
}

// WriteFlag is bypassed here, so the null check is repeated.
bool CMotionSettings::SaveMarqueeSynced(CSettingsStore* settings, bool on) {
    return settings && settings->SaveStrings(kSection, {{kMarqueeSync, on ? "1" : "0"}});
}

bool CMotionSettings::IsNoticeDismissed(const CSettingsStore* settings) {
    return ReadFlag(settings, kNoticeDismissed);
}

bool CMotionSettings::DismissNotice(CSettingsStore* settings) {
    return WriteFlag(settings, kNoticeDismissed, true);
}

} // namespace vistrel
