#pragma once

#include "patterns/render_context.h"

#include <QImage>
#include <QPolygon>
#include <QRgb>

#include <vector>

// One entry point per renderer family; the dispatch table in pattern_dispatch.cpp maps numbers to them.
void RenderFullScreenColour(CRenderContext& context);
void RenderColourBarGrayScale(CRenderContext& context);
void RenderSlideInterlude(CRenderContext& context);
void RenderBasicAdjustment(CRenderContext& context);
void RenderCheckerBoard(CRenderContext& context);
void RenderDots(CRenderContext& context);

// The colour of full-screen pattern 13..29.
QRgb FullScreenColour(int pattern);
// The slide that slide counter 1..10 selects; null when the slides were not built in.
QImage SlidePicture(int counter);

// Rows a band holds: enough that a screen takes few copies, few enough that drawing one costs little.
constexpr int kRowBandRows = 64;
// A band of `rows` rows of `width` pixels to draw one repeating stretch of rows into; null when empty.
QImage MakeRowBand(int width, int rows);
// Copies the band's rows down rows [top, bottom) of the target from its left edge, band after band, the
// last one cut short; rows outside the target are skipped.
void StampRowBand(QPainter& target, const QImage& band, int top, int bottom);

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
