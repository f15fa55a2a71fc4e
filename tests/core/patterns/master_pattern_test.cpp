// Master pattern (pattern 0).
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace vistrel;

namespace {

struct Size {
    int w;
    int h;
};

// Cell geometry as the pattern defines it: 16 columns of W / 16 and 12 rows of H / 12, unrounded; a grid
// line at coordinate c lands on pixel floor(c).
struct Grid {
    explicit Grid(const QImage& image)
        : W(image.width()), H(image.height()), U(W * 0.0625), V(H * (1.0 / 12)) {}
    int LineX(int i) const { return int(std::floor(i * U)); }
    int LineY(int i) const { return int(std::floor(i * V)); }
    // Pixels strictly between the grid lines around cell (c, r), and inside the outline.
    QRect Interior(int c, int r) const {
        const int left = std::max(LineX(c) + 1, 1), right = std::min(LineX(c + 1) - 1, W - 2);
        const int top = std::max(LineY(r) + 1, 1), bottom = std::min(LineY(r + 1) - 1, H - 2);
        return QRect(QPoint(left, top), QPoint(right, bottom));
    }
    QPoint Centre(int c, int r) const { return QPoint(int((c + 0.5) * U), int((r + 0.5) * V)); }
    int W, H;
    double U, V;
};

struct Patch {
    int c, r;
    unsigned color;
};

constexpr Patch kColourCells[] = {
    {4, 1, 0xFFFFFF},   {5, 1, 0xFFFF00},  {6, 1, 0x00FFFF},  {7, 1, 0x00FF00},  {8, 1, 0xFF00FF},
    {9, 1, 0xFF0000},   {10, 1, 0x0000FF}, {11, 1, 0x7F7F7F}, {4, 10, 0x7F7F7F}, {5, 10, 0xFF0000},
    {6, 10, 0x00FF00},  {7, 10, 0x0000FF}, {8, 10, 0x00FFFF}, {9, 10, 0xFF00FF}, {10, 10, 0xFFFF00},
    {11, 10, 0xFFFFFF}, {9, 7, 0xFFFFFF},  {8, 7, 0xFFFFFF},  {7, 7, 0x000000},
};

// The labelled gray ring; levels are p * 255 / 100 with the fraction dropped.
constexpr Patch kRing[] = {
    {6, 7, 0x000000},  {5, 7, 0x0C0C0C},  {5, 6, 0x191919},  {5, 5, 0x333333}, {5, 4, 0x4C4C4C},
    {6, 4, 0x666666},  {7, 4, 0x7F7F7F},  {8, 4, 0x7F7F7F},  {9, 4, 0x999999}, {10, 4, 0xB2B2B2},
    {10, 5, 0xCCCCCC}, {10, 6, 0xE5E5E5}, {10, 7, 0xF2F2F2},
};

const Size kSizes[] = {{1024, 768}, {1920, 1080}, {1366, 768}, {1023, 767}, {1280, 1024}};

bool InRing(int c, int r) {
    for (const Patch& p : kRing)
        if (p.c == c && p.r == r)
            return true;
    return false;
}

} // namespace

TEST(MasterPattern, ColourCellsAndGrayRing) {
    for (const Size size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        const QImage image = Render(0, size.w, size.h);
        const Grid g(image);
        for (const Patch& p : kColourCells) {
            if (p.r == 7 && (p.c == 7 || p.c == 8)) // the middle squares: checked below
                continue;
            EXPECT_EQ(CountOther(image, g.Interior(p.c, p.r), 0xFF000000 | p.color), 0) << p.c << "," << p.r;
        }
        for (const Patch& p : kRing) {
            // Below and right of the label the patch is plain.
            const QRect interior = g.Interior(p.c, p.r);
            const QRect plain(interior.center(), interior.bottomRight());
            EXPECT_EQ(CountOther(image, plain, 0xFF000000 | p.color), 0) << p.c << "," << p.r;
        }
    }
}

// Each ring patch carries its white label at its top left corner, clear of the grid line.
TEST(MasterPattern, RingLabels) {
    for (const Size size : {Size{1024, 768}, Size{1366, 768}}) {
        const QImage image = Render(0, size.w, size.h);
        const Grid g(image);
        for (const Patch& p : kRing) {
            SCOPED_TRACE(testing::Message() << p.c << "," << p.r << " at " << size.w << "x" << size.h);
            const QRect interior = g.Interior(p.c, p.r);
            const QRect corner(interior.topLeft(), QSize(40, 20));
            EXPECT_GT(CountOther(image, corner, 0xFF000000 | p.color), 10);
            int brightest = 0;
            for (int y = corner.top(); y <= corner.bottom(); ++y)
                for (int x = corner.left(); x <= corner.right(); ++x)
                    brightest = std::max(brightest, qRed(image.pixel(x, y)));
            EXPECT_EQ(brightest, 255);
            // One plain column between the grid line and the text.
            EXPECT_EQ(CountOther(image, QRect(interior.left(), interior.top(), 1, 20), 0xFF000000 | p.color),
                      0);
        }
    }
}

// Each small square is the middle ninth of its cell: at 1024x768 x from 8U + U/3 = 533.33 to 554.67.
TEST(MasterPattern, NearWhiteAndNearBlackSquares) {
    const QImage image = Render(0, 1024, 768);
    EXPECT_EQ(CountOther(image, QRect(533, 469, 22, 22), 0xFFF2F2F2), 0);
    EXPECT_EQ(Rgb(image, 532, 480), 0xFFFFFFu);
    EXPECT_EQ(Rgb(image, 555, 480), 0xFFFFFFu);
    EXPECT_EQ(Rgb(image, 544, 468), 0xFFFFFFu);
    EXPECT_EQ(Rgb(image, 544, 491), 0xFFFFFFu);
    EXPECT_EQ(CountOther(image, QRect(469, 469, 22, 22), 0xFF0C0C0C), 0);
    EXPECT_EQ(Rgb(image, 468, 480), 0x000000u);
    EXPECT_EQ(Rgb(image, 491, 480), 0x000000u);

    for (const Size size : kSizes) {
        const QImage odd = Render(0, size.w, size.h);
        const Grid g(odd);
        const QPoint white = g.Centre(8, 7), black = g.Centre(7, 7);
        EXPECT_EQ(Rgb(odd, white.x(), white.y()), 0xF2F2F2u) << size.w;
        EXPECT_EQ(Rgb(odd, black.x(), black.y()), 0x0C0C0Cu) << size.w;
    }
}

// White on black, anchored at the client origin: narrow lines every second pixel, dark ones two of four.
TEST(MasterPattern, HatchedBlocks) {
    struct Block {
        int c, r;
    };
    const Block blocks[] = {{0, 0}, {14, 0}, {7, 5}, {0, 10}, {14, 10}};
    for (const Size size : kSizes) {
        const QImage image = Render(0, size.w, size.h);
        const Grid g(image);
        for (const Block& b : blocks) {
            SCOPED_TRACE(testing::Message() << b.c << "," << b.r << " at " << size.w << "x" << size.h);
            int wrong = 0;
            for (int k = 0; k < 4; ++k) {
                const QRect cell = g.Interior(b.c + k % 2, b.r + k / 2);
                for (int y = cell.top(); y <= cell.bottom(); ++y)
                    for (int x = cell.left(); x <= cell.right(); ++x) {
                        const bool fore = k == 0   ? y % 2 == 0
                                          : k == 1 ? x % 2 == 0
                                          : k == 2 ? y % 4 < 2
                                                   : x % 4 < 2;
                        wrong += Rgb(image, x, y) != (fore ? 0xFFFFFFu : 0x000000u);
                    }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(MasterPattern, OutlineAndGridLines) {
    for (const Size size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        const QImage image = Render(0, size.w, size.h);
        const Grid g(image);
        const int w = size.w, h = size.h;
        EXPECT_EQ(CountOther(image, QRect(0, 0, w, 1), 0xFFFFFFFF), 0);
        EXPECT_EQ(CountOther(image, QRect(0, h - 1, w, 1), 0xFFFFFFFF), 0);
        EXPECT_EQ(CountOther(image, QRect(0, 0, 1, h), 0xFFFFFFFF), 0);
        EXPECT_EQ(CountOther(image, QRect(w - 1, 0, 1, h), 0xFFFFFFFF), 0);
        // Vertical lines through row 2, which is black, one pixel wide.
        const int y = g.Centre(0, 2).y();
        for (int i = 1; i <= 15; ++i) {
            EXPECT_EQ(Rgb(image, g.LineX(i), y), 0xFFFFFFu) << i;
            EXPECT_EQ(Rgb(image, g.LineX(i) - 1, y), 0x000000u) << i;
            EXPECT_EQ(Rgb(image, g.LineX(i) + 1, y), 0x000000u) << i;
            // The full height, across everything drawn before.
            EXPECT_EQ(CountOther(image, QRect(g.LineX(i), 0, 1, g.LineY(3) + 1), 0xFFFFFFFF), 0) << i;
        }
        // Horizontal lines through column 2; only the white bar of row 3 borders them in white.
        const int x = g.Centre(2, 0).x();
        for (int i = 1; i <= 11; ++i) {
            EXPECT_EQ(Rgb(image, x, g.LineY(i)), 0xFFFFFFu) << i;
            if (i != 4) {
                EXPECT_EQ(Rgb(image, x, g.LineY(i) - 1), 0x000000u) << i;
            }
            if (i != 3) {
                EXPECT_EQ(Rgb(image, x, g.LineY(i) + 1), 0x000000u) << i;
            }
            EXPECT_EQ(CountOther(image, QRect(0, g.LineY(i), g.LineX(1) + 1, 1), 0xFFFFFFFF), 0) << i;
        }
    }
}

// Each outer bar fills exactly the pixels between the grid lines around columns 1 to 14 of its row, so
// those lines stay visible and no black gap opens beside them, also where the cell edges are fractional.
TEST(MasterPattern, BarsFitBetweenTheGridLines) {
    for (const Size size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        const QImage image = Render(0, size.w, size.h);
        const Grid g(image);
        const int left = g.LineX(1), right = g.LineX(15);
        for (int row : {3, 8}) {
            const unsigned outer = row == 3 ? 0xFFFFFFu : 0x000000u;
            const unsigned inner = 0xFFFFFFu ^ outer;
            const int top = g.LineY(row), bottom = g.LineY(row + 1);
            const int mid = g.Centre(0, row).y();
            // The outer bar: from the pixel after the line at U to the pixel before the line at 15U.
            const QRect bar(QPoint(left + 1, top + 1), QPoint(right - 1, bottom - 1));
            const QRect innerBar =
                CQuillon::PixelRect(3 * g.U + 10, (row + 0.25) * g.V, 10 * g.U - 20, g.V / 2);
            EXPECT_EQ(CountOther(image,
                                 QRect(bar.left(), bar.top(), innerBar.left() - bar.left(), bar.height()),
                                 0xFF000000 | outer),
                      0);
            EXPECT_EQ(CountOther(image, QRect(bar.left(), bar.top(), bar.width(), innerBar.top() - bar.top()),
                                 0xFF000000 | outer),
                      0);
            EXPECT_EQ(CountOther(image, innerBar, 0xFF000000 | inner), 0);
            // The lines around the bar.
            EXPECT_EQ(CountOther(image, QRect(left, top, 1, bottom - top + 1), 0xFFFFFFFF), 0);
            EXPECT_EQ(CountOther(image, QRect(right, top, 1, bottom - top + 1), 0xFFFFFFFF), 0);
            EXPECT_EQ(CountOther(image, QRect(left, top, right - left + 1, 1), 0xFFFFFFFF), 0);
            EXPECT_EQ(CountOther(image, QRect(left, bottom, right - left + 1, 1), 0xFFFFFFFF), 0);
            // Columns 0 and 15 of the row stay black.
            EXPECT_EQ(Rgb(image, left - 1, mid), 0x000000u);
            EXPECT_EQ(Rgb(image, right + 1, mid), 0x000000u);
        }
    }
}

// Labels are clipped to their cells: at small sizes the cells beside the ring's ends stay black.
TEST(MasterPattern, LabelsStayInTheirCells) {
    for (const Size size : {Size{160, 120}, Size{170, 130}, Size{333, 250}}) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        const QImage image = Render(0, size.w, size.h);
        const Grid g(image);
        for (const QPoint cell : {QPoint(11, 4), QPoint(11, 5), QPoint(11, 6), QPoint(11, 7), QPoint(6, 5),
                                  QPoint(6, 6), QPoint(9, 5), QPoint(9, 6)}) {
            EXPECT_EQ(CountOther(image, g.Interior(cell.x(), cell.y()), 0xFF000000), 0)
                << cell.x() << "," << cell.y();
        }
    }
}

// No anti-aliased edges: outside the labelled cells every pixel has one of the pattern's colours.
TEST(MasterPattern, OnlyPatternColoursOutsideLabels) {
    std::set<unsigned> palette{0x000000, 0xFFFFFF, 0xF2F2F2, 0x0C0C0C};
    for (const Patch& p : kColourCells)
        palette.insert(p.color);
    for (const Patch& p : kRing)
        palette.insert(p.color);
    for (const Size size : {Size{1366, 768}, Size{1023, 767}, Size{1920, 1080}, Size{1, 1}, Size{2, 2},
                            Size{17, 13}, Size{31, 7}}) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        const QImage image = Render(0, size.w, size.h);
        const Grid g(image);
        int stray = 0;
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x) {
                const int c = int(x / g.U), r = int(y / g.V);
                if (!InRing(c, r) && !palette.count(Rgb(image, x, y)))
                    ++stray;
            }
        EXPECT_EQ(stray, 0);
    }
}

// The smallest clients are all outline.
TEST(MasterPattern, TinyClients) {
    EXPECT_EQ(Rgb(Render(0, 1, 1), 0, 0), 0xFFFFFFu);
    EXPECT_EQ(CountOther(Render(0, 2, 2), QRect(0, 0, 2, 2), 0xFFFFFFFF), 0);
    EXPECT_EQ(CountOther(Render(0, 1, 500), QRect(0, 0, 1, 500), 0xFFFFFFFF), 0);
    EXPECT_EQ(CountOther(Render(0, 500, 1), QRect(0, 0, 500, 1), 0xFFFFFFFF), 0);
}

// A repaint over the previous picture gives the same picture.
TEST(MasterPattern, RepaintIsIdentical) {
    QImage surface = Render(0, 1366, 768);
    const QImage first = surface.copy();
    PaintOver(surface, 0);
    EXPECT_TRUE(surface == first);
}

// Hatch lines keep their phase to the client origin across a cell wider than any tile the drawing uses.
TEST(MasterPattern, HatchPhaseHoldsAcrossWideCells) {
    for (const HatchStyle style : {HatchStyleNarrowHorizontal, HatchStyleNarrowVertical,
                                   HatchStyleDarkHorizontal, HatchStyleDarkVertical}) {
        const QImage image = Draw(
            1100, 9,
            [&](CQuillon& q, QPainter& p) {
                q.FillHatchRectangle(p, 3, 1, 1090, 7, style, 0xFFFFFFFF, 0xFF000000);
            },
            0xFFFF0000);
        int wrong = 0;
        for (int y = 1; y < 8; ++y)
            for (int x = 3; x < 1093; ++x) {
                const bool fore = style == HatchStyleNarrowHorizontal ? y % 2 == 0
                                  : style == HatchStyleNarrowVertical ? x % 2 == 0
                                  : style == HatchStyleDarkHorizontal ? y % 4 < 2
                                                                      : x % 4 < 2;
                wrong += Rgb(image, x, y) != (fore ? 0xFFFFFFu : 0x000000u);
            }
        EXPECT_EQ(wrong, 0) << style;
        EXPECT_EQ(Rgb(image, 2, 4), 0xFF0000u);
        EXPECT_EQ(CountOther(image, QRect(1093, 0, 7, 9), 0xFFFF0000), 0);
        EXPECT_EQ(CountOther(image, QRect(0, 0, 1100, 1), 0xFFFF0000), 0);
    }
}
