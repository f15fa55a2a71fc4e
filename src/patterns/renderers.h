#pragma once

#include "patterns/render_context.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>

// One entry point per renderer family; the dispatch table in pattern_dispatch.cpp maps numbers to them.
void RenderFullScreenColour(CRenderContext& context);
void RenderColourBarGrayScale(CRenderContext& context);
void RenderSlideInterlude(CRenderContext& context);
void RenderMasterPattern(CRenderContext& context);
void RenderConcentricBoxes(CRenderContext& context);
void RenderScreenRatio(CRenderContext& context);

// The colour of full-screen pattern 13..29.
QRgb FullScreenColour(int pattern);
// The slide that slide counter 1..10 selects; null when the slides were not built in.
QImage SlidePicture(int counter);
// The largest rectangle of the ratio `ratio` (width to height) centred in `bounds`: full width and
// centred vertically when the bounds are narrower than the ratio, otherwise full height and centred
// horizontally. Empty bounds or an empty ratio give the bounds unchanged.
QRect FitAspectRect(const QRect& bounds, const QSize& ratio);
