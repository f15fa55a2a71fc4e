#include "patterns/color_depth.h"

#include "catalogue/pattern_dispatch.h"
#include "catalogue/pattern_table.h"
#include "pattern_pixels.h"

#include <gtest/gtest.h>

#include <QImage>

#include <ostream>
#include <set>
#include <vector>

using namespace vistrel;

namespace {

// One row of a ramp as 16-bit values of the lit channel, with what the other channels hold.
struct CRampRow {
    std::vector<quint16> values;
    bool othersDark = true;
};

CRampRow ReadRampRow(const QImage& image, const CRampBand& band, int y) {
    CRampRow row;
    for (int x = band.ramp.left(); x <= band.ramp.right(); ++x) {
        const QRgba64 c = image.pixelColor(x, y).rgba64();
        const quint16 channels[] = {c.red(), c.green(), c.blue()};
        const bool lit[] = {qRed(band.channels) != 0, qGreen(band.channels) != 0, qBlue(band.channels) != 0};
        std::set<quint16> litValues;
        for (int i = 0; i < 3; ++i) {
            if (lit[i])
                litValues.insert(channels[i]);
            else if (channels[i] != 0)
                row.othersDark = false;
        }
        // A gray ramp lights all three channels alike.
        if (litValues.size() != 1)
            row.othersDark = false;
        row.values.push_back(*litValues.begin());
    }
    return row;
}

struct CDepthCase {
    const char* name;
    const char* title;
    QImage::Format format;
    QSize size;
    int deepLevels;    // distinct levels of a 1024-step ramp on this surface
    int shallowLevels; // of its quantised copy
};

std::ostream& operator<<(std::ostream& out, const CDepthCase& c) {
    return out << c.name;
}

const CDepthCase kDepthCases[] = {
    {"GrayRender16", "10-bit Gray Ramp", QImage::Format_RGBX64, {1024, 120}, 1024, 256},
    {"ColorRender16", "10-bit Color Ramps", QImage::Format_RGBX64, {1024, 240}, 1024, 256},
    {"GrayWide30", "10-bit Gray Ramp", QImage::Format_RGB30, {1366, 200}, 1024, 256},
    {"ColorWide30", "10-bit Color Ramps", QImage::Format_RGB30, {2048, 300}, 1024, 256},
    {"GrayWindow30", "10-bit Gray Ramp", QImage::Format_A2RGB30_Premultiplied, {1280, 200}, 1024, 256},
    {"Gray8", "10-bit Gray Ramp", QImage::Format_RGB32, {1366, 200}, 256, 256},
    {"Color8", "10-bit Color Ramps", QImage::Format_RGB32, {1920, 1080}, 256, 256},
    // Narrower than 1024 pixels a ramp cannot show every level, but still runs from black to near full.
    {"GrayNarrow16", "10-bit Gray Ramp", QImage::Format_RGBX64, {640, 100}, 640, 256},
};

class DepthRamps : public ::testing::TestWithParam<CDepthCase> {};

// Every row of a ramp is the same row (no label lies over a level), climbs from black to full without a
// step back, lights only its channels and has the levels its surface can hold; on an 8-bit surface a
// ramp and its quantised copy are the same.
TEST_P(DepthRamps, EachRampClimbsThroughTheLevelsItsSurfaceHolds) {
    const CDepthCase c = GetParam();
    const int pattern = PatternTitled(c.title);
    ASSERT_GE(pattern, 0);
    QImage image(c.size, c.format);
    image.fill(Qt::magenta);
    PaintOver(image, pattern);
    const std::vector<CRampBand> bands = RampBands(FindPatternRow(pattern)->parameter.variant, c.size);
    ASSERT_EQ(bands.size(), c.title == QLatin1String("10-bit Gray Ramp") ? 2u : 6u);
    std::vector<quint16> deepRow;
    for (const CRampBand& band : bands) {
        SCOPED_TRACE(band.text.toStdString());
        ASSERT_GE(band.ramp.height(), 1);
        const CRampRow row = ReadRampRow(image, band, band.ramp.center().y());
        EXPECT_TRUE(row.othersDark);
        EXPECT_EQ(row.values.front(), 0);
        // A ramp narrower than its levels ends within a column's step of full.
        const int lastLevel =
            c.size.width() >= kDeepLevels ? kDeepLevels - 1 : kDeepLevels - 1 - kDeepLevels / c.size.width();
        EXPECT_GE(row.values.back(), WidenLevel(lastLevel));
        EXPECT_TRUE(std::is_sorted(row.values.begin(), row.values.end()));
        const std::set<quint16> levels(row.values.begin(), row.values.end());
        EXPECT_EQ(int(levels.size()), band.quantised ? c.shallowLevels : c.deepLevels);
        for (int y = band.ramp.top(); y <= band.ramp.bottom(); y += std::max(1, band.ramp.height() / 7))
            EXPECT_EQ(ReadRampRow(image, band, y).values, row.values) << "row " << y;
        if (!band.quantised) {
            deepRow = row.values;
        } else if (c.deepLevels == c.shallowLevels) {
            EXPECT_EQ(row.values, deepRow);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ColorDepth, DepthRamps, ::testing::ValuesIn(kDepthCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The render of a pattern with 10-bit levels holds 16 bits a colour; every other pattern's stays RGB32.
TEST(DepthRampRender, OnlyTheDeepPatternsRenderAt16Bits) {
    for (int p = 0; p < kPatternCount; ++p) {
        const bool deep = FindPatternRow(p)->renderer == RenderDepthRamps;
        EXPECT_EQ(PatternHasTenBitLevels(p), deep) << p;
        if (deep || p % 17 == 0) {
            EXPECT_EQ(RenderPatternImage(p, QSize(64, 48), nullptr).format(),
                      deep ? QImage::Format_RGBX64 : QImage::Format_RGB32)
                << p;
        }
    }
    EXPECT_FALSE(PatternHasTenBitLevels(-1));
    EXPECT_FALSE(PatternHasTenBitLevels(kPatternCount));
}

// The labels stand in their own strips, with legible text where the screen is tall enough, and none
// where a band is too low to hold one above its ramp.
TEST(DepthRampRender, LabelsStandAboveTheirRampsWhereTheyFit) {
    const int gray = PatternTitled("10-bit Gray Ramp");
    const QSize size(1920, 1080);
    const QImage image = RenderPatternImage(gray, size, nullptr).convertToFormat(QImage::Format_RGB32);
    for (const CRampBand& band : RampBands(0, size)) {
        ASSERT_FALSE(band.label.isEmpty());
        EXPECT_EQ(band.label.bottom() + 1, band.ramp.top());
        const std::set<unsigned> colors = Colours(image, band.label);
        EXPECT_TRUE(colors.count(0x000000) && colors.count(0xFFFFFF)) << band.text.toStdString();
    }
    for (const CRampBand& band : RampBands(1, QSize(1280, 60)))
        EXPECT_TRUE(band.label.isEmpty());
    EXPECT_TRUE(RampBands(2, size).empty());
    EXPECT_TRUE(RampBands(0, QSize(0, 100)).empty());
}

TEST(DepthRampRender, PaintsEveryPixelAndNothingOnAnEmptyClient) {
    for (const char* title : {"10-bit Gray Ramp", "10-bit Color Ramps"}) {
        const int pattern = PatternTitled(title);
        EXPECT_TRUE(PaintsEveryPixel(pattern, 1023, 767)) << title;
        const QImage untouched = RenderOn(pattern, 64, 48, 0xFF123456, QRect(0, 0, 0, 48));
        EXPECT_EQ(Colours(untouched, untouched.rect()), std::set<unsigned>{0x123456}) << title;
    }
}

// The 8-bit quantisation gives 256 levels that an 8-bit surface stores unchanged and a 10-bit one shows
// as the 8-bit level's bits repeated.
TEST(DepthRampLevels, QuantisingKeeps256LevelsAnEightBitSurfaceStoresUnchanged) {
    std::set<int> levels;
    for (int v = 0; v < kDeepLevels; ++v) {
        const int q = QuantiseLevel(v);
        levels.insert(q);
        const int eight = q >> 2;
        EXPECT_EQ(q, eight << 2 | eight >> 6) << v;
        EXPECT_LE(std::abs(eight * 1023 - v * 255), 1023 / 2 + 1) << v; // the nearest 8-bit level
        EXPECT_EQ(WidenLevel(v) >> 6, v);
    }
    EXPECT_EQ(int(levels.size()), kShallowLevels);
    EXPECT_EQ(WidenLevel(0), 0);
    EXPECT_EQ(WidenLevel(kDeepLevels - 1), 0xFFFF);
    EXPECT_EQ(RampLevel(0, 1024), 0);
    EXPECT_EQ(RampLevel(1023, 1024), 1023);
    EXPECT_EQ(RampLevel(2047, 2048), 1023);
    EXPECT_EQ(RampLevel(5, 0), 0);
}

TEST(DepthRampLevels, TenBitFormatsAreKnown) {
    for (QImage::Format f : {QImage::Format_RGB30, QImage::Format_A2RGB30_Premultiplied, QImage::Format_BGR30,
                             QImage::Format_RGBX64})
        EXPECT_TRUE(HoldsTenBitLevels(f)) << int(f);
    for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888,
                             QImage::Format_RGB16, QImage::Format_Invalid})
        EXPECT_FALSE(HoldsTenBitLevels(f)) << int(f);
}

} // namespace
