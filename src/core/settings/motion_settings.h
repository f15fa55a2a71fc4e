#pragma once

namespace vistrel {

class CSettingsStore;

// The moving tests' choices in the settings store, section "Motion": whether the marquee follows the
// display's frames, and whether the photosensitivity notice was dismissed for good. A missing store or
// entry reads as off.
class CMotionSettings {
public:
    static constexpr const char* kSection = "Motion";
    static constexpr const char* kMarqueeSync = "Marquee Sync";
    static constexpr const char* kNoticeDismissed = "Photosensitivity Notice Dismissed";

    static bool IsMarqueeSynced(const CSettingsStore* settings);
    // False when it could not be stored.
    static bool SetMarqueeSynced(CSettingsStore* settings, bool on);
    // Stores it on the store's thread, as CSettingsStore::SaveStrings does.
    static bool SaveMarqueeSynced(CSettingsStore* settings, bool on);
    static bool IsNoticeDismissed(const CSettingsStore* settings);
    static bool DismissNotice(CSettingsStore* settings);
};

} // namespace vistrel
