#pragma once

#include <QRect>
#include <QSize>

namespace vistrel {

struct CRenderContext;

void RenderScreenRatio(CRenderContext& context);

// The largest rectangle of the ratio `ratio` (width to height) centred in `bounds`: full width and
// centred vertically when the bounds are narrower than the ratio, otherwise full height and centred
// horizontally. Empty bounds or an empty ratio give the bounds unchanged.
QRect FitAspectRect(const QRect& bounds, const QSize& ratio);

} // namespace vistrel
