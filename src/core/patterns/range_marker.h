#pragma once

#include "patterns/render_context.h"

#include <QRect>

#include <vector>

namespace vistrel {

// Range Marker: on a ground at 16 (the upper half), bars at 0, 8, 18 and 20; on a ground at 235 (the lower
// half), bars at 230, 232 and 255; each labelled under it, and a reading line at the foot.
void RenderRangeMarker(CRenderContext& context);

struct CRangeBar {
    int level;
    QRect bar;
    QRect label; // clear of the bar, on the same ground
};
struct CRangeGround {
    int level;
    QRect area;
    std::vector<CRangeBar> bars;
};
constexpr int kLowGround = 16;
constexpr int kHighGround = 235;
// The two grounds with their bars on a client of `size`, and the reading line's strip.
std::vector<CRangeGround> RangeGrounds(QSize size);
QRect RangeReadingRect(QSize size);

} // namespace vistrel
