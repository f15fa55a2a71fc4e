// Full-screen colours: each fills the whole client area with the one opaque colour of its row.
#include "patterns/full_screen_colours.h"

#include "patterns/render_context.h"

#include "drawing/clipped_painter.h"

namespace vistrel {

void RenderFullScreenColour(CRenderContext& context) {
    CClippedPainter frame(context.painter, context.client);
    if (frame.Graphics().isActive())
        frame.Graphics().fillRect(context.client, QColor::fromRgba(context.parameter.colour));
}

} // namespace vistrel
