#pragma once

namespace vistrel {

struct CRenderContext;

// Scales of the row's number of steps.
void RenderHorizontalColourScale4(CRenderContext& context);
void RenderHorizontalColourScale7(CRenderContext& context);
void RenderVerticalColourScale4(CRenderContext& context);
void RenderVerticalColourScale7(CRenderContext& context);
void RenderGrayScale(CRenderContext& context);
void RenderVerticalGrayScale(CRenderContext& context);
void RenderGrayBalance(CRenderContext& context);

} // namespace vistrel
