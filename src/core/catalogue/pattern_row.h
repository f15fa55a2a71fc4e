#pragma once

#include <QRgb>
#include <QSize>

namespace vistrel {

struct CRenderContext;

using PatternRenderer = void (*)(CRenderContext&);

// What a renderer draws besides the screen size: each family reads the fields its factory below sets.
struct CPatternParameter {
    int steps = 0;               // levels of a gray or colour scale, or of a nest of boxes
    QRgb colour = 0;             // a full-screen colour
    QSize size;                  // checker-board cells, a frame's aspect ratio, a dot's pixels
    int variant = 0;             // which of its family's kinds, in the family's own order
    const char* label = nullptr; // the name a screen-ratio frame shows
};

// A scale or box nest of `steps` levels.
constexpr CPatternParameter Steps(int steps) {
    return {steps, 0, QSize(), 0, nullptr};
}
constexpr CPatternParameter Colour(QRgb colour) {
    return {0, colour, QSize(), 0, nullptr};
}
// A board of `columns` x `rows` cells.
constexpr CPatternParameter Cells(int columns, int rows) {
    return {0, 0, QSize(columns, rows), 0, nullptr};
}
// A frame of `width`:`height` named `label`; 0:0 is the screen's own shape.
constexpr CPatternParameter Ratio(const char* label, int width, int height) {
    return {0, 0, QSize(width, height), 0, label};
}
// A checker of `pixels` x `pixels` squares.
constexpr CPatternParameter Dot(int pixels) {
    return {0, 0, QSize(pixels, pixels), 0, nullptr};
}
// Kind `variant` of a family: the flag's colouring, the boxes' arrangement, the patch set, the tile
// colours, or the picture entry "Image1".."Image4" (0: all four), as each family lists them.
constexpr CPatternParameter Variant(int variant) {
    return {0, 0, QSize(), variant, nullptr};
}
// Concentric box arrangements: black outside, white outside, or both side by side.
constexpr int kBlackOutside = 0;
constexpr int kWhiteOutside = 1;
constexpr int kDualBoxes = 2;
// A nest of boxes of `steps` levels in one of the arrangements above.
constexpr CPatternParameter Boxes(int steps, int arrangement) {
    return {steps, 0, QSize(), arrangement, nullptr};
}

// One pattern number: where the browser lists it, its texts, and how it is drawn. A slide interlude has
// no category and no texts.
struct CPatternRow {
    int number;
    const char* category;
    const char* title;
    const char* description;
    PatternRenderer renderer;
    CPatternParameter parameter;
};

} // namespace vistrel
