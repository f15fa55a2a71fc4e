#pragma once

#include <QImage>

namespace vistrel {

struct CRenderContext;

// The built-in slide the content's slide counter selects, stretched over the screen.
void RenderSlideInterlude(CRenderContext& context);

// The slide that slide counter 1..10 selects; null when the slides were not built in.
QImage SlidePicture(int counter);
// The slide an interlude shows after slide `counter`: 1..10 round.
int NextSlide(int counter);

} // namespace vistrel
