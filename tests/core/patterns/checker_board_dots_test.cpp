#include "test_support.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace vistrel;

namespace {

constexpr unsigned kWhite = 0xFFFFFF;
constexpr unsigned kBlack = 0x000000;
// A colour none of these patterns draws, to see which pixels a paint leaves untouched.
constexpr QRgb kUntouched = 0xFF123456;

const QSize kSizes[] = {{1024, 768}, {1280, 1024}, {1366, 768}, {1023, 767}, {1920, 1080},
                        {3840, 600}, {7, 5},       {3, 1},      {1, 1},      {1, 300}};

// The cells of a checker board pattern and the dot size of a dot pattern, as the table gives them.
QSize CellsOf(int pattern) {
    return FindPatternRow(pattern)->parameter.size;
}
int DotSizeOf(int pattern) {
    return FindPatternRow(pattern)->parameter.size.width();
}

// The cell index of pixel p by the pixel-centre rule: the cell whose [i L / n, (i + 1) L / n) holds p + 0.5.
int CellOf(int p, int cells, int length) {
    return int((2 * qint64(p) + 1) * cells / (2 * qint64(length)));
}

// Counts the pixels that differ from what `expected` says they should be.
template <typename Expected> int CountWrong(const QImage& image, Expected expected) {
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            wrong += (line[x] & 0xFFFFFFu) != expected(x, y);
    }
    return wrong;
}

TEST(CheckerBoardTest, BoardsHaveTheirGrids) {
    EXPECT_EQ(CellsOf(105), QSize(2, 1));
    EXPECT_EQ(CellsOf(106), QSize(2, 2));
    EXPECT_EQ(CellsOf(107), QSize(4, 4));
    EXPECT_EQ(CellsOf(110), QSize(7, 7));
    EXPECT_EQ(CellsOf(112), QSize(12, 12));
    EXPECT_EQ(CellsOf(115), QSize(32, 32));
}

// Every pixel belongs to the one cell that holds its centre: no gaps, no overlaps, top left white and
// neighbours different, whatever the size.
TEST(CheckerBoardTest, EveryPixelTakesTheColourOfTheCellHoldingItsCentre) {
    for (int pattern = 105; pattern <= 115; ++pattern) {
        const QSize cells = CellsOf(pattern);
        for (const QSize& size : kSizes) {
            const QImage image = RenderOver(kUntouched, pattern, size);
            const int wrong = CountWrong(image, [&](int x, int y) {
                const int c = CellOf(x, cells.width(), size.width());
                const int r = CellOf(y, cells.height(), size.height());
                return (c + r) % 2 == 0 ? kWhite : kBlack;
            });
            EXPECT_EQ(wrong, 0) << "pattern " << pattern << " at " << size.width() << "x" << size.height();
        }
    }
}

TEST(CheckerBoardTest, TwoHalvesLeftWhiteRightBlack) {
    const QImage even = Render(105, 1024, 768);
    EXPECT_EQ(CountOther(even, QRect(0, 0, 512, 768), kWhite), 0);
    EXPECT_EQ(CountOther(even, QRect(512, 0, 512, 768), kBlack), 0);
    // 511.5 pixels each: the middle pixel's centre lies on the edge and goes to the right half.
    const QImage odd = Render(105, 1023, 767);
    EXPECT_EQ(CountOther(odd, QRect(0, 0, 511, 767), kWhite), 0);
    EXPECT_EQ(CountOther(odd, QRect(511, 0, 512, 767), kBlack), 0);
}

TEST(CheckerBoardTest, SevenBySevenHasFractionalCellsAndWhiteCorners) {
    const QImage image = Render(110, 1280, 1024);
    // Cells are 182.857 x 146.286: column 182 is still in the first cell, 183 in the second.
    EXPECT_EQ(Rgb(image, 182, 0), kWhite);
    EXPECT_EQ(Rgb(image, 183, 0), kBlack);
    EXPECT_EQ(Rgb(image, 0, 145), kWhite);
    EXPECT_EQ(Rgb(image, 0, 146), kBlack);
    for (const QPoint& corner : {QPoint(0, 0), QPoint(1279, 0), QPoint(0, 1023), QPoint(1279, 1023)})
        EXPECT_EQ(Rgb(image, corner.x(), corner.y()), kWhite) << corner.x() << "," << corner.y();
}

TEST(CheckerBoardTest, TwoByTwoWhiteOnTheDiagonal) {
    const QImage image = Render(106, 1366, 768);
    EXPECT_EQ(Rgb(image, 0, 0), kWhite);
    EXPECT_EQ(Rgb(image, 1365, 767), kWhite);
    EXPECT_EQ(Rgb(image, 1365, 0), kBlack);
    EXPECT_EQ(Rgb(image, 0, 767), kBlack);
    EXPECT_EQ(Rgb(image, 682, 383), kWhite);
    EXPECT_EQ(Rgb(image, 683, 383), kBlack);
    EXPECT_EQ(Rgb(image, 683, 384), kWhite);
}

TEST(DotsTest, DotSizes) {
    EXPECT_EQ(DotSizeOf(117), 4);
    EXPECT_EQ(DotSizeOf(118), 3);
    EXPECT_EQ(DotSizeOf(119), 2);
    EXPECT_EQ(DotSizeOf(120), 1);
}

TEST(DotsTest, EveryPixelFollowsTheDotChecker) {
    for (int pattern = 117; pattern <= 120; ++pattern) {
        const int n = DotSizeOf(pattern);
        for (const QSize& size : kSizes) {
            const QImage image = RenderOver(kUntouched, pattern, size);
            const int wrong =
                CountWrong(image, [n](int x, int y) { return (x / n + y / n) % 2 == 0 ? kWhite : kBlack; });
            EXPECT_EQ(wrong, 0) << "pattern " << pattern << " at " << size.width() << "x" << size.height();
        }
    }
}

TEST(DotsTest, OnePixelAndFourPixelDots) {
    const QImage one = Render(120, 1366, 768);
    EXPECT_EQ(Rgb(one, 0, 0), kWhite);
    EXPECT_EQ(Rgb(one, 1, 0), kBlack);
    EXPECT_EQ(Rgb(one, 0, 1), kBlack);
    EXPECT_EQ(Rgb(one, 1365, 767), kWhite);
    const QImage four = Render(117, 1366, 768);
    for (int y = 0; y < 8; ++y) {
        const unsigned first = y < 4 ? kWhite : kBlack;
        const unsigned second = y < 4 ? kBlack : kWhite;
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(Rgb(four, x, y), first) << x << "," << y;
            EXPECT_EQ(Rgb(four, x + 4, y), second) << x + 4 << "," << y;
        }
    }
}

// Tall screens are covered by several copies of one band of rows; the seams must not show.
TEST(DotsTest, NoSeamDownATallScreen) {
    for (int pattern = 117; pattern <= 120; ++pattern) {
        const int n = DotSizeOf(pattern);
        const QImage image = RenderOver(kUntouched, pattern, QSize(13, 2161));
        const int wrong =
            CountWrong(image, [n](int x, int y) { return (x / n + y / n) % 2 == 0 ? kWhite : kBlack; });
        EXPECT_EQ(wrong, 0) << "pattern " << pattern;
    }
}

} // namespace
