/*
 * Paints six hue blends, stacked or side by side, into the caller's context.
 */
#pragma once

namespace vistrel {

struct CRenderContext;

void RenderBlendedColors(CRenderContext& context);
void RenderBlendedColorsVertical(CRenderContext& context);

} // namespace vistrel
