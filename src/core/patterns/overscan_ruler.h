#pragma once

#include "patterns/render_context.h"

#include <QRect>

namespace vistrel {

// Overscan Ruler: a one-pixel white line on every edge, from each edge a tick on every pixel for the first
// 10 pixels inward and every 5 pixels up to 50 with the distance written beside it, and a one-pixel
// checker block in the middle.
void RenderOverscanRuler(CRenderContext& context);

constexpr int kRulerFineTicks = 10; // a tick on each of the first pixels inward
constexpr int kRulerReach = 50;     // numbered ticks every kRulerStep pixels up to here
constexpr int kRulerStep = 5;
// The length of a tick at `distance` pixels from its edge (0 is the edge line itself): longer ones at the
// numbered distances. 0 where there is none.
int RulerTickLength(int distance);
// The one-pixel checker in the middle of a client of `size`; its top-left pixel is white.
QRect RulerCheckerRect(QSize size);

} // namespace vistrel
