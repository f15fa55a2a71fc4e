// User pictures: the user's own pictures inside a fixed test frame on the master pattern's 16 x 12 grid.
// The picture list shows all four pictures, each of the others one picture, centred.
#include "patterns/user_pictures.h"

#include "patterns/render_context.h"

#include "drawing/quillon.h"

#include <array>

namespace vistrel {

namespace {

struct CPicturePlace {
    int entry;     // "Image1".."Image4"
    double column; // left edge in grid cells
    double row;    // top edge in grid cells
};

// "My Pattern List": four pictures of 7 x 5 cells that meet edge to edge over the inner 14 x 10 cells.
constexpr std::array<CPicturePlace, 4> kListPlaces{{{1, 1, 1}, {2, 8, 1}, {3, 1, 6}, {4, 8, 6}}};

constexpr std::array<QRgb, 16> kBottomPatches{
    0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF00FFFF, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF,
    0xFF808080, 0xFF800000, 0xFF008000, 0xFF000080, 0xFF008080, 0xFF800080, 0xFF808000, 0xFF404040};

QString PicturePath(const CUserContent& content, int entry) {
    return content.picturePaths[size_t(entry - 1)];
}

} // namespace

void RenderUserPictures(CRenderContext& context) {
    QPainter& dc = context.painter;
    CQuillon& quillon = context.quillon;
    const double W = context.W();
    const double H = context.H();
    const double U = W * 0.0625;
    const double V = H * (1.0 / 12);

    quillon.FillRectangle(dc, 0, 0, W, H, 0xFF000000);

    // The row names one picture entry, or none for all four.
    const int entry = context.parameter.variant;
    if (entry == 0) {
        for (const CPicturePlace& place : kListPlaces) {
            quillon.DrawImage(dc, PicturePath(context.content, place.entry), place.column * U, place.row * V,
                              7 * U, 5 * V, 1);
        }
    } else if (entry >= 1 && entry <= int(context.content.picturePaths.size())) {
        const QRect& c = context.client;
        const int centreX = (c.left() + c.left() + c.width()) / 2;
        const int centreY = (c.top() + c.top() + c.height()) / 2;
        quillon.DrawImage(dc, PicturePath(context.content, entry), centreX, centreY, 14 * U, 10 * V, 0);
    }

    // The frame comes last, so a picture drawn larger than the inner area never covers it.
    quillon.LinearGradient(dc, 0, 0, 16 * U, V, 0xFF000000, 0xFFFFFFFF, 0, LinearGradientModeHorizontal);
    quillon.GradationBar(dc, 0, V, U, 10 * V, 16, GRAY_FALLING, GradationOrientation::Vertical);
    quillon.GradationBar(dc, 15 * U, V, U, 10 * V, 32, GRAY_FALLING, GradationOrientation::Vertical);
    for (int i = 0; i < 16; ++i)
        quillon.FillRectangle(dc, i * U, 11 * V, U, V, kBottomPatches[i]);
}

} // namespace vistrel
