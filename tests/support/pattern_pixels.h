#pragma once

#include "test_support.h"

#include <QImage>
#include <QPainter>

#include <optional>
#include <set>

namespace vistrel {

// Renders a pattern as the display window would, on a surface filled with `background` first, so
// that pixels a renderer leaves untouched show up. `client` defaults to the whole surface.
inline QImage RenderOn(int pattern, int w, int h, QRgb background, std::optional<QRect> client = std::nullopt,
                       const CSettingsStore* settings = nullptr) {
    QImage surface(w, h, QImage::Format_RGB32);
    surface.fill(background);
    PaintOver(surface, pattern, client, settings);
    return surface;
}

// The pattern of `title`, found in the table as the browser finds it; -1 when there is none.
inline int PatternTitled(const char* title) {
    for (const CPatternRow& row : kPatternTable)
        if (row.title && QLatin1String(row.title) == QLatin1String(title))
            return row.number;
    return -1;
}

// The distinct colours of a rectangle, as 0xRRGGBB.
inline std::set<unsigned> Colours(const QImage& image, const QRect& rect) {
    std::set<unsigned> colors;
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            colors.insert(line[x] & 0xFFFFFFu);
    }
    return colors;
}

// The pixels whose centres lie in [x, x+w) x [y, y+h), worked out independently of the drawing code.
inline QRect CentreRect(double x, double y, double w, double h) {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool anyX = false, anyY = false;
    for (int px = int(x) - 2; px <= int(x + w) + 2; ++px) {
        if (px + 0.5 >= x && px + 0.5 < x + w) {
            left = anyX ? left : px;
            right = px;
            anyX = true;
        }
    }
    for (int py = int(y) - 2; py <= int(y + h) + 2; ++py) {
        if (py + 0.5 >= y && py + 0.5 < y + h) {
            top = anyY ? top : py;
            bottom = py;
            anyY = true;
        }
    }
    return anyX && anyY ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
}

// True when every pixel of the pattern is painted: the result does not depend on what the surface
// showed before, as the display window keeps its surface between paints.
inline bool PaintsEveryPixel(int pattern, int w, int h, const CSettingsStore* settings = nullptr) {
    return RenderOn(pattern, w, h, 0xFF123456, std::nullopt, settings) ==
           RenderOn(pattern, w, h, 0xFFEDCBA9, std::nullopt, settings);
}

} // namespace vistrel
