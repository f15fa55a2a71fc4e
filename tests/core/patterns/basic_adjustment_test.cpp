#include "patterns/basic_adjustment.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <vector>

using namespace vistrel;

namespace {

constexpr unsigned kWhite = 0xFFFFFF;
constexpr unsigned kBlack = 0x000000;
constexpr unsigned kRed = 0xFF0000;
constexpr unsigned kBlue = 0x0000FF;
// A colour none of these patterns draws, to see which pixels a paint leaves untouched.
constexpr QRgb kUntouched = 0xFF123456;

// The flag colouring that pattern `pattern` shows.
int Colouring(int pattern) {
    return FindPatternRow(pattern)->parameter.variant;
}

QPoint Centre(const QPolygon& corners) {
    QPoint sum;
    for (const QPoint& p : corners)
        sum += p;
    return sum / corners.size();
}

// ---- flag patterns 7..10 ----

TEST(FlagTest, FlagFieldRowsOnA1024x768Window) {
    const QImage image = Render(7, 1024, 768);
    // Columns 5 and 1018 cross neither the circle nor a bar.
    for (int x : {0, 5, 1018, 1023}) {
        EXPECT_EQ(CountOther(image, QRect(x, 0, 1, 42), kBlack), 0) << x;
        EXPECT_EQ(CountOther(image, QRect(x, 42, 1, 683), kWhite), 0) << x;
        EXPECT_EQ(CountOther(image, QRect(x, 725, 1, 43), kBlack), 0) << x;
    }
}

TEST(FlagTest, FlagGeometryOfAWindow) {
    CFlagGeometry flag;
    ComputeFlagGeometry(flag, 1024, 768);
    EXPECT_DOUBLE_EQ(flag.width, 1024);
    EXPECT_NEAR(flag.height, 682.6667, 1e-4);
    EXPECT_DOUBLE_EQ(flag.left, 0);
    EXPECT_NEAR(flag.top, 42.6667, 1e-4);
    EXPECT_NEAR(flag.radius, 170.6667, 1e-4);
    EXPECT_EQ(flag.barColor, 0);
    ComputeFlagGeometry(flag, 1023, 767);
    EXPECT_DOUBLE_EQ(flag.left, -0.5);
    EXPECT_DOUBLE_EQ(flag.height, 682);
}

TEST(FlagTest, CircleHasRedUpperRightBlueLowerLeftAndAnSDivision) {
    for (int pattern = 7; pattern <= 10; ++pattern) {
        const QImage image = Render(pattern, 1024, 768);
        // The halves, cut along the diagonal of the box (341, 213)-(682, 554).
        EXPECT_EQ(Rgb(image, 600, 260), kRed) << pattern;
        EXPECT_EQ(Rgb(image, 420, 500), kBlue) << pattern;
        // The box's row 383: the disc runs from column 341 to 681 and changes colour at the middle.
        EXPECT_EQ(Rgb(image, 341, 383), kBlue) << pattern;
        EXPECT_EQ(Rgb(image, 681, 383), kRed) << pattern;
        EXPECT_NE(Rgb(image, 340, 383), kBlue) << pattern;
        EXPECT_NE(Rgb(image, 682, 383), kRed) << pattern;
        // The small discs: blue swells into the red half on the lower right, red into the blue half on the
        // upper left.
        EXPECT_EQ(Rgb(image, 574, 442), kBlue) << pattern;
        EXPECT_EQ(Rgb(image, 600, 420), kBlue) << pattern;
        EXPECT_EQ(Rgb(image, 451, 327), kRed) << pattern;
        EXPECT_EQ(Rgb(image, 420, 350), kRed) << pattern;
    }
}

// Corner points of the bars on a 1024x768 window, worked out by hand from the flag's constants.
TEST(FlagTest, BarCornersOnA1024x768Window) {
    CFlagGeometry flag;
    ComputeFlagGeometry(flag, 1024, 768);
    const std::vector<CFlagBar> bars = FlagBars(flag, 768, Colouring(8));
    const std::vector<QPolygon> expected = {
        // top left: three whole bars, 52 degrees
        QPolygon({{251, 107}, {146, 240}, {168, 257}, {273, 124}}),
        QPolygon({{284, 133}, {179, 266}, {201, 283}, {306, 150}}),
        QPolygon({{317, 159}, {212, 292}, {234, 309}, {339, 176}}),
        // bottom left: whole, split, whole, 128 degrees
        QPolygon({{145, 530}, {249, 663}, {271, 645}, {167, 512}}),
        QPolygon({{178, 504}, {226, 565}, {248, 547}, {200, 486}}),
        QPolygon({{234, 576}, {282, 637}, {304, 619}, {256, 558}}),
        QPolygon({{211, 478}, {315, 611}, {337, 593}, {233, 460}}),
        // top right: split, whole, split
        QPolygon({{680, 174}, {728, 235}, {750, 217}, {702, 156}}),
        QPolygon({{736, 246}, {784, 307}, {806, 289}, {758, 228}}),
        QPolygon({{713, 148}, {817, 281}, {839, 263}, {735, 130}}),
        QPolygon({{746, 122}, {794, 183}, {816, 165}, {768, 104}}),
        QPolygon({{802, 194}, {850, 255}, {872, 237}, {824, 176}}),
        // bottom right: three split bars, 52 degrees
        QPolygon({{783, 462}, {734, 523}, {756, 540}, {805, 479}}),
        QPolygon({{725, 534}, {676, 595}, {698, 612}, {747, 551}}),
        QPolygon({{816, 488}, {767, 549}, {789, 566}, {838, 505}}),
        QPolygon({{758, 560}, {709, 621}, {731, 638}, {780, 577}}),
        QPolygon({{849, 514}, {800, 575}, {822, 592}, {871, 531}}),
        QPolygon({{791, 586}, {742, 647}, {764, 664}, {813, 603}}),
    };
    ASSERT_EQ(bars.size(), expected.size());
    for (size_t i = 0; i < bars.size(); ++i)
        EXPECT_EQ(bars[i].corners, expected[i]) << "piece " << i;
    const std::vector<QRgb> colors = {0x0F0F0F, 0x0A0A0A, 0x050505, 0x121212, 0x0D0D0D, 0x0D0D0D,
                                      0x080808, 0x050505, 0x050505, 0x0A0A0A, 0x0F0F0F, 0x0F0F0F,
                                      0x080808, 0x080808, 0x0D0D0D, 0x0D0D0D, 0x121212, 0x121212};
    for (size_t i = 0; i < bars.size(); ++i)
        EXPECT_EQ(bars[i].color, colors[i]) << "piece " << i;
}

// Above the window the coordinates drop their fraction toward zero, not down.
TEST(FlagTest, BarCornersAboveTheWindowTruncateTowardZero) {
    CFlagGeometry flag;
    ComputeFlagGeometry(flag, 3840, 600);
    const std::vector<CFlagBar> bars = FlagBars(flag, 600, Colouring(7));
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars[0].corners, QPolygon({{940, -737}, {545, -232}, {628, -166}, {1023, -671}}));
    EXPECT_EQ(bars[1].corners, QPolygon({{1065, -639}, {670, -134}, {753, -68}, {1148, -573}}));
}

TEST(FlagTest, BarColoursOfEachPattern) {
    struct Case {
        int pattern;
        std::vector<unsigned> colors; // bar by bar: top left, bottom left, top right, bottom right
    };
    const Case cases[] = {
        {7, std::vector<unsigned>(12, kBlack)},
        {8,
         {0x0F0F0F, 0x0A0A0A, 0x050505, 0x121212, 0x0D0D0D, 0x080808, 0x050505, 0x0A0A0A, 0x0F0F0F, 0x080808,
          0x0D0D0D, 0x121212}},
        {9,
         {0xFCFCFC, 0xF5F5F5, 0xEFEFEF, 0xF9F9F9, 0xF2F2F2, 0xECECEC, 0xEFEFEF, 0xF5F5F5, 0xFCFCFC, 0xECECEC,
          0xF2F2F2, 0xF9F9F9}},
        {10,
         {0x0F0F0F, 0x0A0A0A, 0x050505, 0x121212, 0x0D0D0D, 0x080808, 0xEFEFEF, 0xF5F5F5, 0xFCFCFC, 0xECECEC,
          0xF2F2F2, 0xF9F9F9}},
    };
    // The first piece of every bar, in drawing order, on a 1024x768 window.
    const std::vector<QPoint> bars = {{209, 182}, {242, 208}, {275, 234}, {208, 587}, {213, 525}, {274, 535},
                                      {715, 195}, {776, 205}, {781, 143}, {769, 501}, {802, 527}, {835, 553}};
    for (const Case& c : cases) {
        const QImage image = Render(c.pattern, 1024, 768);
        for (size_t i = 0; i < bars.size(); ++i)
            EXPECT_EQ(Rgb(image, bars[i].x(), bars[i].y()), c.colors[i]) << c.pattern << " bar " << i;
    }
}

TEST(FlagTest, BarsAreFilledPolygons) {
    CFlagGeometry flag;
    ComputeFlagGeometry(flag, 1024, 768);
    const QImage image = Render(8, 1024, 768);
    for (const CFlagBar& bar : FlagBars(flag, 768, Colouring(8))) {
        const QPoint centre = Centre(bar.corners);
        EXPECT_EQ(Rgb(image, centre.x(), centre.y()), bar.color) << centre.x() << "," << centre.y();
    }
    // Level 15 is one whole bar of 4711 square pixels and the two halves of a split one, 2206 each.
    const int level15 = 1024 * 768 - CountOther(image, image.rect(), 0x0F0F0F);
    EXPECT_NEAR(level15, 4711 + 2 * 2206, 150);
}

TEST(FlagTest, BlackLevelPatternHasItsBarsOnBlack) {
    const QImage image = Render(8, 1024, 768);
    // Field and background black everywhere outside circle and bars.
    for (const QPoint& p :
         {QPoint(5, 5), QPoint(5, 400), QPoint(1018, 700), QPoint(512, 100), QPoint(512, 650)})
        EXPECT_EQ(Rgb(image, p.x(), p.y()), kBlack) << p.x() << "," << p.y();
    for (unsigned level : {0x0F0F0Fu, 0x0A0A0Au, 0x050505u, 0x121212u, 0x0D0D0Du, 0x080808u})
        EXPECT_LT(CountOther(image, image.rect(), level), 1024 * 768) << std::hex << level;
}

TEST(FlagTest, WhiteLevelAndSplitFields) {
    const QImage white = Render(9, 1024, 768);
    EXPECT_EQ(Rgb(white, 5, 400), kWhite);
    EXPECT_EQ(Rgb(white, 5, 41), kBlack);
    const QImage split = Render(10, 1024, 768);
    EXPECT_EQ(Rgb(split, 511, 100), kBlack);
    EXPECT_EQ(Rgb(split, 512, 100), kWhite);
    EXPECT_EQ(Rgb(split, 5, 400), kBlack);
    EXPECT_EQ(Rgb(split, 1018, 400), kWhite);
    EXPECT_EQ(Rgb(split, 1018, 41), kBlack);
    EXPECT_EQ(Rgb(split, 1018, 725), kBlack);
}

TEST(FlagTest, OddWidthStartsAtColumnZero) {
    const QImage image = Render(7, 1023, 767);
    // The flag is 1023 x 682 from row 42.
    EXPECT_EQ(CountOther(image, QRect(0, 42, 1, 682), kWhite), 0);
    EXPECT_EQ(CountOther(image, QRect(1022, 42, 1, 682), kWhite), 0);
    EXPECT_EQ(Rgb(image, 0, 41), kBlack);
    EXPECT_EQ(Rgb(image, 0, 724), kBlack);
    const QImage split = Render(10, 1023, 767);
    EXPECT_EQ(Rgb(split, 510, 100), kBlack);
    EXPECT_EQ(Rgb(split, 511, 100), kWhite);
}

// Wider than 3 : 2 the field is cut at the top and bottom while circle and bars stay inside.
TEST(FlagTest, WideWindowsCutTheField) {
    for (const QSize& size : {QSize(1280, 720), QSize(1920, 1080), QSize(1366, 768)}) {
        const QImage image = Render(9, size.width(), size.height());
        EXPECT_EQ(Rgb(image, 0, 0), kWhite);
        EXPECT_EQ(Rgb(image, size.width() - 1, size.height() - 1), kWhite);
        CFlagGeometry flag;
        ComputeFlagGeometry(flag, size.width(), size.height());
        for (const CFlagBar& bar : FlagBars(flag, size.height(), Colouring(9)))
            EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(bar.corners.boundingRect())) << size.width();
    }
    const QImage image = Render(7, 1280, 720);
    // Circle of radius 213.33 around (640, 360), its box (426, 146)-(853, 573).
    EXPECT_EQ(Rgb(image, 640, 147), kRed);
    EXPECT_EQ(Rgb(image, 640, 145), kWhite);
    EXPECT_EQ(Rgb(image, 640, 572), kBlue);
    EXPECT_EQ(Rgb(image, 640, 574), kWhite);
}

TEST(FlagTest, VeryWideWindowCutsFlagAndCircle) {
    const QImage image = Render(7, 3840, 600);
    EXPECT_EQ(Rgb(image, 0, 0), kWhite);
    EXPECT_EQ(Rgb(image, 3839, 599), kWhite);
    // The circle of radius 640 around (1920, 300) runs off the top and bottom edges.
    EXPECT_EQ(Rgb(image, 2320, 0), kRed);
    EXPECT_EQ(Rgb(image, 1520, 599), kBlue);
    EXPECT_EQ(Rgb(image, 1280, 300), kBlue);
    EXPECT_EQ(Rgb(image, 1279, 300), kWhite);
}

// ---- gray bars, pattern 11 ----

TEST(GrayBarsTest, PanelsBarsAndSquaresOnA1024x768Window) {
    const QImage image = Render(11, 1024, 768);
    struct Probe {
        int x, y;
        unsigned color;
    };
    const Probe probes[] = {
        // the border along the top and the left edge, m = 34
        {0, 0, 0x333333},
        {1023, 33, 0x333333},
        {33, 767, 0x333333},
        {34, 34, 0x666666},
        {1023, 34, 0x999999},
        // the panels meet at W div 2
        {511, 40, 0x666666},
        {512, 40, 0x999999},
        {40, 767, 0x666666},
        {1000, 767, 0x999999},
        // the bars run from x = 68 to 956 and y = 68 to 700, 88.8 wide
        {67, 100, 0x666666},
        {68, 100, 0x191919},
        {155, 100, 0x191919},
        {156, 100, 0x323232},
        {244, 100, 0x323232},
        {245, 100, 0x4B4B4B},
        {511, 100, 0x7D7D7D},
        {512, 100, 0x969696},
        {955, 100, 0xFAFAFA},
        {956, 100, 0x999999},
        {100, 67, 0x666666},
        {100, 68, 0x191919},
        {100, 699, 0x191919},
        {100, 700, 0x666666},
        {900, 699, 0xFAFAFA},
        {900, 700, 0x999999},
        // the middle square of the first bar is (90, 361)-(134, 406)
        {90, 361, kBlack},
        {133, 405, kBlack},
        {89, 361, 0x191919},
        {134, 361, 0x191919},
        {90, 360, 0x191919},
        {90, 406, 0x191919},
        // its two extra squares 6q above and below: rows 228..272 and 495..538
        {90, 228, kBlack},
        {90, 227, 0x191919},
        {133, 272, kBlack},
        {133, 273, 0x191919},
        {90, 495, kBlack},
        {90, 494, 0x191919},
        {133, 538, kBlack},
        {133, 539, 0x191919},
        // the last bar's squares are white: (889, 361)-(933, 406)
        {889, 361, kWhite},
        {932, 405, kWhite},
        {888, 361, 0xFAFAFA},
        {933, 361, 0xFAFAFA},
        {889, 228, kWhite},
        {889, 538, kWhite},
        // the squares on the bars' top and bottom edges: (489, 45)-(534, 90) and (489, 677)-(534, 722)
        {489, 45, kWhite},
        {533, 89, kWhite},
        {488, 45, 0x666666},
        {534, 45, 0x999999},
        {489, 44, 0x666666},
        {489, 677, kBlack},
        {533, 721, kBlack},
        {533, 722, 0x999999},
        {534, 700, 0x999999},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Rgb(image, p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST(GrayBarsTest, EndBarsCarryThreeSquaresTheOthersOne) {
    const QImage image = Render(11, 1024, 768);
    for (int i = 0; i < 10; ++i) {
        const int x = int(68 + (i + 0.5) * 88.8);
        const unsigned square = i < 5 ? kBlack : kWhite;
        int squares = 0;
        for (int y = 69; y < 700; ++y)
            squares += Rgb(image, x, y) == square && Rgb(image, x, y - 1) != square;
        EXPECT_EQ(squares, i == 0 || i == 9 ? 3 : 1) << "bar " << i;
    }
}

// The pattern as its steps draw it, one over the other, to hold the painted-once result against.
QImage LayeredGrayBars(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    const auto fill = [&](int l, int t, int r, int b, QRgb color) {
        if (r > l && b > t)
            p.fillRect(QRect(l, t, r - l, b - t), QColor::fromRgb(color));
    };
    const auto trunc = [](double v) { return int(std::trunc(v)); };
    const int W = size.width(), H = size.height(), m = W / 30, d = 2 * m;
    fill(0, 0, W, H, 0x333333);
    fill(m, m, m + W / 2, H, 0x666666);
    fill(W / 2, m, W / 2 + W - m, H, 0x999999);
    const double bw = (W - 2 * d) * 0.1, q = bw * 0.25, yc = H / 2.0;
    for (int i = 0; i < 10; ++i) {
        fill(trunc(d + i * bw), d, trunc(d + (i + 1) * bw), H - d,
             qRgb(25 * (i + 1), 25 * (i + 1), 25 * (i + 1)));
        const QRgb square = i < 5 ? 0x000000 : 0xFFFFFF;
        const int l = trunc(d + i * bw + q), r = trunc(d + (i + 1) * bw - q);
        fill(l, trunc(yc - q), r, trunc(yc + q), square);
        if (i == 0 || i == 9) {
            fill(l, trunc(yc - q - 6 * q), r, trunc(yc + q - 6 * q), square);
            fill(l, trunc(yc - q + 6 * q), r, trunc(yc + q + 6 * q), square);
        }
    }
    const int cx = W / 2;
    fill(trunc(cx - q), trunc(d - q), trunc(cx + q), trunc(d + q), 0xFFFFFF);
    fill(trunc(cx - q), trunc(H - d - q), trunc(cx + q), trunc(H - d + q), 0x000000);
    return image;
}

TEST(GrayBarsTest, SameAsTheStepsDrawnOneOverTheOther) {
    const QSize sizes[] = {{1024, 768}, {1366, 768}, {1023, 767}, {1920, 1080}, {3840, 600}, {100, 50},
                           {29, 29},    {30, 4},     {61, 130},   {1, 1},       {2, 1},      {1, 300}};
    for (const QSize& size : sizes) {
        const QImage image = RenderOver(kUntouched, 11, size).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(image, LayeredGrayBars(size)) << size.width() << "x" << size.height();
    }
}

// ---- all five ----

TEST(BasicAdjustmentTest, EveryPixelPaintedAtAnySize) {
    const QSize sizes[] = {{1024, 768}, {1366, 768}, {1023, 767}, {3840, 600}, {1, 1},
                           {1, 768},    {1024, 1},   {2, 2},      {29, 29},    {5, 400}};
    for (int pattern = 7; pattern <= 11; ++pattern) {
        for (const QSize& size : sizes) {
            const QImage image = RenderOver(kUntouched, pattern, size);
            EXPECT_EQ(size.width() * size.height() - CountOther(image, image.rect(), kUntouched), 0)
                << "pattern " << pattern << " at " << size.width() << "x" << size.height();
        }
    }
}

TEST(BasicAdjustmentTest, TinyWindowsDrawWithoutFault) {
    // 1x1: no flag field, no circle (its box (0, 0)-(0, 0) is empty) and bars of length 0; only the red
    // disc, shifted by one pixel, has the box (0, 0)-(1, 1).
    for (int pattern = 7; pattern <= 10; ++pattern)
        EXPECT_EQ(Rgb(Render(pattern, 1, 1), 0, 0), kRed) << pattern;
    // 2x1: the field (0, 0)-(2, 0) is empty, so the background is black; the red disc is (1, 0)-(2, 1).
    const QImage two = Render(7, 2, 1);
    EXPECT_EQ(Rgb(two, 0, 0), kBlack);
    EXPECT_EQ(Rgb(two, 1, 0), kRed);
    // 1x1 of pattern 11: the tenth bar covers it.
    EXPECT_EQ(Rgb(Render(11, 1, 1), 0, 0), 0xFAFAFAu);
    EXPECT_TRUE(Render(7, 0, 0).isNull());
    EXPECT_TRUE(Render(11, 640, 0).isNull());
}

} // namespace
