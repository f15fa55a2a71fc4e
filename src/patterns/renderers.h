#pragma once

#include "patterns/render_context.h"

#include <QImage>
#include <QRgb>

// One entry point per renderer family; the dispatch table in pattern_dispatch.cpp maps numbers to them.
void RenderFullScreenColour(CRenderContext& context);
void RenderColourBarGrayScale(CRenderContext& context);
void RenderSlideInterlude(CRenderContext& context);

// The colour of full-screen pattern 13..29.
QRgb FullScreenColour(int pattern);
// The slide that slide counter 1..10 selects; null when the slides were not built in.
QImage SlidePicture(int counter);
