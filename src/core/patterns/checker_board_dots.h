/*
 * Paints black and white checkers sized by the context's parameter; empty sizes draw nothing.
 */
#pragma once

namespace vistrel {

struct CRenderContext;

void RenderCheckerBoard(CRenderContext& context);
void RenderDots(CRenderContext& context);

} // namespace vistrel
