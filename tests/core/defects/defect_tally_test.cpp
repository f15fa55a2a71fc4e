#include "defects/defect_tally.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace vistrel;

namespace {

constexpr auto kDark = DefectKind::Dark;
constexpr auto kBright = DefectKind::Bright;
constexpr auto kRed = DefectKind::StuckRed;
constexpr auto kOther = DefectKind::Other;

struct CTallyCase {
    const char* name;
    QSize screen;
    std::vector<CDefectMark> marks;
    int clusters;
    PixelFaultClass faultClass;
};

std::ostream& operator<<(std::ostream& out, const CTallyCase& c) {
    return out << c.name;
}

CDefectMark Mark(int x, int y, DefectKind kind) {
    return {QPoint(x, y), kind, 13};
}

// Class limits at 1920x1080 (2.0736 MP), rounded down: class II allows 4 always-lit, 4 never-lit,
// 10 sub-pixel faults, no lit cluster and 4 sub-pixel clusters; class III 10, 31, 103, 0, 10.
const CTallyCase kCases[] = {
    {"NoMarksIsClassI", {1920, 1080}, {}, 0, PixelFaultClass::I},
    {"OneBrightIsClassII", {1920, 1080}, {Mark(100, 100, kBright)}, 0, PixelFaultClass::II},
    {"FourBrightStillClassII",
     {1920, 1080},
     {Mark(0, 0, kBright), Mark(100, 0, kBright), Mark(200, 0, kBright), Mark(300, 0, kBright)},
     0,
     PixelFaultClass::II},
    {"FiveBrightIsClassIII",
     {1920, 1080},
     {Mark(0, 0, kBright), Mark(100, 0, kBright), Mark(200, 0, kBright), Mark(300, 0, kBright),
      Mark(400, 0, kBright)},
     0,
     PixelFaultClass::III},
    // Two lit faults in one block: no class below IV allows such a cluster.
    {"BrightPairIsACluster",
     {1920, 1080},
     {Mark(10, 10, kBright), Mark(14, 14, kDark)},
     1,
     PixelFaultClass::IV},
    // A fixed 5x5 grid would split these (x 4 and 5); any block that holds both makes them a cluster.
    {"ClusterAcrossABlockBorder",
     {1920, 1080},
     {Mark(4, 7, kBright), Mark(5, 8, kBright)},
     1,
     PixelFaultClass::IV},
    {"FiveApartIsNoCluster",
     {1920, 1080},
     {Mark(10, 10, kBright), Mark(15, 10, kBright)},
     0,
     PixelFaultClass::II},
    {"DiagonalFiveApartIsNoCluster",
     {1920, 1080},
     {Mark(10, 10, kDark), Mark(15, 15, kDark)},
     0,
     PixelFaultClass::II},
    // A sub-pixel cluster is allowed in class II.
    {"SubPixelClusterIsClassII",
     {1920, 1080},
     {Mark(50, 50, kRed), Mark(51, 50, kOther)},
     1,
     PixelFaultClass::II},
    {"SamePixelTwiceCountsOnce",
     {1920, 1080},
     {Mark(7, 7, kBright), Mark(7, 7, kBright)},
     0,
     PixelFaultClass::II},
    {"MarkOffTheScreenIsNotCounted",
     {640, 480},
     {Mark(640, 0, kBright), Mark(0, 480, kDark)},
     0,
     PixelFaultClass::I},
    // 0.3 MP: class II's 2 per million allow no lit fault at all, class III's 5 allow one (1.5 rounded down).
    {"SmallOddScreenRoundsDown", {641, 479}, {Mark(640, 478, kBright)}, 0, PixelFaultClass::III},
    {"TwoBrightOnSmallScreenIsClassIV",
     {641, 479},
     {Mark(0, 0, kBright), Mark(600, 400, kBright)},
     0,
     PixelFaultClass::IV},
    {"ZeroSizedScreenCountsNothing", {0, 0}, {Mark(0, 0, kBright)}, 0, PixelFaultClass::I},
};

class DefectTallyCases : public ::testing::TestWithParam<CTallyCase> {};

} // namespace

TEST_P(DefectTallyCases, CountsClustersAndClass) {
    const CTallyCase& c = GetParam();
    const CDefectTally tally = TallyDefects(c.marks, c.screen);
    EXPECT_EQ(tally.clusters, c.clusters);
    EXPECT_EQ(tally.faultClass, c.faultClass) << PixelFaultClassName(tally.faultClass).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Panels, DefectTallyCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DefectTally, CountsPerKindPerMillionAndType) {
    const std::vector<CDefectMark> marks = {Mark(0, 0, kDark), Mark(100, 0, kDark), Mark(200, 0, kBright),
                                            Mark(300, 0, DefectKind::StuckBlue), Mark(400, 0, kOther)};
    const CDefectTally tally = TallyDefects(marks, QSize(1000, 1000));
    EXPECT_EQ(tally.perKind[int(kDark)], 2);
    EXPECT_DOUBLE_EQ(tally.PerMillion(kDark), 2.0);
    EXPECT_EQ(tally.neverLit, 2);
    EXPECT_EQ(tally.alwaysLit, 1);
    EXPECT_EQ(tally.subPixel, 2);
    EXPECT_EQ(tally.Total(), 5);
}

TEST(DefectTally, WorseThanClassIVMeetsNone) {
    std::vector<CDefectMark> marks;
    for (int i = 0; i < 60; ++i)
        marks.push_back(Mark(i * 10, 0, kBright));
    EXPECT_EQ(TallyDefects(marks, QSize(1000, 1000)).faultClass, PixelFaultClass::None);
}

TEST(DefectTally, ChainOfMarksIsOneCluster) {
    // Each mark shares a block with the next, so the run is one group however long.
    std::vector<CDefectMark> marks;
    for (int i = 0; i < 10; ++i)
        marks.push_back(Mark(i * 4, 0, kRed));
    EXPECT_EQ(TallyDefects(marks, QSize(100, 100)).clusters, 1);
}

TEST(DefectTally, ManyMarksInOneColumnStayQuick) {
    // A column of marks one pixel apart: every mark meets only its neighbours' cells.
    std::vector<CDefectMark> marks;
    for (int y = 0; y < 20000; ++y)
        marks.push_back(Mark(0, y, kDark));
    const CDefectTally tally = TallyDefects(marks, QSize(10, 20000));
    EXPECT_EQ(tally.clusters, 1);
    EXPECT_EQ(tally.neverLit, 20000);
}

TEST(DefectTally, KindNamesRoundTrip) {
    for (int i = 0; i < kDefectKinds; ++i) {
        const auto kind = static_cast<DefectKind>(i);
        EXPECT_EQ(DefectKindFromName(DefectKindName(kind)), kind);
    }
    EXPECT_FALSE(DefectKindFromName("Dark").has_value());
    EXPECT_FALSE(DefectKindFromName("").has_value());
}

TEST(DefectTally, ScaledLimitRoundsDownButKeepsExactProducts) {
    EXPECT_EQ(ScaledLimit(2, 2.0736), 4);
    EXPECT_EQ(ScaledLimit(2, 2.5), 5);
    EXPECT_EQ(ScaledLimit(5, 0.307039), 1);
    EXPECT_EQ(ScaledLimit(0, 100), 0);
}
