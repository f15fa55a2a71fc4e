#pragma once

namespace vistrel {

struct CRenderContext;

// One entry point per renderer family; the pattern table names the one of each pattern number.
void RenderMasterPattern(CRenderContext& context);
void RenderUserPictures(CRenderContext& context);
void RenderTaegeukgi(CRenderContext& context);
void RenderGrayBars(CRenderContext& context);
void RenderFullScreenColour(CRenderContext& context);
void RenderColourBarGrayScale(CRenderContext& context);
void RenderColourBalance(CRenderContext& context);
void RenderHorizontalColourScale4(CRenderContext& context);
void RenderHorizontalColourScale7(CRenderContext& context);
void RenderVerticalColourScale4(CRenderContext& context);
void RenderVerticalColourScale7(CRenderContext& context);
void RenderBlendedColours(CRenderContext& context);
void RenderBlendedColoursVertical(CRenderContext& context);
void RenderGrayBalance(CRenderContext& context);
void RenderGrayScale(CRenderContext& context);
void RenderVerticalGrayScale(CRenderContext& context);
void RenderConcentricBoxes(CRenderContext& context);
void RenderScreenRatio(CRenderContext& context);
void RenderCheckerBoard(CRenderContext& context);
void RenderDots(CRenderContext& context);
// Panel inspection: gamma charts (variant: gray, red, green, blue), inversion walks (variant: the walk)
// and uniformity fields (cells: the grid).
void RenderGamma(CRenderContext& context);
void RenderInversion(CRenderContext& context);
void RenderUniformity(CRenderContext& context);
void RenderLegibilityTiles(CRenderContext& context);
void RenderLegibilityLadder(CRenderContext& context);
void RenderMarqueeStill(CRenderContext& context);
void RenderSlideInterlude(CRenderContext& context);

} // namespace vistrel
