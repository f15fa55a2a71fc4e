// Gray and colour scales and the gray balance frame, checked pixel by pixel against a model built from
// the pattern descriptions: bars split the screen by pixel centres, band i of N spans
// [i*len/N, (i+1)*len/N), levels are round(i*255/(N-1)).
#include "pattern_pixels.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vistrel;

namespace {

constexpr QRgb kSentinel = 0xFF123456;

// Which channels a ramp lights, and whether it starts at black.
struct Ramp {
    bool r, g, b;
    bool rising;
};
constexpr Ramp kGrayUp{true, true, true, true}, kRedUp{true, false, false, true},
    kGreenUp{false, true, false, true}, kBlueUp{false, false, true, true}, kYellowUp{true, true, false, true},
    kMagentaUp{true, false, true, true}, kCyanUp{false, true, true, true};
constexpr Ramp Down(Ramp ramp) {
    return {ramp.r, ramp.g, ramp.b, false};
}

struct ScaleFamily {
    int first;              // the 16-step member; the next four have 32, 64, 128, 256 steps
    bool rampAlongX;        // the ramp runs left to right, the bars are stacked top to bottom
    double fraction;        // each bar's share of the screen across the ramps
    std::vector<Ramp> bars; // in drawing order: top to bottom or left to right
};

const std::vector<ScaleFamily>& Families() {
    static const std::vector<ScaleFamily> families{
        {37, true, 0.25, {kGrayUp, kRedUp, kGreenUp, kBlueUp}},
        {42, true, 0.14285714285714285, {kRedUp, kGreenUp, kBlueUp, kYellowUp, kMagentaUp, kCyanUp, kGrayUp}},
        {49, false, 0.25, {Down(kGrayUp), Down(kRedUp), Down(kGreenUp), Down(kBlueUp)}},
        {54,
         false,
         0.14285714285714285,
         {Down(kRedUp), Down(kGreenUp), Down(kBlueUp), Down(kYellowUp), Down(kMagentaUp), Down(kCyanUp),
          Down(kGrayUp)}},
        {63, true, 1.0, {kGrayUp}},
        {69, false, 1.0, {kGrayUp}},
    };
    return families;
}

int Level(int band, int steps) {
    return int(std::lround(band * 255.0 / (steps - 1)));
}

unsigned RampColor(const Ramp& ramp, int band, int steps) {
    const unsigned v = ramp.rising ? Level(band, steps) : 255 - Level(band, steps);
    return (ramp.r ? v << 16 : 0) | (ramp.g ? v << 8 : 0) | (ramp.b ? v : 0);
}

// The bar whose span across the ramps holds the pixel centre c; -1 for none.
int BarAt(double c, double band, int bars) {
    for (int i = 0; i < bars; ++i) {
        if (c >= i * band && c < i * band + band)
            return i;
    }
    return -1;
}

// Compares every pixel with the model; returns the first mismatch as text, empty when all match.
std::string CompareWithModel(const QImage& image, const ScaleFamily& family, int steps) {
    const int W = image.width(), H = image.height();
    const int along = family.rampAlongX ? W : H;
    const int across = family.rampAlongX ? H : W;
    const double band = across * family.fraction;
    std::vector<int> barOf(across), stepOf(along);
    for (int p = 0; p < across; ++p)
        barOf[p] = BarAt(p + 0.5, band, int(family.bars.size()));
    for (int p = 0; p < along; ++p)
        stepOf[p] = int(std::floor((p + 0.5) * steps / along));
    for (int y = 0; y < H; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < W; ++x) {
            const int bar = barOf[family.rampAlongX ? y : x];
            const int step = stepOf[family.rampAlongX ? x : y];
            const unsigned expected =
                bar < 0 ? kSentinel & 0xFFFFFFu : RampColor(family.bars[bar], step, steps);
            if ((line[x] & 0xFFFFFFu) != expected) {
                char text[160];
                std::snprintf(text, sizeof text, "pixel (%d, %d) is %06X, expected %06X", x, y,
                              line[x] & 0xFFFFFFu, expected);
                return text;
            }
        }
    }
    return {};
}

// 1920x1080 has tests of its own below.
const QSize kSizes[] = {{1280, 1024}, {1366, 768}, {1023, 767}, {1, 1}, {3, 2}, {7, 5}, {1, 768}, {1366, 1}};

} // namespace

// Every pixel of every scale at every size is the colour of its bar's band: no gaps between bars or
// bands, no blended edges, nothing left unpainted (the surface starts in a colour no scale has).
TEST(ScalesTest, EveryPixelMatchesTheModel) {
    constexpr int kSteps[] = {16, 32, 64, 128, 256};
    for (const ScaleFamily& family : Families()) {
        for (int place = 0; place < 5; ++place) {
            const int pattern = family.first + place;
            for (const QSize& size : kSizes) {
                const QImage image = RenderOn(pattern, size.width(), size.height(), kSentinel);
                EXPECT_EQ(CompareWithModel(image, family, kSteps[place]), "")
                    << "pattern " << pattern << " at " << size.width() << "x" << size.height();
            }
        }
    }
}

TEST(ScalesTest, GrayScale16StepsAt1920x1080ShowsBandsOf120Pixels) {
    const QImage image = Render(63, 1920, 1080);
    for (int band = 0; band < 16; ++band) {
        const QRect columns(band * 120, 0, 120, 1080);
        EXPECT_EQ(Colours(image, columns), std::set<unsigned>{band * 17u * 0x010101u}) << "band " << band;
    }
}

// The first bar of each scale shows exactly its step count of levels, in order along the ramp.
TEST(ScalesTest, StepCountsAlongTheRamp) {
    struct Case {
        int pattern;
        int steps;
        bool alongX;
        unsigned first, last; // the first and last colour of the first bar
    };
    const Case cases[] = {
        {37, 16, true, 0x000000, 0xFFFFFF},   {41, 256, true, 0x000000, 0xFFFFFF},
        {42, 16, true, 0x000000, 0xFF0000},   {46, 256, true, 0x000000, 0xFF0000},
        {49, 16, false, 0xFFFFFF, 0x000000},  {53, 256, false, 0xFFFFFF, 0x000000},
        {54, 16, false, 0xFF0000, 0x000000},  {58, 256, false, 0xFF0000, 0x000000},
        {63, 16, true, 0x000000, 0xFFFFFF},   {64, 32, true, 0x000000, 0xFFFFFF},
        {65, 64, true, 0x000000, 0xFFFFFF},   {66, 128, true, 0x000000, 0xFFFFFF},
        {67, 256, true, 0x000000, 0xFFFFFF},  {69, 16, false, 0x000000, 0xFFFFFF},
        {73, 256, false, 0x000000, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        const QImage image = Render(c.pattern, 1920, 1080);
        const int length = c.alongX ? 1920 : 1080;
        std::vector<unsigned> levels;
        for (int p = 0; p < length; ++p) {
            const unsigned color = c.alongX ? Rgb(image, p, 0) : Rgb(image, 0, p);
            if (levels.empty() || levels.back() != color)
                levels.push_back(color);
        }
        EXPECT_EQ(int(levels.size()), c.steps) << "pattern " << c.pattern;
        EXPECT_EQ(levels.front(), c.first) << "pattern " << c.pattern;
        EXPECT_EQ(levels.back(), c.last) << "pattern " << c.pattern;
    }
}

TEST(ScalesTest, GrayScale256StepsShows256LevelsLeftToRight) {
    for (const QSize& size : {QSize(1920, 1080), QSize(1366, 768), QSize(1023, 767)}) {
        const QImage image = Render(67, size.width(), size.height());
        int previous = -1;
        std::set<int> levels;
        for (int x = 0; x < size.width(); ++x) {
            const int level = qRed(image.pixel(x, size.height() / 2));
            EXPECT_GE(level, previous) << "x " << x;
            previous = level;
            levels.insert(level);
        }
        EXPECT_EQ(levels.size(), 256u) << size.width() << "x" << size.height();
    }
}

TEST(ScalesTest, BarEdgesAt1280x1024) {
    // 4 colours: bars 256 high at y = 0, 256, 512, 768; at the right end gray, red, green, blue.
    const QImage four = Render(37, 1280, 1024);
    EXPECT_EQ(Rgb(four, 1279, 255), 0xFFFFFFu);
    EXPECT_EQ(Rgb(four, 1279, 256), 0xFF0000u);
    EXPECT_EQ(Rgb(four, 1279, 511), 0xFF0000u);
    EXPECT_EQ(Rgb(four, 1279, 512), 0x00FF00u);
    EXPECT_EQ(Rgb(four, 1279, 768), 0x0000FFu);
    // 7 colours: bars 146.2857 high; the row whose centre lies past the edge belongs to the next bar.
    const QImage seven = Render(42, 1280, 1024);
    EXPECT_EQ(Rgb(seven, 1279, 145), 0xFF0000u);
    EXPECT_EQ(Rgb(seven, 1279, 146), 0x00FF00u);
    EXPECT_EQ(Rgb(seven, 1279, 292), 0x00FF00u); // 292.57 is the edge
    EXPECT_EQ(Rgb(seven, 1279, 293), 0x0000FFu);
    EXPECT_EQ(Rgb(seven, 1279, 1023), 0xFFFFFFu);
}

// The vertical colour scales are light at the top, the vertical gray scale dark at the top.
TEST(ScalesTest, VerticalScalesStartLightOrDark) {
    EXPECT_EQ(Rgb(Render(49, 1366, 768), 0, 0), 0xFFFFFFu);
    EXPECT_EQ(Rgb(Render(49, 1366, 768), 0, 767), 0x000000u);
    EXPECT_EQ(Rgb(Render(54, 1366, 768), 1365, 0), 0xFFFFFFu);
    EXPECT_EQ(Rgb(Render(69, 1366, 768), 0, 0), 0x000000u);
    EXPECT_EQ(Rgb(Render(69, 1366, 768), 0, 767), 0xFFFFFFu);
}

// A single pixel shows the band whose span holds its centre.
TEST(ScalesTest, OnePixelShowsTheMiddleBand) {
    EXPECT_EQ(Rgb(Render(63, 1, 1), 0, 0), 0x888888u); // band 8 of 16
    EXPECT_EQ(Rgb(Render(67, 1, 1), 0, 0), 0x808080u); // band 128 of 256
    EXPECT_EQ(Rgb(Render(37, 1, 1), 0, 0), 0x008800u); // bar 2 of 4 is green
    EXPECT_EQ(Rgb(Render(61, 1, 1), 0, 0), 0x333333u);
}

namespace {

// The gray balance frame worked out from its description.
unsigned GrayBalanceAt(int W, int H, int x, int y) {
    const int xl = int(W * 0.1), yt = int(H * 0.1), xr = int(W - W * 0.1), yb = int(H - H * 0.1);
    const int h = (yb - yt) / 2;
    const QRect panel(W / 4, H / 4, W / 2, H / 2);
    if (panel.contains(x, y))
        return 0xFFFFFF;
    const int width = xr - xl;
    const int band = width > 0 ? int(std::floor((x - xl + 0.5) * 16 / width)) : 0;
    if (x >= xl && x < xr && y >= yt && y < yt + h)
        return Level(band, 16) * 0x010101u;
    const int lower = (yt + yb) / 2;
    if (x >= xl && x < xr && y >= lower && y < lower + h)
        return (255 - Level(band, 16)) * 0x010101u;
    return 0x333333;
}

} // namespace

TEST(GrayBalanceTest, EveryPixelMatchesTheModel) {
    for (const QSize& size : kSizes) {
        const QImage image = RenderOn(61, size.width(), size.height(), kSentinel);
        int mismatches = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                mismatches += Rgb(image, x, y) != GrayBalanceAt(size.width(), size.height(), x, y);
        EXPECT_EQ(mismatches, 0) << size.width() << "x" << size.height();
    }
}

TEST(GrayBalanceTest, FrameAt1280x1024) {
    const QImage image = Render(61, 1280, 1024);
    EXPECT_EQ(Rgb(image, 127, 102), 0x333333u);  // left of xl = 128
    EXPECT_EQ(Rgb(image, 128, 101), 0x333333u);  // above yt = 102
    EXPECT_EQ(Rgb(image, 128, 102), 0x000000u);  // the upper bar starts black
    EXPECT_EQ(Rgb(image, 1151, 510), 0xFFFFFFu); // and ends white at y = 510
    EXPECT_EQ(Rgb(image, 128, 511), 0xFFFFFFu);  // the lower bar starts white at y = 511
    EXPECT_EQ(Rgb(image, 1151, 919), 0x000000u); // and ends black at y = 919
    EXPECT_EQ(Rgb(image, 128, 920), 0x333333u);  // row 920 keeps the dark gray
    EXPECT_EQ(Rgb(image, 1152, 300), 0x333333u); // right of xr = 1152
    EXPECT_EQ(Rgb(image, 192, 102), 0x111111u);  // 16 bands of 64 pixels
    EXPECT_EQ(CountOther(image, QRect(320, 256, 640, 512), 0xFFFFFF), 0);
    EXPECT_EQ(Rgb(image, 319, 300), 0x222222u); // the upper bar's third band, left of the panel
    EXPECT_EQ(Rgb(image, 960, 700), 0x222222u); // the lower bar's fourteenth band, right of the panel
}

// A client of no width or height draws nothing, whatever the surface under it.
TEST(ScalesTest, EmptyClientDrawsNothing) {
    for (int pattern : {37, 42, 49, 54, 61, 63, 69, 41, 46, 53, 58, 67, 73}) {
        for (const QRect& client : {QRect(0, 0, 0, 0), QRect(0, 0, 0, 8), QRect(0, 0, 8, 0)}) {
            const QImage image = RenderOn(pattern, 8, 8, kSentinel, client);
            EXPECT_EQ(CountOther(image, image.rect(), kSentinel), 0) << "pattern " << pattern;
        }
    }
}
