#pragma once

#include "patterns/render_context.h"

#include <QImage>
#include <QRgb>

#include <vector>

// One entry point per renderer family; the dispatch table in pattern_dispatch.cpp maps numbers to them.
void RenderFullScreenColour(CRenderContext& context);
void RenderColourBarGrayScale(CRenderContext& context);
void RenderSlideInterlude(CRenderContext& context);
void RenderStandardColours(CRenderContext& context);
void RenderPrimaryColours(CRenderContext& context);
void RenderInternetColours(CRenderContext& context);
void RenderHorizontalColourScale4(CRenderContext& context);
void RenderHorizontalColourScale7(CRenderContext& context);
void RenderVerticalColourScale4(CRenderContext& context);
void RenderVerticalColourScale7(CRenderContext& context);
void RenderBlendedColours(CRenderContext& context);
void RenderBlendedColoursVertical(CRenderContext& context);
void RenderGrayBalance(CRenderContext& context);
void RenderGrayScale(CRenderContext& context);
void RenderVerticalGrayScale(CRenderContext& context);

// Fills `area` except the `holes` (device pixel rectangles) with one opaque colour: for backgrounds
// whose holes are painted next, so that no pixel is written twice.
void FillAround(CRenderContext& context, const QRect& area, const std::vector<QRect>& holes, QRgb colour);

// The colour of full-screen pattern 13..29.
QRgb FullScreenColour(int pattern);
// The slide that slide counter 1..10 selects; null when the slides were not built in.
QImage SlidePicture(int counter);

// One named patch of the colour balance patterns.
struct ColorPatch {
    const char* name;
    QRgb colour;
};
// The patches of pattern 33..35, row by row; empty for other numbers.
std::vector<ColorPatch> ColourPatches(int pattern);
// The label colour on a patch: gray on colours that read as light by the patches' blue-weighted test.
QRgb PatchLabelColour(QRgb colour);
