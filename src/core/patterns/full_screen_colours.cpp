// Full-screen colours: patterns 13..29 each fill the whole client area with one opaque colour.
#include "patterns/renderers.h"

#include "display/offscreen_frame.h"

#include <array>

namespace {

// Grays are 255 * N / 100 rounded down, so 50 % is 127.
constexpr std::array<QRgb, 17> kColours{0xFFFFFFFF, 0xFFE5E5E5, 0xFFCCCCCC, 0xFFB2B2B2, 0xFF999999,
                                        0xFF7F7F7F, 0xFF666666, 0xFF4C4C4C, 0xFF333333, 0xFF191919,
                                        0xFF000000, 0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF,
                                        0xFF0000FF, 0xFFFF00FF};

} // namespace

QRgb FullScreenColour(int pattern) {
    return pattern >= 13 && pattern <= 29 ? kColours[pattern - 13] : 0xFF000000;
}

void RenderFullScreenColour(CRenderContext& context) {
    COffscreenFrame frame(context);
    if (frame.Graphics().isActive())
        frame.Graphics().fillRect(context.client, QColor::fromRgba(FullScreenColour(context.pattern)));
}
