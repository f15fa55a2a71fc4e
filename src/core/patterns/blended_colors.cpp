// Blended colours (47, 59): six bars that blend once around the hue circle, from magenta back to
// magenta, horizontally or vertically, under a title.
#include "patterns/blended_colors.h"

#include "patterns/render_context.h"
#include "patterns/solid_fills.h"

#include "drawing/quillon.h"
#include "patterns/text_face.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vistrel {

namespace {

struct CBlend {
    ARGB from;
    ARGB to;
};

// Each bar ends in the colour the next one starts with.
constexpr std::array<CBlend, 6> kBlends{{
    {0xFFFF00FF, 0xFFFF0000},
    {0xFFFF0000, 0xFFFFFF00},
    {0xFFFFFF00, 0xFF00FF00},
    {0xFF00FF00, 0xFF00FFFF},
    {0xFF00FFFF, 0xFF0000FF},
    {0xFF0000FF, 0xFFFF00FF},
}};

constexpr ARGB kBackground = 0xFF000000;
constexpr ARGB kTitleColor = 0xFFFFFFFF;
constexpr double kTitleSize = 14;
// The nearest double to 1/6.
constexpr double kSixth = 0.16666666666666666;

struct CBar {
    double x, y, width, height;
};

// Black around the bars, the title, then the six blends; a window too small for any bar stays black,
// since a title cut to pieces would only be noise.
void DrawBlends(CRenderContext& context, const char* title, double titleHeight,
                const std::array<CBar, 6>& bars, LinearGradientMode mode) {
    CQuillon& q = context.quillon;
    std::vector<QRect> holes;
    for (const CBar& bar : bars)
        holes.push_back(CQuillon::PixelRect(bar.x, bar.y, bar.width, bar.height));
    FillSolids(context, Around(context.client, holes, kBackground));
    if (std::all_of(holes.begin(), holes.end(), [](const QRect& hole) { return hole.isEmpty(); }))
        return;
    q.DrawString(context.painter, 0, 0, context.W(), titleHeight, QString::fromLatin1(title),
                 QString::fromLatin1(CTextFace::kFamily), kTitleSize, FontStyleBold, kTitleColor,
                 StringAlignmentCenter, StringAlignmentCenter, TextRenderingHintSystemDefault);
    const CQuillon::CColumnBatch batch(q, context.painter);
    for (std::size_t i = 0; i < bars.size(); ++i)
        q.LinearGradient(context.painter, bars[i].x, bars[i].y, bars[i].width, bars[i].height,
                         kBlends[i].from, kBlends[i].to, mode, mode);
}

} // namespace

// Bars stand 30 from the left and right edges and keep 15 above and below each; the first starts
// directly below the 15-high title strip.
void RenderBlendedColors(CRenderContext& context) {
    const double W = context.W();
    const double band = context.H() * kSixth;
    std::array<CBar, 6> bars;
    for (std::size_t i = 0; i < bars.size(); ++i)
        bars[i] = {30, double(i) * band + 15, W - 60, band - 30};
    DrawBlends(context, "Blended Colors", 15, bars, LinearGradientModeHorizontal);
}

// Bars start below the 30-high title strip and end 30 above the bottom; 15 either side of each.
void RenderBlendedColorsVertical(CRenderContext& context) {
    const double H = context.H();
    const double band = context.W() * kSixth;
    std::array<CBar, 6> bars;
    for (std::size_t i = 0; i < bars.size(); ++i)
        bars[i] = {double(i) * band + 15, 30, band - 30, H - 60};
    DrawBlends(context, "Blended Colors Vertical", 30, bars, LinearGradientModeVertical);
}

} // namespace vistrel
