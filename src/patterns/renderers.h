#pragma once

#include "patterns/render_context.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <vector>

// One entry point per renderer family; the dispatch table in pattern_dispatch.cpp maps numbers to them.
void RenderFullScreenColour(CRenderContext& context);
void RenderColourBarGrayScale(CRenderContext& context);
void RenderSlideInterlude(CRenderContext& context);
void RenderMasterPattern(CRenderContext& context);
void RenderConcentricBoxes(CRenderContext& context);
void RenderScreenRatio(CRenderContext& context);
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

// One solid rectangle of a list of fills: device pixels, an opaque colour.
struct CSolidFill {
    QRect rect;
    QRgb colour;
};
// The rectangles of `area` outside every hole, in `colour`: a background that leaves out what is
// painted over it next, so that no pixel is written twice.
std::vector<CSolidFill> Around(const QRect& area, const std::vector<QRect>& holes, QRgb colour);
// Paints solid rectangles that do not overlap, row after row across all of them; rows that the fills
// cover across the whole client are composed once and copied down.
void FillSolids(CRenderContext& context, const std::vector<CSolidFill>& fills);

// The colour of full-screen pattern 13..29.
QRgb FullScreenColour(int pattern);
// The slide that slide counter 1..10 selects; null when the slides were not built in.
QImage SlidePicture(int counter);
// The largest rectangle of the ratio `ratio` (width to height) centred in `bounds`: full width and
// centred vertically when the bounds are narrower than the ratio, otherwise full height and centred
// horizontally. Empty bounds or an empty ratio give the bounds unchanged.
QRect FitAspectRect(const QRect& bounds, const QSize& ratio);

// One named patch of the colour balance patterns.
struct ColorPatch {
    const char* name;
    QRgb colour;
};
// The patches of pattern 33..35, row by row; empty for other numbers.
std::vector<ColorPatch> ColourPatches(int pattern);
// The label colour on a patch: gray on colours that read as light by the patches' blue-weighted test.
QRgb PatchLabelColour(QRgb colour);
