// Colour balance patches: on black, a grid of named colour patches under a title, each patch
// labelled with its colour's name in its top-left corner.
#include "patterns/color_balance_patches.h"

#include "patterns/render_context.h"
#include "patterns/solid_fills.h"

#include "drawing/quillon.h"
#include "patterns/text_face.h"

#include <array>
#include <iterator>
#include <vector>

namespace vistrel {

namespace {

constexpr ARGB kGridBackground = 0xFF000000;
constexpr ARGB kGridTitleColor = 0xFFFFFFFF;
constexpr ARGB kLightLabel = 0xFFFFFFFF;
constexpr ARGB kGrayLabel = 0xFFA9A9A9;
constexpr double kTextSize = 12;
const QString kFont = QString::fromLatin1(CTextFace::kFamily);

// Row by row, left to right.
constexpr std::array<ColorPatch, 16> kStandardColors{{
    {"White", 0xFFFFFFFF},
    {"Yellow", 0xFFFFFF00},
    {"Cyan", 0xFF00FFFF},
    {"Magenta", 0xFFFF00FF},
    {"Green", 0xFF00FF00},
    {"Red", 0xFFFF0000},
    {"Blue", 0xFF0000FF},
    {"Black", 0xFF000000},
    {"Dim White", 0xFFBFBFBF},
    {"Low Yellow", 0xFF7F7F00},
    {"Low Cyan", 0xFF007F7F},
    {"Low Magenta", 0xFF7F007F},
    {"Low Green", 0xFF007F00},
    {"Low Red", 0xFF7F0000},
    {"Low Blue", 0xFF00007F},
    {"Low White", 0xFF7F7F7F},
}};

// Intensities 0x3F, 0x7F, 0xBF, 0xFF: "Dark", "Low", "Dim", full.
constexpr std::array<ColorPatch, 16> kPrimaryColors{{
    {"Dark Red", 0xFF3F0000},
    {"Low Red", 0xFF7F0000},
    {"Dim Red", 0xFFBF0000},
    {"Red", 0xFFFF0000},
    {"Dark Green", 0xFF003F00},
    {"Low Green", 0xFF007F00},
    {"Dim Green", 0xFF00BF00},
    {"Green", 0xFF00FF00},
    {"Dark Blue", 0xFF00003F},
    {"Low Blue", 0xFF00007F},
    {"Dim Blue", 0xFF0000BF},
    {"Blue", 0xFF0000FF},
    {"Dark Gray", 0xFF3F3F3F},
    {"Low Gray", 0xFF7F7F7F},
    {"Dim Gray", 0xFFBFBFBF},
    {"White", 0xFFFFFFFF},
}};

// Web colours as this pattern has always shown them: "Green" is #00FF00 and "Snow" #FAFAFA.
constexpr std::array<ColorPatch, 36> kInternetColors{{
    {"Aquamarine", 0xFF7FFFD4},  {"Beige", 0xFFF5F5DC},     {"BlueViolet", 0xFF8A2BE2},
    {"Brown", 0xFFA52A2A},       {"Chocolate", 0xFFD2691E}, {"Crimson", 0xFFDC143C},
    {"ForestGreen", 0xFF228B22}, {"Gainsboro", 0xFFDCDCDC}, {"Gold", 0xFFFFD700},
    {"Green", 0xFF00FF00},       {"IndianRed", 0xFFCD5C5C}, {"Indigo", 0xFF4B0082},
    {"Ivory", 0xFFFFFFF0},       {"Khaki", 0xFFF0E68C},     {"Lavender", 0xFFE6E6FA},
    {"Linen", 0xFFFAF0E6},       {"Maroon", 0xFF800000},    {"MidnightBlue", 0xFF191970},
    {"Mistyrose", 0xFFFFE4E1},   {"Navy", 0xFF000080},      {"Olive", 0xFF808000},
    {"Orange", 0xFFFFA500},      {"OrangeRed", 0xFFFF4500}, {"Orchid", 0xFFDA70D6},
    {"Peru", 0xFFCD853F},        {"Purple", 0xFF800080},    {"Salmon", 0xFFFA8072},
    {"SeaGreen", 0xFF2E8B57},    {"Silver", 0xFFC0C0C0},    {"SkyBlue", 0xFF87CEEB},
    {"Snow", 0xFFFAFAFA},        {"Tan", 0xFFD2B48C},       {"Tomato", 0xFFFF6347},
    {"Turquoise", 0xFF40E0D0},   {"Violet", 0xFFEE82EE},    {"Wheat", 0xFFF5DEB3},
}};

struct CPatchGrid {
    const char* title;
    int columns; // and as many rows
    int margin;  // around each patch; also the height of the title band
    const ColorPatch* patches;
};

// The patch sets in the order the pattern rows number them.
const CPatchGrid kGrids[] = {{"Standard Colors", 4, 20, kStandardColors.data()},
                             {"Primary Colors", 4, 20, kPrimaryColors.data()},
                             {"Internet Colors", 6, 14, kInternetColors.data()}};

void DrawPatchGrid(CRenderContext& context, const CPatchGrid& grid) {
    CQuillon& q = context.quillon;
    QPainter& dc = context.painter;
    const int W = context.W();
    const int H = context.H();
    const int cellWidth = W / grid.columns;
    const int cellHeight = H / grid.columns;
    const double m = grid.margin;
    const double width = cellWidth - 2 * m;
    const double height = cellHeight - 2 * m;
    // A window too small for the patches stays black: a title cut to pieces would only be noise.
    if (width <= 0 || height <= 0) {
        q.FillRectangle(dc, 0, 0, W, H, kGridBackground);
        return;
    }
    std::vector<QRect> rects;
    std::vector<CSolidFill> patches;
    for (int i = 0; i < grid.columns; ++i) {
        for (int j = 0; j < grid.columns; ++j) {
            const QRect r =
                CQuillon::PixelRect(double(j) * cellWidth + m, double(i) * cellHeight + m, width, height);
            rects.push_back(r);
            patches.push_back({r, grid.patches[i * grid.columns + j].color});
        }
    }
    std::vector<CSolidFill> fills = Around(context.client, rects, kGridBackground);
    fills.insert(fills.end(), patches.begin(), patches.end());
    FillSolids(context, fills);

    q.DrawString(dc, 0, 0, W, grid.margin, QString::fromLatin1(grid.title), kFont, kTextSize, FontStyleBold,
                 kGridTitleColor, StringAlignmentCenter, StringAlignmentCenter,
                 TextRenderingHintSystemDefault);
    // Each label stays inside its own patch.
    for (int i = 0; i < grid.columns; ++i) {
        for (int j = 0; j < grid.columns; ++j) {
            const ColorPatch& patch = grid.patches[i * grid.columns + j];
            q.DrawString(dc, double(j) * cellWidth + m, double(i) * cellHeight + m, width, height,
                         QString::fromLatin1(patch.name), kFont, kTextSize, FontStyleBold,
                         PatchLabelColor(patch.color), StringAlignmentNear, StringAlignmentNear,
                         TextRenderingHintSystemDefault);
        }
    }
}

} // namespace

// Weighs blue most, then green, then red, as the pattern always has: so gray labels on blue and cyan
// but white ones on yellow.
ARGB PatchLabelColor(ARGB color) {
    const long number = long(qBlue(color)) * 65536 + long(qGreen(color)) * 256 + long(qRed(color));
    return number > 15000000 ? kGrayLabel : kLightLabel;
}

std::vector<ColorPatch> ColorPatches(int set) {
    if (set < 0 || set >= int(std::size(kGrids)))
        return {};
    const CPatchGrid& grid = kGrids[set];
    return {grid.patches, grid.patches + grid.columns * grid.columns};
}

void RenderColorBalance(CRenderContext& context) {
    const int set = context.parameter.variant;
    if (set >= 0 && set < int(std::size(kGrids)))
        DrawPatchGrid(context, kGrids[set]);
}

} // namespace vistrel
