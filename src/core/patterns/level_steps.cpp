// Near-black and near-white steps: a chain that carries full range shows each of the 32 levels apart from
// its neighbours; one that expects limited range clips below 16 and above 235, so those patches merge
// with the ground.
#include "patterns/level_steps.h"

#include "drawing/quillon.h"
#include "patterns/text_face.h"

#include <QPainter>

#include <algorithm>

namespace vistrel {

namespace {

// Paints 32 adjacent gray levels from one end of the 8-bit scale on a flat ground, with a number
// under each patch and a line of text at the bottom. Layout depends on the client size alone and
// no state is kept: the strips are derived first, the grid is cut into cells, and patch and label
// rectangles come from those. Drawing uses the same rectangle functions that callers can use, so
// both agree.
constexpr int kLevelRows = kLevelPatches / kLevelColumns;

struct CLevelStepsGeometry {
    QRect grid;
    int labelHeight;
    int gap;
    QRect reading;
};

CLevelStepsGeometry LevelStepsGeometry(QSize size) {
    CLevelStepsGeometry g;
    const int margin = std::max(1, size.height() / 20);
    // A 1920 x 1080 client gets a margin of 54, labels 30 high, a gap of 18 and a reading strip 45
    // high from row 1008, with the grid between rows 54 and 1008.
    g.labelHeight = std::max(8, size.height() / 36);
    g.gap = std::max(1, size.height() / 60);
    const int readingHeight = std::max(10, size.height() / 24);
    g.reading =
        QRect(margin, size.height() - margin / 2 - readingHeight, size.width() - 2 * margin, readingHeight);
    g.grid = QRect(margin, margin, size.width() - 2 * margin, g.reading.top() - margin);
    return g;
}

QRect LevelCell(const CLevelStepsGeometry& g, int index) {
    const int column = index % kLevelColumns;
    const int row = index / kLevelColumns;
    // One column's right edge is computed exactly as the next one's left edge, so cells meet
    // without seams even where a width such as 1812 does not divide by 8.
    const int x0 = g.grid.left() + PartEdge(column, kLevelColumns, g.grid.width());
    const int x1 = g.grid.left() + PartEdge(column + 1, kLevelColumns, g.grid.width());
    const int y0 = g.grid.top() + PartEdge(row, kLevelRows, g.grid.height());
    const int y1 = g.grid.top() + PartEdge(row + 1, kLevelRows, g.grid.height());
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace

// Variant 1 starts at 256 - 32 = 224, which puts its last patch on 255.
int FirstStepLevel(int variant) {
    return variant == 0 ? 0 : 256 - kLevelPatches;
}

int StepGround(int variant) {
    return variant == 0 ? 0 : 255;
}

QRect LevelPatchRect(QSize size, int index) {
    const CLevelStepsGeometry g = LevelStepsGeometry(size);
    const QRect cell = LevelCell(g, index);
    // A cell 238 high leaves 238 - 36 - 30 = 172 rows for the patch; the clamp stops tiny clients
    // from producing negative sizes.
    return QRect(cell.left() + g.gap, cell.top() + g.gap, std::max(0, cell.width() - 2 * g.gap),
                 std::max(0, cell.height() - 2 * g.gap - g.labelHeight));
}

QRect LevelLabelRect(QSize size, int index) {
    const CLevelStepsGeometry g = LevelStepsGeometry(size);
    const QRect patch = LevelPatchRect(size, index);
    return QRect(patch.left(), patch.bottom() + 1, patch.width(), g.labelHeight);
}

void RenderLevelSteps(CRenderContext& context) {
    QPainter& dc = context.painter;
    CQuillon& q = context.quillon;
    const QSize size = context.client.size();
    const int variant = context.parameter.variant;
    // The level functions treat any nonzero variant as near-white, so other values must be turned
    // away here.
    if (size.isEmpty() || variant < 0 || variant > 1)
        return;
    const int ground = StepGround(variant);
    q.FillRectangle(dc, 0, 0, size.width(), size.height(), qRgb(ground, ground, ground));
    // Labels a quiet gray away from the ground, never near the patches' levels.
    const QRgb labelColor = variant == 0 ? qRgb(150, 150, 150) : qRgb(100, 100, 100);
    const CLevelStepsGeometry g = LevelStepsGeometry(size);
    for (int i = 0; i < kLevelPatches; ++i) {
        const int level = FirstStepLevel(variant) + i;
        const QRect patch = LevelPatchRect(size, i);
        q.FillRectangle(dc, patch.left(), patch.top(), patch.width(), patch.height(),
                        qRgb(level, level, level));
        const QRect label = LevelLabelRect(size, i);
        if (label.height() >= 8)
            q.DrawString(dc, label.left(), label.top(), label.width(), label.height(), QString::number(level),
                         CTextFace::kFamily, label.height() * 0.7 * 72.0 / 96.0, FontStyleRegular, labelColor,
                         StringAlignmentCenter, StringAlignmentCenter, TextRenderingHintSystemDefault);
    }
    const QString reading =
        variant == 0
            ? QStringLiteral("Full range: every patch apart from its neighbours.  A display that expects "
                             "limited range merges 0-16 into black.")
            : QStringLiteral("Full range: every patch apart from its neighbours.  A display that expects "
                             "limited range merges 235-255 into white.");
    // The text is at most 16 pixels high, which is 12 points at 96 dpi; the width limit takes over
    // below 16 * 52 = 832 pixels.
    if (g.reading.height() >= 10)
        q.DrawString(dc, g.reading.left(), g.reading.top(), g.reading.width(), g.reading.height(), reading,
                     CTextFace::kFamily,
                     std::min({16.0, g.reading.height() * 0.5, g.reading.width() / 52.0}) * 72.0 / 96.0,
                     FontStyleRegular, labelColor, StringAlignmentCenter, StringAlignmentCenter,
                     TextRenderingHintSystemDefault);
}

} // namespace vistrel
