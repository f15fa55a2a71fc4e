#pragma once

#include <QList>
#include <QRect>

class QImage;
class QPainter;

namespace vistrel {

class CPixelHunt;

// Draws a pixel hunt over the window, never into the pattern: a ring around each mark, the crosshair
// with a gap that leaves its pixel in view, and the loupe, which shows the pixels around the crosshair
// magnified 8 times from the pattern's own `surface`, beside it. All in device pixels. Nothing of it
// lands on the `panels` (the info and help panels), which stay readable.
void DrawHunt(QPainter& window, const CPixelHunt& hunt, const QImage& surface,
              const QList<QRect>& panels = {});
// The loupe's box for a crosshair at `at` on a `screen`-sized window: beside the crosshair, on the side
// where it fits and clear of the `panels`, and within the screen where neither side fits.
QRect LoupeBox(QPoint at, QRect screen, const QList<QRect>& panels = {});

constexpr int kLoupeZoom = 8;
constexpr int kLoupeReach = 7; // pixels shown on each side of the crosshair's

} // namespace vistrel
