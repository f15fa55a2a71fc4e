#pragma once

namespace vistrel {

struct CRenderContext;

// Variant 0 shows all four pictures, 1..4 one of them.
void RenderUserPictures(CRenderContext& context);

} // namespace vistrel
