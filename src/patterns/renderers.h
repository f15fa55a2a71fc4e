#pragma once

#include "drawing/quillon.h"
#include "patterns/render_context.h"

#include <QFont>
#include <QImage>
#include <QRgb>
#include <QStringList>

class QFontMetrics;
class QPaintDevice;

// One entry point per renderer family; the dispatch table in pattern_dispatch.cpp maps numbers to them.
void RenderFullScreenColour(CRenderContext& context);
void RenderColourBarGrayScale(CRenderContext& context);
void RenderSlideInterlude(CRenderContext& context);
void RenderUserPictures(CRenderContext& context);
void RenderLegibilityTiles(CRenderContext& context);
void RenderLegibilityLadder(CRenderContext& context);
void RenderMarqueeStill(CRenderContext& context);

// The colour of full-screen pattern 13..29.
QRgb FullScreenColour(int pattern);
// The slide that slide counter 1..10 selects; null when the slides were not built in.
QImage SlidePicture(int counter);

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
