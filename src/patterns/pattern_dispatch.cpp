#include "patterns/renderers.h"

#include "drawing/quillon.h"

#include <QPainter>

#include <array>

namespace {

// Paints black: the renderers of these numbers are not built yet.
void RenderNotYetBuilt(CRenderContext& context) {
    context.painter.fillRect(context.client, Qt::black);
}

struct Range {
    int first;
    int last;
    PatternRenderer renderer;
};

// The renderer of each pattern number. Numbers in no row are slide interludes.
// Not built yet, and painting black until their families land: 0 master pattern, 1..5 user pictures,
// 33..35 colour patches, 37..73 scales and blends, 75..89 concentric boxes, 91..103 screen ratio,
// 122..124 legibility, 126 marquee.
// clang-format off
const Range kRenderers[] = {
    {0, 5, RenderNotYetBuilt},
    {7, 11, RenderBasicAdjustment},
    {13, 29, RenderFullScreenColour},
    {31, 31, RenderColourBarGrayScale},
    {33, 35, RenderNotYetBuilt},
    {37, 47, RenderNotYetBuilt},
    {49, 59, RenderNotYetBuilt},
    {61, 61, RenderNotYetBuilt},
    {63, 67, RenderNotYetBuilt},
    {69, 73, RenderNotYetBuilt},
    {75, 89, RenderNotYetBuilt},
    {91, 103, RenderNotYetBuilt},
    {105, 115, RenderCheckerBoard},
    {117, 120, RenderDots},
    {122, 124, RenderNotYetBuilt},
    {126, 126, RenderNotYetBuilt},
};
// clang-format on

std::array<PatternRenderer, 127> BuildTable() {
    std::array<PatternRenderer, 127> table{};
    table.fill(RenderSlideInterlude);
    for (const Range& r : kRenderers) {
        for (int p = r.first; p <= r.last; ++p)
            table[p] = r.renderer;
    }
    return table;
}

} // namespace

PatternRenderer FindRenderer(int pattern) {
    static const std::array<PatternRenderer, 127> table = BuildTable();
    return pattern >= 0 && pattern < int(table.size()) ? table[pattern] : nullptr;
}

void RenderPattern(CRenderContext& context) {
    if (context.client.isEmpty())
        return;
    if (PatternRenderer renderer = FindRenderer(context.pattern))
        renderer(context);
}

QImage RenderPatternImage(int pattern, QSize size, const CSettingsStore* settings) {
    QImage surface(size, QImage::Format_RGB32);
    if (surface.isNull())
        return surface;
    surface.fill(Qt::black);
    CQuillon quillon;
    CFlagGeometry flag;
    int slideCounter = 1;
    QPainter painter(&surface);
    CRenderContext context{painter, surface, surface.rect(), pattern, quillon, flag, slideCounter, settings};
    RenderPattern(context);
    return surface;
}
