// Screen ratio (patterns 91..103) and the aspect-ratio fitting it uses.
#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_table.h"
#include "patterns/screen_ratio.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

struct Edges {
    int left, top, right, bottom;
};

Edges EdgesOf(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool operator==(const Edges& a, const Edges& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream& operator<<(std::ostream& out, const Edges& e) {
    return out << "(" << e.left << ", " << e.top << ", " << e.right << ", " << e.bottom << ")";
}

struct FitCase {
    QRect bounds;
    QSize ratio;
    Edges expected;
};

// Black, white, or red text blended over black (r, 0, 0) or over a white line (255, g, g); never a gray
// that an anti-aliased white edge would leave.
bool IsRedText(QRgb p) {
    return qGreen(p) == qBlue(p) && (qGreen(p) == 0 || qRed(p) == 255);
}

// The pixels of the label: where any pixel is neither black nor white.
QRect LabelBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const unsigned c = Rgb(image, x, y);
            if (c != 0 && c != 0xFFFFFFu)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

TEST(FitAspectRect, LargestCentredRectangleOfTheRatio) {
    const FitCase cases[] = {
        // Narrower than the ratio: full width, centred vertically.
        {QRect(0, 0, 1280, 1024), QSize(178, 100), {0, 152, 1280, 871}},
        {QRect(0, 0, 1280, 1024), QSize(133, 100), {0, 30, 1280, 992}},
        {QRect(0, 0, 1280, 1024), QSize(270, 100), {0, 274, 1280, 748}},
        {QRect(0, 0, 1920, 1080), QSize(178, 100), {0, 0, 1920, 1078}},
        {QRect(0, 0, 1023, 767), QSize(178, 100), {0, 96, 1023, 670}},
        // Equal ratios: the whole bounds.
        {QRect(0, 0, 1280, 1024), QSize(125, 100), {0, 0, 1280, 1024}},
        {QRect(0, 0, 1366, 768), QSize(1366, 768), {0, 0, 1366, 768}},
        {QRect(0, 0, 1, 1), QSize(1, 1), {0, 0, 1, 1}},
        // Wider than the ratio: full height, centred horizontally.
        {QRect(0, 0, 1920, 1080), QSize(133, 100), {241, 0, 1677, 1080}},
        {QRect(0, 0, 1920, 1080), QSize(160, 100), {96, 0, 1824, 1080}},
        {QRect(0, 0, 2560, 1080), QSize(235, 100), {11, 0, 2549, 1080}},
        // Bounds away from the origin keep their offset.
        {QRect(10, 20, 1280, 1024), QSize(178, 100), {10, 172, 1290, 891}},
        {QRect(-5, 7, 1920, 1080), QSize(133, 100), {236, 7, 1672, 1087}},
        // Exact where floating point would lose a pixel: 28 x 14 fits 28 x 28 exactly.
        {QRect(0, 0, 28, 28), QSize(200, 100), {0, 7, 28, 21}},
        {QRect(0, 0, 14, 13), QSize(200, 100), {0, 3, 14, 10}},
        // Rounding to nothing: a one-pixel client leaves a frame of no height.
        {QRect(0, 0, 1, 1), QSize(178, 100), {0, 0, 1, 0}},
        {QRect(0, 0, 1, 100), QSize(178, 100), {0, 49, 1, 49}},
        // No ratio or no room: the bounds unchanged, nothing divided by zero.
        {QRect(0, 0, 1280, 1024), QSize(0, 100), {0, 0, 1280, 1024}},
        {QRect(0, 0, 1280, 1024), QSize(178, 0), {0, 0, 1280, 1024}},
        {QRect(0, 0, 1280, 1024), QSize(-178, 100), {0, 0, 1280, 1024}},
        {QRect(0, 0, 0, 1024), QSize(178, 100), {0, 0, 0, 1024}},
        {QRect(0, 0, 1280, 0), QSize(178, 100), {0, 0, 1280, 0}},
        {QRect(0, 0, 0, 0), QSize(0, 0), {0, 0, 0, 0}},
        // Huge values do not overflow.
        {QRect(0, 0, 1 << 30, 1 << 29), QSize(1 << 30, 1), {0, (1 << 28) - 1, 1 << 30, 1 << 28}},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(EdgesOf(FitAspectRect(c.bounds, c.ratio)), c.expected)
            << "bounds " << EdgesOf(c.bounds) << " ratio " << c.ratio.width() << "x" << c.ratio.height();
    }
}

namespace {

// A frame edge drawn with the 2-pixel pen centred on it covers the pixels either side of it: for an
// edge at c, columns (or rows) c - 1 and c. `across` is a position along the edge clear of other shapes.
struct FrameCase {
    int w, h, pattern;
    Edges frame;
    int xs; // column at which the top and bottom edges are checked
    int ys; // row at which the left and right edges are checked
};

void ExpectEdge(const QImage& image, bool vertical, int c, int across, const char* name) {
    const int limit = vertical ? image.width() : image.height();
    const auto at = [&](int v) { return vertical ? Rgb(image, v, across) : Rgb(image, across, v); };
    for (int v : {c - 1, c})
        if (v >= 0 && v < limit) {
            EXPECT_EQ(at(v), 0xFFFFFFu) << name << " edge at " << c << ", pixel " << v;
        }
    for (int v : {c - 2, c + 1})
        if (v >= 0 && v < limit) {
            EXPECT_EQ(at(v), 0x000000u) << name << " edge at " << c << ", pixel " << v;
        }
}

} // namespace

TEST(ScreenRatio, FrameEdgesAreTwoPixelsOnTheFittedRectangle) {
    const FrameCase cases[] = {
        {1280, 1024, 92, {0, 152, 1280, 871}, 300, 300}, {1280, 1024, 96, {0, 0, 1280, 1024}, 300, 300},
        {1280, 1024, 91, {0, 0, 1280, 1024}, 300, 300},  {1280, 1024, 103, {0, 30, 1280, 992}, 300, 300},
        {1280, 1024, 97, {0, 274, 1280, 748}, 300, 300}, {1920, 1080, 93, {241, 0, 1677, 1080}, 500, 150},
        {1920, 1080, 92, {0, 0, 1920, 1078}, 500, 300},  {1366, 768, 91, {0, 0, 1366, 768}, 300, 150},
        {1023, 767, 92, {0, 96, 1023, 670}, 300, 200},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " at " << c.w << "x" << c.h);
        const QImage image = Render(c.pattern, c.w, c.h);
        ExpectEdge(image, false, c.frame.top, c.xs, "top");
        ExpectEdge(image, false, c.frame.bottom, c.xs, "bottom");
        ExpectEdge(image, true, c.frame.left, c.ys, "left");
        ExpectEdge(image, true, c.frame.right, c.ys, "right");
        // Outside a letterboxed frame the screen is black.
        if (c.frame.top > 2) {
            EXPECT_EQ(CountOther(image, QRect(0, 0, c.w, c.frame.top - 2), 0xFF000000), 0);
        }
        if (c.frame.left > 2) {
            EXPECT_EQ(CountOther(image, QRect(0, 0, c.frame.left - 2, c.h), 0xFF000000), 0);
        }
    }
}

// 93, 95 and 103 draw the same frame and differ only in the label.
TEST(ScreenRatio, SameRatioSameFrame) {
    const QImage a = Render(93, 1366, 768);
    const QImage b = Render(95, 1366, 768);
    const QImage c = Render(103, 1366, 768);
    const QRect label = LabelBox(a) | LabelBox(b) | LabelBox(c);
    ASSERT_FALSE(label.isEmpty());
    QImage masked[] = {a, b, c};
    for (QImage& m : masked) {
        QPainter p(&m);
        p.fillRect(label, Qt::black);
    }
    EXPECT_TRUE(masked[0] == masked[1]);
    EXPECT_TRUE(masked[0] == masked[2]);
    EXPECT_FALSE(a == b);
}

// 1280x1024, 92: D = 127, cy = 152 + 359 - 63 = 448; the circles' boxes are (0, 448, 127, 127) and
// (1153, 448, 127, 127).
TEST(ScreenRatio, SideCirclesAtTheFrameEnds) {
    const QImage image = Render(92, 1280, 1024);
    for (int cx : {63, 1216}) {
        SCOPED_TRACE(cx);
        EXPECT_EQ(Rgb(image, cx, 447), 0xFFFFFFu); // top, pen either side of y = 448
        EXPECT_EQ(Rgb(image, cx, 448), 0xFFFFFFu);
        EXPECT_EQ(Rgb(image, cx, 445), 0x000000u);
        EXPECT_EQ(Rgb(image, cx, 450), 0x000000u);
        EXPECT_EQ(Rgb(image, cx, 574), 0xFFFFFFu); // bottom, y = 575
        EXPECT_EQ(Rgb(image, cx, 575), 0xFFFFFFu);
        EXPECT_EQ(Rgb(image, cx, 572), 0x000000u);
        EXPECT_EQ(Rgb(image, cx, 577), 0x000000u);
        EXPECT_EQ(CountOther(image, QRect(cx - 20, 491, 40, 40), 0xFF000000), 0); // hollow
    }
    // The inner sides of the circles, x = 127 and x = 1153, on the middle row 511.
    EXPECT_EQ(Rgb(image, 126, 511), 0xFFFFFFu);
    EXPECT_EQ(Rgb(image, 129, 511), 0x000000u);
    EXPECT_EQ(Rgb(image, 1153, 511), 0xFFFFFFu);
    EXPECT_EQ(Rgb(image, 1150, 511), 0x000000u);
}

// A client no wider than high (D <= 0) draws no side circles: on the middle row only the frame's sides,
// the ellipse touching them and the crossing diagonals are white.
TEST(ScreenRatio, NoSideCirclesWithoutRoom) {
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{600, 800}, Case{800, 800}, Case{803, 800}}) {
        const QImage image = Render(91, c.w, c.h);
        const int y = c.h / 2 + 40; // below the crossing of the diagonals
        int white = 0;
        for (int x = 0; x < c.w; ++x)
            white += Rgb(image, x, y) == 0xFFFFFFu;
        // Two frame sides of one visible pixel, two ellipse crossings and two diagonals, each a few
        // pixels wide; a side circle would add two more crossings.
        EXPECT_LE(white, 2 + 2 * 4 + 2 * 4) << c.w << "x" << c.h;
        EXPECT_EQ(CountOther(image, QRect(20, y - 30, 40, 60), 0xFF000000), 0) << c.w << "x" << c.h;
    }
    // With room, D = 49 at 900 x 800: the left circle's top is at (24.5, 376).
    const QImage room = Render(91, 900, 800);
    EXPECT_EQ(Rgb(room, 24, 375), 0xFFFFFFu);
    EXPECT_EQ(Rgb(room, 24, 376), 0xFFFFFFu);
}

TEST(ScreenRatio, RedLabelCentredOnTheScreen) {
    struct Case {
        int w, h, pattern;
    };
    for (const Case c : {Case{1280, 1024, 97}, Case{1920, 1080, 92}, Case{1366, 768, 103},
                         Case{1023, 767, 94}, Case{1920, 1080, 101}}) {
        SCOPED_TRACE(testing::Message() << c.pattern << " at " << c.w << "x" << c.h);
        const QImage image = Render(c.pattern, c.w, c.h);
        const QRect label = LabelBox(image);
        ASSERT_FALSE(label.isEmpty());
        // About 16 pixels high and a word or two wide, centred within a few pixels.
        EXPECT_LE(label.height(), 20);
        EXPECT_GE(label.width(), 50);
        EXPECT_LE(label.width(), 160);
        EXPECT_NEAR(label.center().x(), c.w / 2.0, 4);
        EXPECT_NEAR(label.center().y(), c.h / 2.0, 4);
        int red = 0;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x) {
                EXPECT_TRUE(IsRedText(image.pixel(x, y))) << x << "," << y;
                red += Rgb(image, x, y) == 0xFF0000u;
            }
        EXPECT_GT(red, 20); // solid red in the strokes
    }
}

// Outlines are aliased: outside the label every pixel is black or white.
TEST(ScreenRatio, OnlyBlackAndWhiteOutsideTheLabel) {
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1366, 768}, Case{1023, 767}, Case{768, 1366}, Case{1, 1}, Case{2, 1},
                         Case{1, 2}, Case{3, 3}, Case{5, 2}, Case{40, 9}}) {
        for (int pattern = 91; pattern <= 103; ++pattern) {
            SCOPED_TRACE(testing::Message() << pattern << " at " << c.w << "x" << c.h);
            const QImage image = Render(pattern, c.w, c.h);
            const QRect label = LabelBox(image);
            if (pattern == 91) {
                EXPECT_TRUE(label.isEmpty());
            }
            // The label's pixels, and nothing else, are red text over black or white.
            for (int y = label.top(); y <= label.bottom(); ++y)
                for (int x = label.left(); x <= label.right(); ++x)
                    ASSERT_TRUE(IsRedText(image.pixel(x, y))) << x << "," << y;
            if (c.w >= 100) {
                EXPECT_LE(label.height(), 20);
            }
        }
    }
}

// One pixel: the frame is the whole client (or has no height), and its outline covers the pixel.
TEST(ScreenRatio, OnePixelClientIsWhite) {
    for (int pattern = 91; pattern <= 103; ++pattern) {
        const QImage image = Render(pattern, 1, 1);
        const unsigned p = Rgb(image, 0, 0);
        EXPECT_TRUE(p == 0xFFFFFFu || IsRedText(image.pixel(0, 0))) << pattern;
    }
    EXPECT_EQ(Rgb(Render(91, 1, 1), 0, 0), 0xFFFFFFu);
}

// The browser's thumbnails show each frame as the pattern looks on a screen, scaled down: the label is a
// small red mark in the middle, not letters that cover the circles.
TEST(ScreenRatio, ThumbnailsKeepTheLabelSmall) {
    const PatternCategory* category = nullptr;
    for (const PatternCategory& c : CPatternCatalogue::Categories())
        if (QLatin1String(c.label) == QLatin1String(CategoryLabel::kScreenRatio))
            category = &c;
    ASSERT_NE(category, nullptr);
    const QImage strip(QString(":/bitmaps/%1.png").arg(category->stripBitmap));
    ASSERT_FALSE(strip.isNull());
    const QSize cell = category->cell;
    for (size_t i = 0; i < category->entries.size(); ++i) {
        const QImage thumbnail = strip.copy(int(i) * cell.width(), 0, cell.width(), cell.height());
        int red = 0;
        for (int y = 0; y < thumbnail.height(); ++y)
            for (int x = 0; x < thumbnail.width(); ++x) {
                const QRgb p = thumbnail.pixel(x, y);
                red += qRed(p) > 128 && qGreen(p) < 100;
            }
        const bool labelled = *FindPatternRow(category->entries[i].pattern)->parameter.label != '\0';
        EXPECT_EQ(red > 0, labelled) << i;
        EXPECT_LT(red, cell.width() * cell.height() / 100) << i;
    }
}
