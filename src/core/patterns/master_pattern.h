/*
 * Draws the whole grid picture in one call, or nothing when the context's client area is empty.
 */
#pragma once

namespace vistrel {

struct CRenderContext;

void RenderMasterPattern(CRenderContext& context);

} // namespace vistrel
