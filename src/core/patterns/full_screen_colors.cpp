// Full-screen colours: each fills the whole client area with the one opaque colour of its row.
#include "patterns/full_screen_colors.h"

#include "patterns/render_context.h"

#include "drawing/clipped_painter.h"

namespace vistrel {

void RenderFullScreenColor(CRenderContext& context) {
    CClippedPainter frame(context.painter, context.client);
    if (frame.Graphics().isActive())
        frame.Graphics().fillRect(context.client, QColor::fromRgba(context.parameter.color));
}

} // namespace vistrel
