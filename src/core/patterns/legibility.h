#pragma once

#include <QString>

class QFontMetrics;

namespace vistrel {

struct CRenderContext;

// The legibility text tiled in small type, white on black (variant 0) or black on white (1).
void RenderLegibilityTiles(CRenderContext& context);
// The legibility text in every size of the ladder.
void RenderLegibilityLadder(CRenderContext& context);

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
