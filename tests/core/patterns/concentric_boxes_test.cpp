// Concentric boxes (patterns 75..89).
#include "patterns/concentric_boxes.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vistrel;

namespace {

int StepsOf(int pattern) {
    return 16 << ((pattern - 75) % 5);
}

int LevelOf(int box, int steps) {
    return std::min(box * (256 / steps), 255);
}

unsigned Gray(int v) {
    return unsigned(v) * 0x010101u;
}

// The pattern as the plain algorithm paints it: every whole box over the last, outermost first. The
// right half's outermost box of the dual arrangement reaches the last column when the width is odd.
QImage PaintBoxByBox(int pattern, int w, int h) {
    const int steps = StepsOf(pattern);
    const int arrangement = (pattern - 75) / 5; // 0 black outside, 1 white outside, 2 dual
    const double W = w, H = h;
    const double sx = W / (steps + 1), sy = H / (steps + 1);
    const int half = w / 2;
    // A red canvas: any pixel the boxes leave out stays red.
    return Draw(
        w, h,
        [&](CQuillon& q, QPainter& p) {
            for (int i = 0; i * (256 / steps) <= 256; ++i) {
                const double dx = i * sx, dy = i * sy;
                const int level = LevelOf(i, steps);
                if (arrangement < 2) {
                    q.FillRectangle(p, dx * 0.5, dy * 0.5, W - dx, H - dy,
                                    0xFF000000 | Gray(arrangement == 0 ? level : 255 - level));
                    continue;
                }
                q.FillRectangle(p, dx * 0.25, dy * 0.5, half - dx * 0.5, H - dy, 0xFF000000 | Gray(level));
                q.FillRectangle(p, half + dx * 0.25, dy * 0.5, i == 0 ? w - half : half - dx * 0.5, H - dy,
                                0xFF000000 | Gray(255 - level));
            }
        },
        0xFFFF0000);
}

struct Size {
    int w;
    int h;
};

} // namespace

// Painting ring by ring must give exactly the pixels of painting each box over the last.
TEST(ConcentricBoxes, EveryPixelMatchesBoxByBoxPainting) {
    for (const Size size : {Size{1280, 1024}, Size{1366, 768}, Size{1023, 767}, Size{1, 1}, Size{2, 1},
                            Size{3, 7}, Size{17, 5}, Size{640, 3}, Size{257, 258}}) {
        for (int pattern = 75; pattern <= 89; ++pattern) {
            SCOPED_TRACE(testing::Message() << pattern << " at " << size.w << "x" << size.h);
            const QImage image = Render(pattern, size.w, size.h);
            EXPECT_TRUE(image == PaintBoxByBox(pattern, size.w, size.h));
        }
    }
}

// Along the horizontal middle line, the first pixel of each ring has the ring's level, so every level
// of the ladder shows, in order, with the last box at 255 instead of 256.
TEST(ConcentricBoxes, EachBoxHasItsLevel) {
    for (const Size size : {Size{1280, 1024}, Size{1920, 1080}}) {
        for (int pattern = 75; pattern <= 84; ++pattern) {
            const int steps = StepsOf(pattern);
            const bool whiteOutside = pattern >= 80;
            const QImage image = Render(pattern, size.w, size.h);
            const double ring = double(size.w) / (steps + 1) / 2;
            for (int i = 0; i <= steps; ++i) {
                const int x = int(std::ceil(i * ring - 0.5));
                const int level = LevelOf(i, steps);
                EXPECT_EQ(Rgb(image, x, size.h / 2), Gray(whiteOutside ? 255 - level : level))
                    << pattern << " box " << i << " at " << size.w << "x" << size.h;
            }
        }
    }
}

TEST(ConcentricBoxes, LevelLadders) {
    // 16 steps: 0, 16, ..., 240 and then 255, a last step of 15.
    EXPECT_EQ(LevelOf(15, 16), 240);
    EXPECT_EQ(LevelOf(16, 16), 255);
    const QImage image = Render(75, 1280, 1024);
    EXPECT_EQ(Rgb(image, 640, 512), 0xFFFFFFu);
    const double ring = 1280.0 / 17 / 2;
    EXPECT_EQ(Rgb(image, int(std::ceil(15 * ring)), 512), Gray(240));

    // 256 steps: the two innermost boxes are both 255, the one outside them 254.
    const QImage fine = Render(79, 1280, 1024);
    const double fineRing = 1280.0 / 257 / 2;
    EXPECT_EQ(Rgb(fine, 640, 512), 0xFFFFFFu);
    EXPECT_EQ(Rgb(fine, int(std::ceil(255 * fineRing)), 512), 0xFFFFFFu);
    EXPECT_EQ(Rgb(fine, int(std::ceil(254 * fineRing)), 512), Gray(254));
}

// Box 1 of pattern 75 at 1280x1024 is (37.647, 30.117, 1204.705, 963.764) in #101010; a pixel belongs
// to it when its centre lies inside.
TEST(ConcentricBoxes, FractionalEdgesFollowPixelCentres) {
    const QImage image = Render(75, 1280, 1024);
    EXPECT_EQ(Rgb(image, 37, 512), 0x000000u);
    EXPECT_EQ(Rgb(image, 38, 512), 0x101010u);
    EXPECT_EQ(Rgb(image, 1241, 512), 0x101010u);
    EXPECT_EQ(Rgb(image, 1242, 512), 0x000000u);
    EXPECT_EQ(Rgb(image, 640, 29), 0x000000u);
    EXPECT_EQ(Rgb(image, 640, 30), 0x101010u);
    EXPECT_EQ(Rgb(image, 640, 993), 0x101010u); // 30.117 + 963.764 = 993.88
    EXPECT_EQ(Rgb(image, 640, 994), 0x000000u);
}

TEST(ConcentricBoxes, OutsideAndCentreOfEachArrangement) {
    for (const Size size : {Size{1280, 1024}, Size{1366, 768}, Size{1023, 767}}) {
        const int w = size.w, h = size.h;
        for (int k = 0; k < 5; ++k) {
            const QImage black = Render(75 + k, w, h);
            EXPECT_EQ(Rgb(black, 0, 0), 0x000000u);
            EXPECT_EQ(Rgb(black, w - 1, h - 1), 0x000000u);
            EXPECT_EQ(Rgb(black, w / 2, h / 2), 0xFFFFFFu);

            const QImage white = Render(80 + k, w, h);
            EXPECT_EQ(Rgb(white, 0, 0), 0xFFFFFFu);
            EXPECT_EQ(Rgb(white, w - 1, h - 1), 0xFFFFFFu);
            EXPECT_EQ(Rgb(white, w / 2, h / 2), 0x000000u);

            // Left half black outside and white in its centre, right half the other way round; the
            // right half's white border runs to the last column also when the width is odd.
            const QImage dual = Render(85 + k, w, h);
            EXPECT_EQ(Rgb(dual, 0, 0), 0x000000u);
            EXPECT_EQ(Rgb(dual, w / 2 - 1, h / 2), 0x000000u);
            EXPECT_EQ(Rgb(dual, w / 4, h / 2), 0xFFFFFFu);
            EXPECT_EQ(Rgb(dual, w / 2, h / 2), 0xFFFFFFu);
            EXPECT_EQ(Rgb(dual, w / 2 + w / 4, h / 2), 0x000000u);
            EXPECT_EQ(CountOther(dual, QRect(w - 1, 0, 1, h), 0xFFFFFFFF), 0) << 85 + k << " at " << w;
        }
    }
}

// Both halves reach their centre box in the same number of steps: the innermost box of each half is
// half as wide as in the single arrangement and centred in its half.
TEST(ConcentricBoxes, DualInnermostBoxesAreCentredInTheirHalves) {
    const QImage image = Render(85, 1360, 1020); // sx = 80, sy = 60
    // Innermost box of the left half: x from 16 * 80 / 4 = 320 to 680 - 320 = 360, y 480..540.
    EXPECT_EQ(CountOther(image, QRect(320, 480, 40, 60), 0xFFFFFFFF), 0);
    EXPECT_EQ(Rgb(image, 319, 500), Gray(240));
    EXPECT_EQ(Rgb(image, 360, 500), Gray(240));
    EXPECT_EQ(Rgb(image, 340, 479), Gray(240));
    EXPECT_EQ(Rgb(image, 340, 540), Gray(240));
    // And of the right half, black: x 1000..1040.
    EXPECT_EQ(CountOther(image, QRect(1000, 480, 40, 60), 0xFF000000), 0);
    EXPECT_EQ(Rgb(image, 999, 500), Gray(15));
    EXPECT_EQ(Rgb(image, 1040, 500), Gray(15));
}

TEST(ConcentricBoxes, TinyClientsShowTheCentre) {
    for (int pattern = 75; pattern <= 89; ++pattern) {
        const QImage image = Render(pattern, 1, 1);
        // One pixel: its centre lies in every box; in the dual arrangement the left half has no column.
        const unsigned expected = pattern >= 80 && pattern <= 84 ? 0x000000u : 0xFFFFFFu;
        EXPECT_EQ(Rgb(image, 0, 0), expected) << pattern;
    }
}

// A painter that does not draw straight onto the surface gets the same boxes by plain ring filling.
TEST(ConcentricBoxes, TransformedPainterGetsTheSamePixels) {
    for (int pattern : {75, 79, 84, 85, 89}) {
        const QImage expected = Render(pattern, 1023, 767);
        QImage surface(1030, 770, QImage::Format_RGB32);
        surface.fill(0xFFFF0000);
        CQuillon quillon;
        const CUserContent content;
        QPainter painter(&surface);
        painter.translate(5, 2);
        CRenderContext context{
            painter, surface, QRect(0, 0, 1023, 767), quillon, FindPatternRow(pattern)->parameter, content};
        RenderConcentricBoxes(context);
        painter.end();
        EXPECT_TRUE(surface.copy(5, 2, 1023, 767) == expected) << pattern;
        EXPECT_EQ(CountOther(surface, QRect(0, 0, 1030, 2), 0xFFFF0000), 0) << pattern;
    }
}
