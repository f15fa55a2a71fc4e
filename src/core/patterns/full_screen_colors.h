/*
 * Declares the renderer that fills the client area with context.parameter.color.
 */
#pragma once

namespace vistrel {

struct CRenderContext;

void RenderFullScreenColor(CRenderContext& context);

} // namespace vistrel
