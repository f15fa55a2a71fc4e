/*
 * Declares the renderer that fills the client area with context.parameter.colour.
 */
#pragma once

namespace vistrel {

struct CRenderContext;

void RenderFullScreenColour(CRenderContext& context);

} // namespace vistrel
