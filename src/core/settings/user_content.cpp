/*
 * Fills a fresh CUserContent with the stored texts and picture paths, leaving the other fields at
 * their defaults.
 */
#include "settings/user_content.h"

#include "settings/settings_store.h"

namespace vistrel {

CUserContent ReadUserContent(const CSettingsStore* settings) {
    CUserContent content;
    if (!settings)
        return content;
    content.legibilityText = settings->ReadString(CPathEntry::kSection, CPathEntry::kLegibility);
    content.marqueeText = settings->ReadString(CPathEntry::kSection, CPathEntry::kMarquee);
    // Entry names count from 1, the array from 0: picturePaths[0] takes "Image1", picturePaths[3]
    // "Image4".
    for (size_t i = 0; i < content.picturePaths.size(); ++i)
        content.picturePaths[i] = settings->ReadString(CPathEntry::kSection, CPathEntry::Picture(int(i) + 1));
    return content;
}

} // namespace vistrel
