#include "catalogue/pattern_dispatch.h"
#include "catalogue/pattern_table.h"
#include "pattern_pixels.h"
#include "patterns/overscan_ruler.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

constexpr unsigned kWhite = 0xFFFFFF;
constexpr unsigned kBlack = 0x000000;

// The pixel `distance` pixels in from `edge` (0 left, 1 right, 2 top, 3 bottom) and `along` pixels down
// or across from the edge's middle.
unsigned FromEdge(const QImage& image, int edge, int distance, int along) {
    const int w = image.width();
    const int h = image.height();
    switch (edge) {
    case 0:
        return Rgb(image, distance, h / 2 + along);
    case 1:
        return Rgb(image, w - 1 - distance, h / 2 + along);
    case 2:
        return Rgb(image, w / 2 + along, distance);
    default:
        return Rgb(image, w / 2 + along, h - 1 - distance);
    }
}

// At odd sizes too: a white line on every edge, and from each edge a tick at every pixel for the first
// ten pixels and at every fifth up to 50, each as long as the ruler says and no longer; nothing between.
TEST(OverscanRulerTest, TicksStandAtExactDistancesFromEveryEdge) {
    const int pattern = PatternTitled("Overscan Ruler");
    ASSERT_GE(pattern, 0);
    for (const QSize size : {QSize(641, 479), QSize(1023, 767), QSize(1366, 768), QSize(3840, 2160)}) {
        const QImage image = RenderPatternImage(pattern, size, nullptr);
        const int w = size.width();
        const int h = size.height();
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(Rgb(image, x, 0), kWhite) << w << " top " << x;
            ASSERT_EQ(Rgb(image, x, h - 1), kWhite) << w << " bottom " << x;
        }
        for (int y = 0; y < h; ++y) {
            ASSERT_EQ(Rgb(image, 0, y), kWhite) << w << " left " << y;
            ASSERT_EQ(Rgb(image, w - 1, y), kWhite) << w << " right " << y;
        }
        for (int edge = 0; edge < 4; ++edge) {
            for (int d = 1; d <= kRulerReach + 2; ++d) {
                const int length = RulerTickLength(d);
                const bool ticked = d <= kRulerFineTicks || (d % kRulerStep == 0 && d <= kRulerReach);
                EXPECT_EQ(length > 0, ticked) << d;
                EXPECT_EQ(FromEdge(image, edge, d, 0), ticked ? kWhite : kBlack)
                    << w << "x" << h << " edge " << edge << " distance " << d;
                if (!ticked)
                    continue;
                EXPECT_EQ(FromEdge(image, edge, d, length - 1), kWhite)
                    << w << " edge " << edge << " d " << d;
                EXPECT_EQ(FromEdge(image, edge, d, length), kBlack) << w << " edge " << edge << " d " << d;
            }
        }
        // The numbered ticks are the longer ones, and each is shorter than the one before, so the
        // numbers past their ends stay clear.
        for (int d = 2 * kRulerStep; d <= kRulerReach; d += kRulerStep)
            EXPECT_LT(RulerTickLength(d), RulerTickLength(d - kRulerStep));
        EXPECT_GT(RulerTickLength(kRulerReach), RulerTickLength(kRulerFineTicks - 1));
    }
}

TEST(OverscanRulerTest, MiddleCheckerMapsOnePixelToOne) {
    const int pattern = PatternTitled("Overscan Ruler");
    for (const QSize size : {QSize(641, 479), QSize(1366, 768)}) {
        const QImage image = RenderPatternImage(pattern, size, nullptr);
        const QRect checker = RulerCheckerRect(size);
        ASSERT_GT(checker.width(), 16);
        EXPECT_LE(std::abs(checker.center().x() - size.width() / 2), 2);
        for (int y = checker.top(); y <= checker.bottom(); ++y) {
            for (int x = checker.left(); x <= checker.right(); ++x)
                ASSERT_EQ(Rgb(image, x, y), (x + y) % 2 == 0 ? kWhite : kBlack) << x << "," << y;
        }
        EXPECT_EQ(Rgb(image, checker.left(), checker.top()), kWhite);
    }
}

} // namespace
