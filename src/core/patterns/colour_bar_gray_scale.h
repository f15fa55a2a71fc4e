/*
 * Declares the renderer of eight colour bars above a gray scale.
 */
#pragma once

namespace vistrel {

struct CRenderContext;

void RenderColourBarGrayScale(CRenderContext& context);

} // namespace vistrel
