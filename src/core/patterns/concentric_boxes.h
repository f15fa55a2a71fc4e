#pragma once

#include "patterns/render_context.h"

namespace vistrel {

// Concentric box arrangements: black outside, white outside, or both side by side.
constexpr int kBlackOutside = 0;
constexpr int kWhiteOutside = 1;
constexpr int kDualBoxes = 2;
// A nest of boxes of `steps` levels in one of the arrangements above.
constexpr CPatternParameter Boxes(int steps, int arrangement) {
    return {steps, 0, QSize(), arrangement, nullptr};
}

void RenderConcentricBoxes(CRenderContext& context);

} // namespace vistrel
