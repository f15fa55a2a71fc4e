#pragma once

#include <QPolygon>
#include <QRgb>

#include <vector>

namespace vistrel {

struct CRenderContext;

// The Korean flag in colourings 0..3 (plain, black level, white level, brightness and contrast).
void RenderTaegeukgi(CRenderContext& context);
void RenderGrayBars(CRenderContext& context);

// The flag's rectangle and circle radius, recomputed on every paint, and the colour of the first
// colouring's corner bars.
struct CFlagGeometry {
    double width = 0;  // the client width
    double height = 0; // two thirds of the width
    double left = 0;   // 0 or -0.5, drawn at column 0
    double top = 0;    // centres the flag vertically; negative when the flag is taller than the window
    double radius = 0; // of the circle, a quarter of the flag height
    int barColor = 0;  // 0xRRGGBB; black, never changed
};

// Sets the flag's rectangle and circle radius for a W x H client area; the bar colour is kept.
void ComputeFlagGeometry(CFlagGeometry& flag, int W, int H);
// One filled four-cornered piece of a corner bar; a split bar has two.
struct CFlagBar {
    QPolygon corners;
    QRgb color; // 0xRRGGBB
};
// The corner bars of flag colouring 0..3 in drawing order: top left, bottom left, top right, bottom
// right group, three bars each; none for other colourings.
std::vector<CFlagBar> FlagBars(const CFlagGeometry& flag, int H, int coloring);

} // namespace vistrel
