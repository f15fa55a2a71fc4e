// Full-screen colours: each fills the whole client area with the one opaque colour of its row.
#include "patterns/renderers.h"

#include "display/offscreen_frame.h"

namespace vistrel {

void RenderFullScreenColour(CRenderContext& context) {
    COffscreenFrame frame(context);
    if (frame.Graphics().isActive())
        frame.Graphics().fillRect(context.client, QColor::fromRgba(context.row.parameter.colour));
}

} // namespace vistrel
