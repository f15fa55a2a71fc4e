#pragma once

#include "drawing/pixel_primitives.h"
#include "drawing/quillon.h"
#include "patterns/pattern_renderers.h"
#include "patterns/render_context.h"

#include <QFont>
#include <QImage>
#include <QPolygon>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <QStringList>
#include <vector>

class QFontMetrics;
class QPaintDevice;

namespace vistrel {

// One solid rectangle of a list of fills: device pixels, an opaque colour.
struct CSolidFill {
    QRect rect;
    QRgb colour;
};
// The rectangles of `area` outside every hole, in `colour`: a background that leaves out what is
// painted over it next, so that no pixel is written twice.
std::vector<CSolidFill> Around(const QRect& area, const std::vector<QRect>& holes, QRgb colour);
// Paints solid rectangles that do not overlap, row after row across all of them; rows that the fills
// cover across the whole client are composed once and copied down.
void FillSolids(CRenderContext& context, const std::vector<CSolidFill>& fills);

// The slide that slide counter 1..10 selects; null when the slides were not built in.
QImage SlidePicture(int counter);
// The largest rectangle of the ratio `ratio` (width to height) centred in `bounds`: full width and
// centred vertically when the bounds are narrower than the ratio, otherwise full height and centred
// horizontally. Empty bounds or an empty ratio give the bounds unchanged.
QRect FitAspectRect(const QRect& bounds, const QSize& ratio);

// One named patch of the colour balance patterns.
struct ColorPatch {
    const char* name;
    QRgb colour;
};
// The patches of colour balance set 0..2 (standard, primary, internet colours), row by row; empty for
// other numbers.
std::vector<ColorPatch> ColourPatches(int set);
// The label colour on a patch: gray on colours that read as light by the patches' blue-weighted test.
QRgb PatchLabelColour(QRgb colour);

// The flag's rectangle and circle radius, recomputed on every paint, and the colour of the first
// colouring's corner bars.
struct CFlagGeometry {
    double width = 0;  // the client width
    double height = 0; // two thirds of the width
    double left = 0;   // 0 or -0.5, drawn at column 0
    double top = 0;    // centres the flag vertically; negative when the flag is taller than the window
    double radius = 0; // of the circle, a quarter of the flag height
    int barColour = 0; // 0xRRGGBB; black, never changed
};

// Sets the flag's rectangle and circle radius for a W x H client area; the bar colour is kept.
void ComputeFlagGeometry(CFlagGeometry& flag, int W, int H);
// One filled four-cornered piece of a corner bar; a split bar has two.
struct CFlagBar {
    QPolygon corners;
    QRgb colour; // 0xRRGGBB
};
// The corner bars of flag colouring 0..3 in drawing order: top left, bottom left, top right, bottom
// right group, three bars each; none for other colourings.
std::vector<CFlagBar> FlagBars(const CFlagGeometry& flag, int H, int colouring);

// A font of `family` at `points` (taken at 96 dpi on `device`), falling back to the generic sans-serif
// family when the font system cannot match `family`.
QFont CreateFontWithFallback(const QString& family, double points, FontStyle style,
                             const QPaintDevice* device);
// The lines of `text` (broken at CR, LF or CR LF), at most `maxLines` of them (at least one), each cut
// to at most `maxUnitsPerLine` UTF-16 units without splitting a character.
QStringList SplitTextLines(const QString& text, int maxLines, int maxUnitsPerLine);

// How the tiled legibility patterns repeat their text: the run of characters drawn, its advance and
// its line height in pixels.
struct CTileLayout {
    QString text;
    int advance = 0;
    int lineHeight = 0;
};
// Measures `text` for tiling a row `width` pixels wide. Line breaks become spaces; a text longer than
// a row can show is cut to what is visible and measures wider than the row.
CTileLayout MeasureTiles(const QString& text, const QFontMetrics& metrics, int width);

} // namespace vistrel
