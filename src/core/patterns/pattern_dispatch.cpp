#include "patterns/renderers.h"

#include "drawing/quillon.h"

#include <QPainter>

#include <array>

namespace {

struct Range {
    int first;
    int last;
    PatternRenderer renderer;
};

// The renderer of each pattern number. Numbers in no row are slide interludes.
// The display window runs the marquee (126) itself; the row here draws its still frame.
// clang-format off
const Range kRenderers[] = {
    {0, 0, RenderMasterPattern},
    {1, 5, RenderUserPictures},
    {7, 11, RenderBasicAdjustment},
    {13, 29, RenderFullScreenColour},
    {31, 31, RenderColourBarGrayScale},
    {33, 33, RenderStandardColours},
    {34, 34, RenderPrimaryColours},
    {35, 35, RenderInternetColours},
    {37, 41, RenderHorizontalColourScale4},
    {42, 46, RenderHorizontalColourScale7},
    {47, 47, RenderBlendedColours},
    {49, 53, RenderVerticalColourScale4},
    {54, 58, RenderVerticalColourScale7},
    {59, 59, RenderBlendedColoursVertical},
    {61, 61, RenderGrayBalance},
    {63, 67, RenderGrayScale},
    {69, 73, RenderVerticalGrayScale},
    {75, 89, RenderConcentricBoxes},
    {91, 103, RenderScreenRatio},
    {105, 115, RenderCheckerBoard},
    {117, 120, RenderDots},
    {122, 123, RenderLegibilityTiles},
    {124, 124, RenderLegibilityLadder},
    {126, 126, RenderMarqueeStill},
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
