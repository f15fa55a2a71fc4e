#pragma once

#include "patch/patch.h"
#include "settings/user_content.h"

#include <optional>

namespace vistrel {

// The layers a show session can lay over what it shows: drawn over the frame on its way to the screen,
// never into the pattern, so no render holds them.
enum class EShowLayer { Info = 1, Help = 2 };

// What is on screen, as a value: a pattern number with the runtime choices it is drawn with (the
// uniformity level, Frame Skip's hold, the lanes' speed and every other family's) and the slide an
// interlude shows, or an ad-hoc patch (a colour at 8 or 10 bits in a rectangle on a background), and
// the layers over it.
struct CShowRequest {
    int pattern = 0;
    CUserContent choices;        // only the families' choice values count
    int slide = 1;               // the slide of a slide interlude
    std::optional<CPatch> patch; // shown instead of the pattern
    CPatchSettings patchSettings;
    int layers = 0; // EShowLayer bits

    bool HasLayer(EShowLayer layer) const { return layers & int(layer); }
    void ToggleLayer(EShowLayer layer) { layers ^= int(layer); }
};

} // namespace vistrel
