#include "catalogue/pattern_dispatch.h"
#include "catalogue/pattern_table.h"
#include "drawing/pixel_primitives.h"
#include "drawing/quillon.h"
#include "pattern_pixels.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <set>

using namespace vistrel;

namespace {

QRgb Pixel(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

const QSize kOddSizes[] = {{1023, 767}, {1366, 768}, {641, 479}, {1920, 1080}};

// --- Gamma ---------------------------------------------------------------------------------------------

struct CGammaChart {
    const char* title;
    QRgb channels; // the channels a full-on line lights
};

std::ostream& operator<<(std::ostream& out, const CGammaChart& c) {
    return out << c.title;
}

const CGammaChart kGammaCharts[] = {
    {"Gamma", 0xFFFFFF}, {"Gamma Red", 0xFF0000}, {"Gamma Green", 0x00FF00}, {"Gamma Blue", 0x0000FF}};

class GammaChart : public ::testing::TestWithParam<CGammaChart> {};

// The band under the patch of `column` and `row` that holds its label.
QRect LabelBand(QSize size, int column, int row) {
    const QRect cell = PartRect(column, 7, row, 4, QRect(QPoint(), size));
    const int margin = std::max(1, std::min(cell.width(), cell.height()) / 12);
    const QRect inner = cell.adjusted(margin, margin, -margin, -margin);
    const int labelHeight = inner.height() / 4;
    return QRect(inner.left(), inner.top() + inner.height() - labelHeight, inner.width(), labelHeight);
}

// The bounding box of the label's ink (pixels not black) under the patch of `column` and `row`.
QRect LabelInk(const QImage& image, int column, int row) {
    const QRect band = LabelBand(image.size(), column, row);
    QRect ink;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (Pixel(image, x, y) != 0)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Looks for each gamma's solid patch (a run of its level at least 8 pixels long) and checks the striped
// patch left of it: in a row of horizontal lines every pixel of the stripe is on in even rows and off in
// odd ones; in a row of vertical lines they alternate along the row. Each gamma has one patch of each.
TEST_P(GammaChart, EachGammaHasALevelPatchBesideStripesOfBothDirections) {
    const CGammaChart chart = GetParam();
    const int pattern = PatternTitled(chart.title);
    ASSERT_GE(pattern, 0);
    for (const QSize size : kOddSizes) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        const QImage image = RenderPatternImage(pattern, size, nullptr);
        // Each gamma's solid colour: L = 255 * 0.5^(1/gamma) rounded, 186 at 2.2, 174 at 1.8.
        std::map<QRgb, int> gammaOf;
        for (int tenths = 16; tenths <= 28; ++tenths) {
            const int level = int(std::lround(255 * std::pow(0.5, 10.0 / tenths)));
            gammaOf[chart.channels & qRgb(level, level, level)] = tenths;
        }
        const QRgb on = chart.channels;
        std::map<int, std::set<std::pair<int, bool>>> patches; // per gamma: (left edge, vertical)
        for (int y = 0; y < size.height(); ++y) {
            // The labels' anti-aliased strokes can run a patch's level for a few pixels.
            bool inLabel = false;
            for (int row = 0; row < 4; ++row)
                inLabel |= y >= LabelBand(size, 0, row).top() && y <= LabelBand(size, 0, row).bottom();
            if (inLabel)
                continue;
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            const auto at = [&](int x) { return line[x] & 0xFFFFFF; };
            for (int x = 8; x + 8 <= size.width(); ++x) {
                const auto gamma = gammaOf.find(at(x));
                if (gamma == gammaOf.end() || at(x - 1) == at(x) || at(x + 7) != at(x))
                    continue;
                bool horizontal = true;
                bool vertical = true;
                for (int i = 1; i <= 8; ++i) {
                    horizontal &= at(x - i) == ((y % 2 == 0) ? on : 0);
                    vertical &= at(x - i) == (((x - i) % 2 == 0) ? on : 0);
                }
                ASSERT_TRUE(horizontal || vertical) << "gamma " << gamma->second << " at " << x << "," << y;
                patches[gamma->second].insert({x, vertical && !horizontal});
            }
        }
        // Both directions for every gamma (a vertical stripe can read as horizontal on one row, so count
        // the directions of the places, not the rows).
        ASSERT_EQ(patches.size(), 13u);
        for (const auto& [tenths, places] : patches) {
            std::set<bool> directions;
            for (const auto& place : places)
                directions.insert(place.second);
            EXPECT_EQ(directions.size(), 2u) << "gamma " << tenths;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Charts, GammaChart, ::testing::ValuesIn(kGammaCharts), [](const auto& info) {
    return QString(info.param.title).remove(' ').toStdString();
});

// Rows of horizontal lines (the first and third) and of vertical ones (the second and fourth) say so
// under each patch, all labels in one type size; a render too small for the words gives the gamma alone.
TEST_P(GammaChart, EachLabelSaysWhichWayItsLinesRun) {
    const int pattern = PatternTitled(GetParam().title);
    ASSERT_GE(pattern, 0);
    for (const QSize size : {QSize(1920, 1080), QSize(1366, 768), QSize(641, 479)}) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        const QImage image = RenderPatternImage(pattern, size, nullptr);
        const QRect horizontal = LabelInk(image, 0, 0);
        const QRect vertical = LabelInk(image, 0, 1);
        ASSERT_FALSE(horizontal.isEmpty());
        ASSERT_FALSE(vertical.isEmpty());
        // "... horizontal" is two letters longer than "... vertical", in the same type.
        EXPECT_GT(horizontal.width(), vertical.width() * 11 / 10);
        EXPECT_EQ(horizontal.height(), vertical.height());
        EXPECT_EQ(LabelInk(image, 0, 2).width(), horizontal.width());
        EXPECT_EQ(LabelInk(image, 0, 3).width(), vertical.width());
        // The longest label keeps within its patch's width.
        const int left = PartEdge(0, 7, size.width());
        EXPECT_LE(horizontal.width(), PartEdge(1, 7, size.width()) - left);
    }
    const QImage small = RenderPatternImage(pattern, QSize(320, 240), nullptr);
    EXPECT_EQ(LabelInk(small, 0, 0).width(), LabelInk(small, 0, 1).width());
    EXPECT_FALSE(LabelInk(small, 0, 0).isEmpty());
}

TEST(GammaChart, LevelsAreTheReferenceValues) {
    EXPECT_EQ(GammaMatchLevel(22), 186);
    // 173.5007 rounds up: charts that print 173 for 1.8 cut the fraction off.
    EXPECT_EQ(GammaMatchLevel(18), 174);
    EXPECT_EQ(GammaMatchLevel(10), 128);
}

// --- Inversion ---------------------------------------------------------------------------------------

struct CInversionCase {
    const char* title;
    std::function<bool(int, int)> light;
};

std::ostream& operator<<(std::ostream& out, const CInversionCase& c) {
    return out << c.title;
}

const CInversionCase kInversions[] = {
    {"Inversion Pixel Checker", [](int x, int y) { return (x + y) % 2 == 0; }},
    {"Inversion 2x1 Pairs", [](int x, int y) { return (x / 2 + y) % 2 == 0; }},
    {"Inversion 1x2 Pairs", [](int x, int y) { return (x + y / 2) % 2 == 0; }},
    {"Inversion 2x2 Blocks", [](int x, int y) { return (x / 2 + y / 2) % 2 == 0; }},
    {"Inversion Line Pairs", [](int, int y) { return y % 2 == 0; }},
};

class InversionWalkPattern : public ::testing::TestWithParam<CInversionCase> {};

// Right of the labels, every row is one band's pair of colours in the walk; the three bands come in order,
// each a third of the screen.
TEST_P(InversionWalkPattern, BandsFollowTheWalkToThePixel) {
    const QRgb pairs[3][2] = {{0x7F7F7F, 0x000000}, {0xFF9FFF, 0x9F009F}, {0x9FFF9F, 0x009F00}};
    const int pattern = PatternTitled(GetParam().title);
    ASSERT_GE(pattern, 0);
    for (const QSize size : kOddSizes) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        const QImage image = RenderPatternImage(pattern, size, nullptr);
        std::map<int, int> rowsPerBand;
        int band = 0;
        for (int y = 0; y < size.height(); ++y) {
            const auto matches = [&](int b) {
                for (int x = size.width() / 2; x < size.width(); ++x)
                    if (Pixel(image, x, y) != pairs[b][GetParam().light(x, y) ? 0 : 1])
                        return false;
                return true;
            };
            if (!matches(band) && band < 2 && matches(band + 1))
                ++band;
            ASSERT_TRUE(matches(band)) << "row " << y;
            ++rowsPerBand[band];
        }
        ASSERT_EQ(rowsPerBand.size(), 3u);
        for (const auto& [b, rows] : rowsPerBand)
            EXPECT_LE(std::abs(rows - size.height() / 3), 1) << "band " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, InversionWalkPattern, ::testing::ValuesIn(kInversions), [](const auto& info) {
    return QString(info.param.title).remove(' ').toStdString();
});

// --- Uniformity --------------------------------------------------------------------------------------

struct CUniformityCase {
    const char* title;
    int fields;
};

std::ostream& operator<<(std::ostream& out, const CUniformityCase& c) {
    return out << c.title;
}

class UniformityFields : public ::testing::TestWithParam<CUniformityCase> {};

// For every step: the fields are the step's gray (N % of 255, rounded down), split by single lines of one
// colour into N x N fields whose sizes differ by at most a pixel.
TEST_P(UniformityFields, EqualFieldsSplitBySingleLinesAtEveryStep) {
    const int percents[] = {5, 10, 25, 50, 75, 100};
    const int pattern = PatternTitled(GetParam().title);
    const int n = GetParam().fields;
    ASSERT_GE(pattern, 0);
    for (const QSize size : kOddSizes) {
        for (int step = 0; step < 6; ++step) {
            SCOPED_TRACE(
                QString("%1x%2 step %3").arg(size.width()).arg(size.height()).arg(step).toStdString());
            QImage image(size, QImage::Format_RGB32);
            image.fill(0xFF123456);
            CQuillon quillon;
            CUserContent content;
            content.uniformityStep = step;
            RenderPattern(image, pattern, quillon, content);
            const int level = 255 * percents[step] / 100;
            const QRgb field = qRgb(level, level, level) & 0xFFFFFF;
            // Along the middle of the first field row and column: which columns and rows are lines.
            const auto lines = [&](int count, auto pixelAt) {
                std::vector<int> at;
                for (int i = 0; i < count; ++i)
                    if (pixelAt(i) != field)
                        at.push_back(i);
                return at;
            };
            const int midRow = size.height() / (2 * n);
            const int midColumn = size.width() / (2 * n);
            const std::vector<int> columns =
                lines(size.width(), [&](int x) { return Pixel(image, x, midRow); });
            const std::vector<int> rows =
                lines(size.height(), [&](int y) { return Pixel(image, midColumn, y); });
            ASSERT_EQ(int(columns.size()), n - 1);
            ASSERT_EQ(int(rows.size()), n - 1);
            const QRgb line = Pixel(image, columns[0], midRow);
            EXPECT_NE(line, field);
            // Field widths from the line places: equal within a pixel.
            const auto spread = [](const std::vector<int>& at, int length) {
                std::vector<int> edges{-1};
                edges.insert(edges.end(), at.begin(), at.end());
                edges.push_back(length);
                int low = length, high = 0;
                for (size_t i = 1; i < edges.size(); ++i) {
                    low = std::min(low, edges[i] - edges[i - 1] - 1);
                    high = std::max(high, edges[i] - edges[i - 1] - 1);
                }
                return high - low;
            };
            EXPECT_LE(spread(columns, size.width()), 1);
            EXPECT_LE(spread(rows, size.height()), 1);
            // Every pixel is the field's gray or the line's colour, lines exactly on those rows and columns.
            std::vector<bool> lineColumn(size.width());
            for (int x : columns)
                lineColumn[x] = true;
            for (int y = 0; y < size.height(); ++y) {
                const bool lineRow = std::find(rows.begin(), rows.end(), y) != rows.end();
                const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < size.width(); ++x)
                    ASSERT_EQ(pixels[x] & 0xFFFFFF, lineRow || lineColumn[x] ? line : field) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, UniformityFields,
                         ::testing::Values(CUniformityCase{"Uniformity 3x3", 3},
                                           CUniformityCase{"Uniformity 5x5", 5}),
                         [](const auto& info) {
                             return QString(info.param.title).remove(' ').toStdString();
                         });

TEST(UniformityFields, UpAndDownStayWithinTheLevels) {
    EXPECT_EQ(StepUniformity(kDefaultUniformityStep, +1), kDefaultUniformityStep + 1);
    EXPECT_EQ(StepUniformity(0, -1), 0);
    EXPECT_EQ(StepUniformity(5, +1), 5);
}

} // namespace
