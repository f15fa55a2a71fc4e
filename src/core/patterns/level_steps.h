#pragma once

#include "patterns/render_context.h"

#include <QRect>

namespace vistrel {

// Near-Black Steps (variant 0: levels 0-31 on a ground of 0) and Near-White Steps (variant 1: levels
// 224-255 on a ground of 255): 32 patches in order in a grid of 8 x 4, each labelled with its level.
void RenderLevelSteps(CRenderContext& context);

constexpr int kLevelPatches = 32;
constexpr int kLevelColumns = 8;
// The first level of `variant` and its ground.
int FirstStepLevel(int variant);
int StepGround(int variant);
// Patch `index` (0..31, in reading order) on a client of `size`, and the strip below it that holds its
// label, clear of the patch.
QRect LevelPatchRect(QSize size, int index);
QRect LevelLabelRect(QSize size, int index);

} // namespace vistrel
