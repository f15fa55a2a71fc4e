#pragma once

#include <QRect>
#include <QRgb>

#include <vector>

namespace vistrel {

struct CRenderContext;

// One solid rectangle of a list of fills: device pixels, an opaque colour.
struct CSolidFill {
    QRect rect;
    QRgb color;
};
// The rectangles of `area` outside every hole, in `colour`: a background that leaves out what is
// painted over it next, so that no pixel is written twice.
std::vector<CSolidFill> Around(const QRect& area, const std::vector<QRect>& holes, QRgb color);
// Paints solid rectangles that do not overlap, row after row across all of them; rows that the fills
// cover across the whole client are composed once and copied down.
void FillSolids(CRenderContext& context, const std::vector<CSolidFill>& fills);

} // namespace vistrel
