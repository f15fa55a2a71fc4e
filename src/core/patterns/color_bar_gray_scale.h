/*
 * Declares one renderer; a forward declaration suffices for the reference parameter.
 */
#pragma once

namespace vistrel {

struct CRenderContext;

void RenderColorBarGrayScale(CRenderContext& context);

} // namespace vistrel
