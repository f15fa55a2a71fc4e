#pragma once

#include "patterns/render_context.h"

#include <QRect>

namespace vistrel {

// Blooming Box: a white square of 1 % of the client's area on black, placed by CUserContent::boxX and
// boxY (0 to 100 % of its travel from the left and the top).
void RenderBloomingBox(CRenderContext& context);

// The box's side on a client of `size`: the square root of 1 % of the area, rounded.
int BloomingBoxSide(QSize size);
QRect BloomingBoxRect(QSize size, int x, int y);

} // namespace vistrel
