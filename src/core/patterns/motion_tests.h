#pragma once

#include "patterns/render_context.h"

#include <QRect>
#include <QString>

#include <cstdint>

namespace vistrel {

// Motion tests made to be photographed. Each frame is a function of the display frame number, the rate
// and the test's choices (CUserContent's motion fields) only, so any frame renders headless and the
// window only has to count frames.
// Frame Skip: a grid of numbered cells, one per frame of a cycle, lit one at a time in reading order.
void RenderFrameSkip(CRenderContext& context);
// Motion Lanes: four lanes, each over dark, mid-gray and light ground, each with an object that wraps
// around the screen at its own speed.
void RenderMotionLanes(CRenderContext& context);

// Frame Skip's choices, stepped with Up and Down: hold each cell 1 to 4 frames, or follow 24 frames a
// second (which a 60 Hz display shows in its 3:2 rhythm).
constexpr int kFrameSkipChoices = 5;
constexpr int kFrameSkipCadence = 4;
constexpr int kFilmRate = 24;
// The frames each cell stays lit, 1..4; 0 for the 24-fps cadence.
int FrameSkipHold(int choice);
// The cells of the grid: one per frame of a second at `rate`, or 24 for the cadence.
int FrameSkipCells(double rate, int choice);
// The cell lit in `frame`, counted from 0 in reading order.
int FrameSkipLitCell(std::int64_t frame, double rate, int choice);
// Where cell `index` lies on a client of `size`.
QRect FrameSkipCellRect(QSize size, double rate, int choice, int index);
// The part of a client of `size` that frame `to` draws differently from frame `from`.
QRect FrameSkipChange(QSize size, const CUserContent& from, const CUserContent& to);
// How Frame Skip's status line names what moves: "hold 2", or "24-fps cadence".
QString FrameSkipPace(const CUserContent& content);
// What a camera should expose to catch one run of lit cells: from half a cycle to a whole one.
QString FrameSkipExposure(double rate, int choice);

// Motion Lanes' speed v in px/frame: a multiple of kLaneSpeedStep within the limits; Up and Down step it.
constexpr int kLaneSpeedStep = 4;
constexpr int kMaxLaneSpeed = 128;
constexpr int kLanes = 4;
// The multiple of kLaneSpeedStep px/frame nearest to 960 px/s at `rate`, at least one step.
int DefaultLaneSpeed(double rate);
// The speed `content` asks for, or the default at `rate`.
int LaneSpeed(const CUserContent& content, double rate);
// The speed one step up (+1) or down (-1) from `speed`, kept within the limits.
int StepLaneSpeed(int speed, int delta);
// How far lane `lane` (0..3) has carried its object by `frame` at speed `speed`, in pixels: lanes 0 to 2
// move v, v/2 and v/4 each frame, lane 3 moves v every second frame.
std::int64_t LaneDistance(int lane, std::int64_t frame, int speed);
// The track of lane `lane` on a client of `size`, and the left edge of its object in `frame` within it.
QRect LaneTrack(QSize size, int lane);
int LaneObjectX(QSize size, int lane, std::int64_t frame, int speed);
// The object's side on a track `height` pixels high.
int LaneObjectSide(int height);

} // namespace vistrel
