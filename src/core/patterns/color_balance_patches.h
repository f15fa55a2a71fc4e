#pragma once

#include <QRgb>

#include <vector>

namespace vistrel {

struct CRenderContext;

// Colour balance set 0..2 (standard, primary, internet colours).
void RenderColorBalance(CRenderContext& context);

// One named patch of the colour balance patterns.
struct ColorPatch {
    const char* name;
    QRgb color;
};
// The patches of colour balance set 0..2, row by row; empty for other numbers.
std::vector<ColorPatch> ColorPatches(int set);
// The label colour on a patch: gray on colours that read as light by the patches' blue-weighted test.
QRgb PatchLabelColor(QRgb color);

} // namespace vistrel
