/*
 * Offers two entry points that both work on the caller's render context.
 */
#pragma once

namespace vistrel {

struct CRenderContext;

void RenderBlendedColours(CRenderContext& context);
void RenderBlendedColoursVertical(CRenderContext& context);

} // namespace vistrel
