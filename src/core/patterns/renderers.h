#pragma once

#include "drawing/pixel_primitives.h"
#include "drawing/quillon.h"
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

// One entry point per renderer family; the dispatch table in pattern_dispatch.cpp maps numbers to them.
void RenderFullScreenColour(CRenderContext& context);
void RenderColourBarGrayScale(CRenderContext& context);
void RenderSlideInterlude(CRenderContext& context);
void RenderMasterPattern(CRenderContext& context);
void RenderConcentricBoxes(CRenderContext& context);
void RenderScreenRatio(CRenderContext& context);
void RenderStandardColours(CRenderContext& context);
void RenderPrimaryColours(CRenderContext& context);
void RenderInternetColours(CRenderContext& context);
void RenderHorizontalColourScale4(CRenderContext& context);
void RenderHorizontalColourScale7(CRenderContext& context);
void RenderVerticalColourScale4(CRenderContext& context);
void RenderVerticalColourScale7(CRenderContext& context);
void RenderBlendedColours(CRenderContext& context);
void RenderBlendedColoursVertical(CRenderContext& context);
void RenderGrayBalance(CRenderContext& context);
void RenderGrayScale(CRenderContext& context);
void RenderVerticalGrayScale(CRenderContext& context);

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
void RenderBasicAdjustment(CRenderContext& context);
void RenderCheckerBoard(CRenderContext& context);
void RenderDots(CRenderContext& context);
void RenderUserPictures(CRenderContext& context);
void RenderLegibilityTiles(CRenderContext& context);
void RenderLegibilityLadder(CRenderContext& context);
void RenderMarqueeStill(CRenderContext& context);

// The colour of full-screen pattern 13..29.
QRgb FullScreenColour(int pattern);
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
// The patches of pattern 33..35, row by row; empty for other numbers.
std::vector<ColorPatch> ColourPatches(int pattern);
// The label colour on a patch: gray on colours that read as light by the patches' blue-weighted test.
QRgb PatchLabelColour(QRgb colour);

// Columns x rows of checker board pattern 105..115; empty for other numbers.
QSize CheckerBoardCells(int pattern);
// The dot size in pixels of pattern 117..120; 0 for other numbers.
int DotSize(int pattern);

// Sets the flag's rectangle and circle radius for a W x H client area; the bar colour is kept.
void ComputeFlagGeometry(CFlagGeometry& flag, int W, int H);
// One filled four-cornered piece of a corner bar; a split bar has two.
struct CFlagBar {
    QPolygon corners;
    QRgb colour; // 0xRRGGBB
};
// The corner bars of flag pattern 7..10 in drawing order: top left, bottom left, top right, bottom right
// group, three bars each.
std::vector<CFlagBar> FlagBars(const CFlagGeometry& flag, int H, int pattern);

// The picture entry ("Image1".."Image4") that user-picture pattern 2..5 shows; 0 for other numbers.
int UserPictureEntry(int pattern);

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
