#pragma once

#include "settings/user_content.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>

class QPainter;

namespace vistrel {

class CQuillon;

// What a renderer draws besides the screen size: each family reads the fields its factory below sets.
struct CPatternParameter {
    int steps = 0;               // levels of a gray or colour scale, or of a nest of boxes
    QRgb color = 0;              // a full-screen colour
    QSize size;                  // checker-board cells, a frame's aspect ratio, a dot's pixels
    int variant = 0;             // which of its family's kinds, in the family's own order
    const char* label = nullptr; // the name a screen-ratio frame shows
};

// A scale or box nest of `steps` levels.
constexpr CPatternParameter Steps(int steps) {
    return {steps, 0, QSize(), 0, nullptr};
}
constexpr CPatternParameter Color(QRgb color) {
    return {0, color, QSize(), 0, nullptr};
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

// Everything a renderer may use: the surface being painted with its painter, the client rectangle
// (0, 0, W, H) in device pixels, the drawing object, what the pattern draws and the user's content.
struct CRenderContext {
    QPainter& painter;
    QImage& surface;
    QRect client;
    CQuillon& quillon;
    const CPatternParameter& parameter;
    const CUserContent& content;

    int W() const { return client.width(); }
    int H() const { return client.height(); }
};

// Every renderer family has entry points of this form, each in the header named after the family.
using PatternRenderer = void (*)(CRenderContext&);

} // namespace vistrel
