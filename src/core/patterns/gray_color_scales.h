#pragma once

namespace vistrel {

struct CRenderContext;

// Scales of the row's number of steps.
void RenderHorizontalColorScale4(CRenderContext& context);
void RenderHorizontalColorScale7(CRenderContext& context);
void RenderVerticalColorScale4(CRenderContext& context);
void RenderVerticalColorScale7(CRenderContext& context);
void RenderGrayScale(CRenderContext& context);
void RenderVerticalGrayScale(CRenderContext& context);
void RenderGrayBalance(CRenderContext& context);

} // namespace vistrel
