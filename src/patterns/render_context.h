#pragma once

#include <QImage>
#include <QRect>

class QPainter;
class CQuillon;
class CSettingsStore;

// Working state the basic adjustment patterns keep between their drawing steps.
struct CFlagGeometry {
    double a = 0, b = 0, c = 0, d = 0, e = 0;
    int n = 0;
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
