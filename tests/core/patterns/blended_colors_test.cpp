// The blended colours: six bars once around the hue circle, horizontal (47) or vertical (59).
#include "pattern_pixels.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

using namespace vistrel;

namespace {

constexpr std::array<unsigned, 7> kHues{0xFF00FF, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF};

struct BlendPattern {
    int pattern;
    bool horizontal; // bars stacked top to bottom, blending left to right
    int titleHeight;
};

const BlendPattern kPatterns[] = {{47, true, 15}, {59, false, 30}};

// Bar i as the pattern describes it, in pixels by the centre rule.
QRect BarRect(const BlendPattern& p, int W, int H, int i) {
    if (p.horizontal) {
        const double band = H * 0.16666666666666666;
        return CentreRect(30, i * band + 15, W - 60, band - 30);
    }
    const double band = W * 0.16666666666666666;
    return CentreRect(i * band + 15, 30, band - 30, H - 60);
}

int Channel(unsigned c, int shift) {
    return int(c >> shift & 0xFF);
}

// Along the bar every channel moves monotonically from colour 1 to colour 2, ending within one level
// of each; across the bar every line is one colour.
std::string CheckBar(const QImage& image, const QRect& bar, bool horizontal, unsigned from, unsigned to) {
    const int n = horizontal ? bar.width() : bar.height();
    std::vector<unsigned> colors(n);
    for (int k = 0; k < n; ++k) {
        const QRect line = horizontal ? QRect(bar.left() + k, bar.top(), 1, bar.height())
                                      : QRect(bar.left(), bar.top() + k, bar.width(), 1);
        const std::set<unsigned> seen = Colours(image, line);
        if (seen.size() != 1)
            return "line " + std::to_string(k) + " is not one colour";
        colors[k] = *seen.begin();
    }
    for (int shift : {16, 8, 0}) {
        const int a = Channel(from, shift), b = Channel(to, shift);
        if (std::abs(Channel(colors.front(), shift) - a) > 1 ||
            std::abs(Channel(colors.back(), shift) - b) > 1)
            return "ends are off in channel " + std::to_string(shift);
        for (int k = 1; k < n; ++k) {
            const int step = Channel(colors[k], shift) - Channel(colors[k - 1], shift);
            if ((b >= a && step < 0) || (b <= a && step > 0))
                return "not monotone at " + std::to_string(k);
        }
    }
    return {};
}

const QSize kSizes[] = {{1280, 1024}, {1920, 1080}, {1366, 768}, {1023, 767}, {400, 250}};

} // namespace

// Six smooth bars with exact edges, each ending in the colour the next starts with; everything else
// below the title strip is black.
TEST(BlendsTest, BarsBlendAroundTheHueCircle) {
    for (const BlendPattern& p : kPatterns) {
        for (const QSize& size : kSizes) {
            const int W = size.width(), H = size.height();
            const QImage image = RenderOn(p.pattern, W, H, 0xFF123456);
            const std::string where =
                "pattern " + std::to_string(p.pattern) + " at " + std::to_string(W) + "x" + std::to_string(H);
            QImage rest = image.copy();
            for (int i = 0; i < 6; ++i) {
                const QRect bar = BarRect(p, W, H, i);
                ASSERT_FALSE(bar.isEmpty()) << where;
                EXPECT_EQ(CheckBar(image, bar, p.horizontal, kHues[i], kHues[i + 1]), "")
                    << where << ", bar " << i;
                QPainter(&rest).fillRect(bar, Qt::black);
            }
            EXPECT_EQ(CountOther(rest, QRect(0, p.titleHeight, W, H - p.titleHeight), 0), 0) << where;
        }
    }
}

TEST(BlendsTest, EdgesAt1280x1024) {
    const QImage horizontal = Render(47, 1280, 1024);
    // Bar 0 is (30, 15, 1220, 140.67): columns 30..1249, rows 15..155.
    EXPECT_EQ(Rgb(horizontal, 30, 15), 0xFF00FFu);
    EXPECT_EQ(Rgb(horizontal, 1249, 155), 0xFF0000u);
    EXPECT_EQ(Rgb(horizontal, 29, 100), 0u);
    EXPECT_EQ(Rgb(horizontal, 1250, 100), 0u);
    EXPECT_EQ(Rgb(horizontal, 600, 156), 0u);
    // Bar 5 runs from y = 868.33 to 1009; the bottom 15 rows stay black.
    EXPECT_EQ(Rgb(horizontal, 30, 867), 0u);
    EXPECT_EQ(Rgb(horizontal, 30, 868), 0x0000FFu);
    EXPECT_EQ(Rgb(horizontal, 1249, 1008), 0xFF00FFu);
    EXPECT_EQ(CountOther(horizontal, QRect(0, 1009, 1280, 15), 0), 0);

    const QImage vertical = Render(59, 1280, 1024);
    // Bar 0 is (15, 30, 183.33, 964): columns 15..197, rows 30..993.
    EXPECT_EQ(Rgb(vertical, 15, 30), 0xFF00FFu);
    EXPECT_EQ(Rgb(vertical, 197, 993), 0xFF0000u);
    EXPECT_EQ(Rgb(vertical, 198, 500), 0u);
    EXPECT_EQ(Rgb(vertical, 100, 994), 0u);
    // Bar 5 runs from x = 1081.67 to 1265; the right 15 columns stay black.
    EXPECT_EQ(Rgb(vertical, 1081, 500), 0u);
    EXPECT_EQ(Rgb(vertical, 1082, 30), 0x0000FFu);
    EXPECT_EQ(Rgb(vertical, 1264, 993), 0xFF00FFu);
    EXPECT_EQ(CountOther(vertical, QRect(1265, 0, 15, 1024), 0), 0);
}

// The white title is centred across the top and stays inside its strip.
TEST(BlendsTest, TitleCentredInItsStrip) {
    for (const BlendPattern& p : kPatterns) {
        for (const QSize& size : kSizes) {
            const QImage image = Render(p.pattern, size.width(), size.height());
            int left = size.width(), right = -1;
            std::set<unsigned> colors;
            for (int y = 0; y < p.titleHeight; ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    if (Rgb(image, x, y) != 0) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        colors.insert(Rgb(image, x, y));
                    }
                }
            }
            const std::string where =
                "pattern " + std::to_string(p.pattern) + " at " + std::to_string(size.width());
            ASSERT_GE(right, left) << where;
            EXPECT_NEAR((left + right + 1) / 2.0, size.width() / 2.0, 2.0) << where;
            EXPECT_EQ(*colors.rbegin(), 0xFFFFFFu) << where;
            // Only grays: white text anti-aliased on black.
            for (unsigned c : colors)
                EXPECT_TRUE(Channel(c, 16) == Channel(c, 8) && Channel(c, 8) == Channel(c, 0)) << where;
        }
    }
}

// A window too small for any bar stays plain black, without a title cut to pieces; an empty client
// draws nothing at all.
TEST(BlendsTest, TooSmallForBars) {
    const struct {
        int pattern;
        QSize size;
    } cases[] = {
        {47, {1, 1}}, {47, {2, 2}}, {47, {60, 1000}},  {47, {1000, 180}},
        {59, {1, 1}}, {59, {3, 3}}, {59, {180, 1000}}, {59, {1000, 60}},
    };
    for (const auto& c : cases) {
        const QImage image = RenderOn(c.pattern, c.size.width(), c.size.height(), 0xFF123456);
        EXPECT_EQ(CountOther(image, image.rect(), 0), 0)
            << c.pattern << " at " << c.size.width() << "x" << c.size.height();
    }
    for (int pattern : {47, 59}) {
        for (const QRect& client : {QRect(0, 0, 0, 0), QRect(0, 0, 0, 40), QRect(0, 0, 40, 0)}) {
            const QImage image = RenderOn(pattern, 40, 40, 0xFF123456, client);
            EXPECT_EQ(CountOther(image, image.rect(), 0x123456), 0) << pattern;
        }
    }
    // Just past the limit the bars appear, one line thick.
    const QImage thin = Render(47, 1000, 187);
    EXPECT_EQ(Rgb(thin, 30, 15), 0xFF00FFu);
    EXPECT_EQ(Rgb(thin, 30, 16), 0u);
}

TEST(BlendsTest, PaintEveryPixelWhateverWasThere) {
    for (int pattern : {47, 59}) {
        for (const QSize& size : {QSize(1280, 1024), QSize(1366, 768), QSize(1023, 767), QSize(1000, 187),
                                  QSize(1, 1), QSize(100, 60)})
            EXPECT_TRUE(PaintsEveryPixel(pattern, size.width(), size.height()))
                << "pattern " << pattern << " at " << size.width() << "x" << size.height();
    }
}
