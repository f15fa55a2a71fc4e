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
// Not built yet, and painting black until their families land: 0 master pattern, 7..11 basic
// adjustment, 33..35 colour patches, 37..73 scales and blends, 75..89 concentric boxes, 91..103 screen
// ratio, 105..120 checker boards and dots.
// The display window runs the marquee (126) itself; the row here draws its still frame.
const Range kRenderers[] = {
    {0, 0, RenderNotYetBuilt},         {1, 5, RenderUserPictures},         {7, 11, RenderNotYetBuilt},
    {13, 29, RenderFullScreenColour},  {31, 31, RenderColourBarGrayScale}, {33, 35, RenderNotYetBuilt},
    {37, 47, RenderNotYetBuilt},       {49, 59, RenderNotYetBuilt},        {61, 61, RenderNotYetBuilt},
    {63, 67, RenderNotYetBuilt},       {69, 73, RenderNotYetBuilt},        {75, 89, RenderNotYetBuilt},
    {91, 103, RenderNotYetBuilt},      {105, 115, RenderNotYetBuilt},      {117, 120, RenderNotYetBuilt},
    {122, 123, RenderLegibilityTiles}, {124, 124, RenderLegibilityLadder}, {126, 126, RenderMarqueeStill},
};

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
    RenderPatternInto(surface, pattern, settings);
    return surface;
}

void RenderPatternInto(QImage& surface, int pattern, const CSettingsStore* settings) {
    CQuillon quillon;
    CFlagGeometry flag;
    int slideCounter = 1;
    QPainter painter(&surface);
    CRenderContext context{painter, surface, surface.rect(), pattern, quillon, flag, slideCounter, settings};
    RenderPattern(context);
}
