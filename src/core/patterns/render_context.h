#pragma once

#include <QImage>
#include <QRect>

class QPainter;
class CQuillon;
class CSettingsStore;

// Working state the basic adjustment patterns keep between their drawing steps: the flag's rectangle and
// circle radius, recomputed on every paint, and the colour of pattern 7's corner bars.
struct CFlagGeometry {
    double width = 0;  // the client width
    double height = 0; // two thirds of the width
    double left = 0;   // 0 or -0.5, drawn at column 0
    double top = 0;    // centres the flag vertically; negative when the flag is taller than the window
    double radius = 0; // of the circle, a quarter of the flag height
    int barColour = 0; // 0xRRGGBB; black, never changed
};

// Everything a renderer may use: the surface being painted with its painter, the client rectangle
// (0, 0, W, H) in device pixels, the pattern number, the window's drawing object and working fields.
struct CRenderContext {
    QPainter& painter;
    QImage& surface;
    QRect client;
    int pattern;
    CQuillon& quillon;
    CFlagGeometry& flag;
    int& slideCounter;              // 1..10, the next slide an interlude shows
    const CSettingsStore* settings; // may be null: settings then read as empty

    int W() const { return client.width(); }
    int H() const { return client.height(); }
};

using PatternRenderer = void (*)(CRenderContext&);

// The renderer of a pattern number; null outside 0..126.
PatternRenderer FindRenderer(int pattern);
// Paints the context's pattern number; a number outside 0..126 paints nothing.
void RenderPattern(CRenderContext& context);
// Renders a pattern into a fresh black image of `size` with fresh window state.
QImage RenderPatternImage(int pattern, QSize size, const CSettingsStore* settings);
// Renders a pattern over what `surface` holds, as a fresh display window's paint would.
void RenderPatternInto(QImage& surface, int pattern, const CSettingsStore* settings);
