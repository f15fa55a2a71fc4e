// The colour balance patches: a grid of named patches under a title on black.
#include "pattern_pixels.h"
#include "test_support.h"

#include "patterns/color_balance_patches.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace vistrel;

namespace {

// The patch set a colour balance pattern shows.
int PatchSet(int pattern) {
    return FindPatternRow(pattern)->parameter.variant;
}

struct PatchPattern {
    int pattern;
    int columns;
    int margin;
    std::vector<unsigned> colors;       // row by row
    std::set<std::string> grayLabelled; // the patches whose label is #A9A9A9
};

const std::vector<PatchPattern>& Patterns() {
    static const std::vector<PatchPattern> patterns{
        {33,
         4,
         20,
         {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x00FF00, 0xFF0000, 0x0000FF, 0x000000, 0xBFBFBF, 0x7F7F00,
          0x007F7F, 0x7F007F, 0x007F00, 0x7F0000, 0x00007F, 0x7F7F7F},
         {"White", "Cyan", "Magenta", "Blue"}},
        {34,
         4,
         20,
         {0x3F0000, 0x7F0000, 0xBF0000, 0xFF0000, 0x003F00, 0x007F00, 0x00BF00, 0x00FF00, 0x00003F, 0x00007F,
          0x0000BF, 0x0000FF, 0x3F3F3F, 0x7F7F7F, 0xBFBFBF, 0xFFFFFF},
         {"Blue", "White"}},
        {35,
         6,
         14,
         {0x7FFFD4, 0xF5F5DC, 0x8A2BE2, 0xA52A2A, 0xD2691E, 0xDC143C, 0x228B22, 0xDCDCDC, 0xFFD700,
          0x00FF00, 0xCD5C5C, 0x4B0082, 0xFFFFF0, 0xF0E68C, 0xE6E6FA, 0xFAF0E6, 0x800000, 0x191970,
          0xFFE4E1, 0x000080, 0x808000, 0xFFA500, 0xFF4500, 0xDA70D6, 0xCD853F, 0x800080, 0xFA8072,
          0x2E8B57, 0xC0C0C0, 0x87CEEB, 0xFAFAFA, 0xD2B48C, 0xFF6347, 0x40E0D0, 0xEE82EE, 0xF5DEB3},
         {"Ivory", "Lavender", "Linen", "SkyBlue", "Snow", "Violet"}},
    };
    return patterns;
}

// The patch rectangle of row i, column j.
QRect PatchRect(const PatchPattern& p, int W, int H, int i, int j) {
    const int cw = W / p.columns, ch = H / p.columns;
    return QRect(j * cw + p.margin, i * ch + p.margin, cw - 2 * p.margin, ch - 2 * p.margin);
}

int Distance(unsigned a, unsigned b) {
    return std::abs(int(a >> 16 & 0xFF) - int(b >> 16 & 0xFF)) +
           std::abs(int(a >> 8 & 0xFF) - int(b >> 8 & 0xFF)) + std::abs(int(a & 0xFF) - int(b & 0xFF));
}

// The pixel of `rect` farthest from `colour`.
unsigned Farthest(const QImage& image, const QRect& rect, unsigned color) {
    unsigned farthest = color;
    for (unsigned c : Colours(image, rect)) {
        if (Distance(c, color) > Distance(farthest, color))
            farthest = c;
    }
    return farthest;
}

constexpr int kLabelRows = 24; // a 12-point bold label fits in this many rows

const QSize kSizes[] = {{1280, 1024}, {1920, 1080}, {1366, 768}, {1023, 767}};

} // namespace

// Each patch is its colour up to its exact edges, black around it, labelled in its top-left corner
// with its name in the label colour; below the label the patch is plain.
TEST(PatchesTest, PatchesLabelsAndGaps) {
    for (const PatchPattern& p : Patterns()) {
        const std::vector<ColorPatch> patches = ColorPatches(PatchSet(p.pattern));
        ASSERT_EQ(patches.size(), p.colors.size());
        for (const QSize& size : kSizes) {
            const QImage image = RenderOn(p.pattern, size.width(), size.height(), 0xFF123456);
            const std::string where = "pattern " + std::to_string(p.pattern) + " at " +
                                      std::to_string(size.width()) + "x" + std::to_string(size.height());
            for (int i = 0; i < p.columns; ++i) {
                for (int j = 0; j < p.columns; ++j) {
                    const int k = i * p.columns + j;
                    const unsigned color = p.colors[k];
                    const QRect r = PatchRect(p, size.width(), size.height(), i, j);
                    const std::string patch = where + ", patch " + patches[k].name;
                    EXPECT_EQ(CountOther(image, r.adjusted(0, kLabelRows, 0, 0), color), 0) << patch;
                    // One pixel outside each edge is black.
                    EXPECT_EQ(CountOther(image, QRect(r.left() - 1, r.top(), 1, r.height()), 0), 0) << patch;
                    EXPECT_EQ(CountOther(image, QRect(r.right() + 1, r.top(), 1, r.height()), 0), 0) << patch;
                    EXPECT_EQ(CountOther(image, QRect(r.left(), r.bottom() + 1, r.width(), 1), 0), 0)
                        << patch;
                    if (i > 0) {
                        EXPECT_EQ(CountOther(image, QRect(r.left(), r.top() - 1, r.width(), 1), 0), 0)
                            << patch;
                    }
                    const unsigned label = p.grayLabelled.count(patches[k].name) ? 0xA9A9A9 : 0xFFFFFF;
                    EXPECT_EQ(Farthest(image, QRect(r.left(), r.top(), r.width(), kLabelRows), color), label)
                        << patch;
                }
            }
        }
    }
}

TEST(PatchesTest, GeometryAt1280x1024) {
    const QImage standard = Render(33, 1280, 1024);
    // Patch (0,0) at (20, 20), 280 x 216, white.
    EXPECT_EQ(Rgb(standard, 20, 235), 0xFFFFFFu);
    EXPECT_EQ(Rgb(standard, 299, 235), 0xFFFFFFu);
    EXPECT_EQ(Rgb(standard, 300, 235), 0u);
    EXPECT_EQ(Rgb(standard, 20, 236), 0u);
    EXPECT_EQ(Rgb(standard, 19, 235), 0u);
    // Patch (3,3) at (980, 788), "Low White".
    EXPECT_EQ(Rgb(standard, 980, 1003), 0x7F7F7Fu);
    EXPECT_EQ(Rgb(standard, 1259, 1003), 0x7F7F7Fu);
    EXPECT_EQ(Rgb(standard, 979, 1003), 0u);
    EXPECT_EQ(Rgb(standard, 1259, 1004), 0u);
    EXPECT_EQ(Rgb(standard, 1260, 1003), 0u);

    const QImage internet = Render(35, 1280, 1024);
    // Cells 213 x 170, patches 185 x 142; patch (5,5) at (1079, 864), "Wheat".
    EXPECT_EQ(Rgb(internet, 1079, 1005), 0xF5DEB3u);
    EXPECT_EQ(Rgb(internet, 1263, 1005), 0xF5DEB3u);
    EXPECT_EQ(Rgb(internet, 1078, 1005), 0u);
    EXPECT_EQ(Rgb(internet, 1264, 1005), 0u);
    EXPECT_EQ(Rgb(internet, 1263, 1006), 0u);
}

// The title is white, centred across the top, and stays inside its band.
TEST(PatchesTest, TitleCentredInItsBand) {
    for (const PatchPattern& p : Patterns()) {
        for (const QSize& size : kSizes) {
            const QImage image = Render(p.pattern, size.width(), size.height());
            int left = size.width(), right = -1;
            for (int y = 0; y < p.margin; ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    if (Rgb(image, x, y) != 0) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            const std::string where =
                "pattern " + std::to_string(p.pattern) + " at " + std::to_string(size.width());
            ASSERT_GE(right, left) << where;
            EXPECT_NEAR((left + right + 1) / 2.0, size.width() / 2.0, 2.0) << where;
            EXPECT_EQ(Farthest(image, QRect(0, 0, size.width(), p.margin), 0), 0xFFFFFFu) << where;
            // Nothing of it reaches the gap below the band, between the first two patches.
            const QRect first = PatchRect(p, size.width(), size.height(), 0, 0);
            EXPECT_EQ(CountOther(image, QRect(first.right() + 1, p.margin, 2 * p.margin, first.height()), 0),
                      0)
                << where;
        }
    }
}

// The label test weighs blue most: gray on blue and cyan, white on yellow; the compare is strict.
TEST(PatchesTest, LabelColourRule) {
    EXPECT_EQ(PatchLabelColor(0xFF00FFFF) & 0xFFFFFF, 0xA9A9A9u);
    EXPECT_EQ(PatchLabelColor(0xFF0000FF) & 0xFFFFFF, 0xA9A9A9u);
    EXPECT_EQ(PatchLabelColor(0xFFFFFF00) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(PatchLabelColor(0xFFC0E1E4) & 0xFFFFFF, 0xFFFFFFu); // exactly 15000000
    EXPECT_EQ(PatchLabelColor(0xFFC1E1E4) & 0xFFFFFF, 0xA9A9A9u); // 15000001
}

TEST(PatchesTest, NamesAsThePatternsSpellThem) {
    const std::vector<ColorPatch> internet = ColorPatches(PatchSet(35));
    ASSERT_EQ(internet.size(), 36u);
    EXPECT_STREQ(internet[9].name, "Green");
    EXPECT_STREQ(internet[18].name, "Mistyrose");
    EXPECT_STREQ(internet[30].name, "Snow");
    EXPECT_STREQ(internet[35].name, "Wheat");
    const std::vector<ColorPatch> standard = ColorPatches(PatchSet(33));
    ASSERT_EQ(standard.size(), 16u);
    EXPECT_STREQ(standard[8].name, "Dim White");
    EXPECT_STREQ(standard[15].name, "Low White");
    const std::vector<ColorPatch> primary = ColorPatches(PatchSet(34));
    ASSERT_EQ(primary.size(), 16u);
    EXPECT_STREQ(primary[0].name, "Dark Red");
    EXPECT_STREQ(primary[14].name, "Dim Gray");
    EXPECT_TRUE(ColorPatches(3).empty());
}

// A window too small for the patches stays plain black, without a title cut to pieces; an empty
// client draws nothing at all.
TEST(PatchesTest, TooSmallForPatches) {
    for (int pattern : {33, 34, 35}) {
        for (const QSize& size :
             {QSize(1, 1), QSize(2, 2), QSize(160, 160), QSize(80, 1000), QSize(1000, 84)}) {
            const QImage image = RenderOn(pattern, size.width(), size.height(), 0xFF123456);
            EXPECT_EQ(CountOther(image, image.rect(), 0), 0)
                << pattern << " at " << size.width() << "x" << size.height();
        }
        for (const QRect& client : {QRect(0, 0, 0, 0), QRect(0, 0, 0, 30), QRect(0, 0, 30, 0)}) {
            const QImage image = RenderOn(pattern, 30, 30, 0xFF123456, client);
            EXPECT_EQ(CountOther(image, image.rect(), 0x123456), 0) << pattern;
        }
    }
    // The smallest grid that has patches shows them, one pixel each way.
    const QImage smallest = Render(33, 164, 164);
    EXPECT_EQ(Rgb(smallest, 20, 20), 0xFFFFFFu);
    EXPECT_EQ(Rgb(smallest, 21, 20), 0u);
}

TEST(PatchesTest, PaintEveryPixelWhateverWasThere) {
    for (int pattern : {33, 34, 35}) {
        for (const QSize& size : {QSize(1280, 1024), QSize(1366, 768), QSize(1023, 767), QSize(164, 164),
                                  QSize(1, 1), QSize(100, 60)})
            EXPECT_TRUE(PaintsEveryPixel(pattern, size.width(), size.height()))
                << "pattern " << pattern << " at " << size.width() << "x" << size.height();
    }
}
