#include "catalogue/pattern_dispatch.h"
#include "catalogue/pattern_table.h"
#include "patterns/motion_tests.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace vistrel;

namespace {

constexpr int kFrameSkip = 140;
constexpr int kMotionLanes = 141;

QImage RenderFrame(int pattern, QSize size, std::int64_t frame, double rate, int choice = 0, int speed = 0) {
    CUserContent content;
    content.motionFrame = frame;
    content.motionRate = rate;
    content.frameSkipChoice = choice;
    content.laneSpeed = speed;
    return RenderPatternImage(pattern, size, content);
}

// The cells that are lit in `image`, read from a point of each cell away from its number.
std::vector<int> LitCells(const QImage& image, double rate, int choice) {
    std::vector<int> lit;
    for (int i = 0; i < FrameSkipCells(rate, choice); ++i) {
        const QRect cell = FrameSkipCellRect(image.size(), rate, choice, i);
        const unsigned rgb = Rgb(image, cell.right() - cell.width() / 4, cell.bottom() - cell.height() / 4);
        EXPECT_TRUE(rgb == 0xFFFFFF || rgb == 0x262626) << "cell " << i << ": " << std::hex << rgb;
        if (rgb == 0xFFFFFF)
            lit.push_back(i);
    }
    return lit;
}

struct SFrameSkipCase {
    const char* name;
    double rate;
    int choice;
    int cells;
    int hold; // frames per cell; 0 for the cadence
};

class FrameSkip : public ::testing::TestWithParam<SFrameSkipCase> {};

// One cell lit per frame, in reading order, moving on after its hold, and a cycle later the same frame.
TEST_P(FrameSkip, LightsOneCellThatAdvancesPerHoldAndRepeatsEachCycle) {
    const SFrameSkipCase& c = GetParam();
    const QSize size(320, 200);
    ASSERT_EQ(FrameSkipCells(c.rate, c.choice), c.cells);
    const int cycle = c.hold ? c.cells * c.hold : int(c.rate);
    std::vector<int> lit;
    for (int frame = 0; frame < cycle; ++frame) {
        const std::vector<int> cells =
            LitCells(RenderFrame(kFrameSkip, size, frame, c.rate, c.choice), c.rate, c.choice);
        ASSERT_EQ(cells.size(), 1u) << "frame " << frame;
        EXPECT_EQ(cells[0], FrameSkipLitCell(frame, c.rate, c.choice));
        lit.push_back(cells[0]);
    }
    // Every cell in turn, each for its hold.
    std::vector<int> runs;
    for (std::size_t i = 0; i < lit.size(); ++i) {
        if (i == 0 || lit[i] != lit[i - 1]) {
            EXPECT_EQ(lit[i], i == 0 ? 0 : lit[i - 1] + 1) << "frame " << i;
            runs.push_back(1);
        } else {
            ++runs.back();
        }
    }
    EXPECT_EQ(int(runs.size()), c.cells);
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i], c.hold ? c.hold : (i % 2 == 0 ? 3 : 2)) << "cell " << i; // 3:2 at 60 Hz
    for (const int frame : {0, 7}) {
        EXPECT_EQ(RenderFrame(kFrameSkip, size, frame, c.rate, c.choice),
                  RenderFrame(kFrameSkip, size, frame + cycle, c.rate, c.choice))
            << "frame " << frame;
    }
}

const SFrameSkipCase kFrameSkipCases[] = {
    {"60 Hz", 60, 0, 60, 1},
    {"60 Hz hold 3", 60, 2, 60, 3},
    {"144 Hz", 144, 0, 144, 1},
    {"24 fps cadence at 60 Hz", 60, kFrameSkipCadence, 24, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, FrameSkip, ::testing::ValuesIn(kFrameSkipCases),
                         [](const auto& info) { return RowName(info.param.name); });

struct SExposureCase {
    const char* name;
    double rate;
    int choice;
    const char* text;
};

class FrameSkipExposureHint : public ::testing::TestWithParam<SExposureCase> {};

// Half a cycle to a whole one, as a camera's shutter dial shows times.
TEST_P(FrameSkipExposureHint, CoversOneCycle) {
    EXPECT_EQ(FrameSkipExposure(GetParam().rate, GetParam().choice).toStdString(), GetParam().text);
}

const SExposureCase kExposureCases[] = {
    {"60 Hz", 60, 0, "expose 1/2 s to 1 s"},
    {"144 Hz", 144, 0, "expose 1/2 s to 1 s"},
    {"hold 2", 60, 1, "expose 1 s to 2 s"},
    {"hold 3", 60, 2, "expose 1.5 s to 3 s"},
    {"cadence", 60, kFrameSkipCadence, "expose 1/2 s to 1 s"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FrameSkipExposureHint, ::testing::ValuesIn(kExposureCases),
                         [](const auto& info) { return RowName(info.param.name); });

// Between two frames only the cells lit in them change.
TEST(FrameSkipChange, IsTheTwoLitCellsUnlessAChoiceChanged) {
    const QSize size(320, 200);
    CUserContent from, to;
    from.motionFrame = 4;
    to.motionFrame = 5;
    const QRect change = FrameSkipChange(size, from, to);
    EXPECT_EQ(change, FrameSkipCellRect(size, 60, 0, 4) | FrameSkipCellRect(size, 60, 0, 5));
    const QImage a = RenderFrame(kFrameSkip, size, 4, 60), b = RenderFrame(kFrameSkip, size, 5, 60);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ASSERT_TRUE(change.contains(x, y)) << x << "," << y;
            }
        }
    }
    to.frameSkipChoice = 1;
    EXPECT_EQ(FrameSkipChange(size, from, to), QRect(QPoint(0, 0), size));
}

// Paused, the header's last words say how to go on; nothing below the header changes, and the window
// is told to draw the whole picture afresh.
TEST(MotionTests, ThePausedHeaderSaysHowToGoOn) {
    const QSize size(1920, 1080);
    const int header = std::clamp(size.height() / 14, 1, 48);
    for (const int pattern : {kFrameSkip, kMotionLanes}) {
        CUserContent running;
        running.motionFrame = 7;
        CUserContent paused = running;
        paused.motionPaused = true;
        const QImage a = RenderPatternImage(pattern, size, running);
        const QImage b = RenderPatternImage(pattern, size, paused);
        int differ = 0;
        int leftmost = size.width();
        int textEnd = 0; // the right end of the running header's text
        for (int y = 0; y < header; ++y)
            for (int x = 0; x < size.width(); ++x)
                if (Rgb(a, x, y) != 0)
                    textEnd = std::max(textEnd, x);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    ASSERT_LT(y, header) << pattern << ": " << x << "," << y;
                    ++differ;
                    leftmost = std::min(leftmost, x);
                }
            }
        }
        EXPECT_GT(differ, 0) << pattern;
        // Only the end of the line, where Space is told, differs.
        EXPECT_GT(leftmost, textEnd * 3 / 4) << pattern;
    }
    CUserContent from, to;
    to.motionPaused = true;
    EXPECT_EQ(FrameSkipChange(QSize(320, 200), from, to), QRect(0, 0, 320, 200));
}

struct SLaneSpeedCase {
    double rate;
    int speed;
};

// The multiple of 4 px/frame nearest to 960 px/s.
TEST(MotionLanes, DefaultSpeedIsTheMultipleOfFourNearest960PixelsASecond) {
    for (const auto& [rate, speed] :
         {SLaneSpeedCase{60, 16}, {144, 8}, {240, 4}, {75, 12}, {30, 32}, {1000, 4}})
        EXPECT_EQ(DefaultLaneSpeed(rate), speed) << rate;
    EXPECT_EQ(StepLaneSpeed(16, 1), 20);
    EXPECT_EQ(StepLaneSpeed(4, -1), 4);
    EXPECT_EQ(StepLaneSpeed(kMaxLaneSpeed, 1), kMaxLaneSpeed);
    CUserContent content;
    EXPECT_EQ(LaneSpeed(content, 60), 16);
    content.laneSpeed = 24;
    EXPECT_EQ(LaneSpeed(content, 60), 24);
}

// Where the object's white core starts: the first white pixel along the middle of the lane's track.
int WhiteStart(const QImage& image, int lane) {
    const QRect track = LaneTrack(image.size(), lane);
    const int y = track.center().y();
    for (int x = 0; x < image.width(); ++x)
        if (Rgb(image, x, y) == 0xFFFFFF)
            return x;
    return -1;
}

// Each lane's object moves by its own px/frame between frames: v, v/2, v/4, and v every second frame.
TEST(MotionLanes, EachObjectMovesByItsLanesStepBetweenFrames) {
    const QSize size(640, 360);
    const int speed = 16;
    const int expected[kLanes][5] = {
        {16, 16, 16, 16, 16}, {8, 8, 8, 8, 8}, {4, 4, 4, 4, 4}, {0, 16, 0, 16, 0}};
    std::vector<QImage> frames;
    for (int frame = 0; frame <= 5; ++frame)
        frames.push_back(RenderFrame(kMotionLanes, size, frame, 60));
    for (int lane = 0; lane < kLanes; ++lane) {
        for (int frame = 0; frame < 5; ++frame) {
            const int from = WhiteStart(frames[frame], lane), to = WhiteStart(frames[frame + 1], lane);
            ASSERT_GE(from, 0);
            EXPECT_EQ(to - from, expected[lane][frame]) << "lane " << lane + 1 << ", frame " << frame;
            EXPECT_EQ(LaneObjectX(size, lane, frame + 1, speed) - LaneObjectX(size, lane, frame, speed),
                      expected[lane][frame]);
        }
    }
    // Another speed moves every lane by its share of it.
    const QImage a = RenderFrame(kMotionLanes, size, 1, 60, 0, 32),
                 b = RenderFrame(kMotionLanes, size, 2, 60, 0, 32);
    EXPECT_EQ(WhiteStart(b, 0) - WhiteStart(a, 0), 32);
    EXPECT_EQ(WhiteStart(b, 2) - WhiteStart(a, 2), 8);
}

// Past the right edge the object comes round at the left; a whole lap brings back the same frame.
TEST(MotionLanes, ObjectsWrapAroundTheScreen) {
    const QSize size(640, 360);
    const int side = LaneObjectSide(LaneTrack(size, 0).height());
    // Lane 1 at 16 px/frame: its object straddles the right edge at frame 39 (x = 624).
    const QImage image = RenderFrame(kMotionLanes, size, 39, 60);
    ASSERT_GT(624 + side, size.width());
    const int y = LaneTrack(size, 0).center().y();
    EXPECT_EQ(Rgb(image, 638, y), 0xFFFFFFu);
    EXPECT_EQ(Rgb(image, 624 + side - size.width() - 4, y), 0xFFFFFFu) << "the part past the edge";
    EXPECT_EQ(RenderFrame(kMotionLanes, size, 3, 60), RenderFrame(kMotionLanes, size, 3 + 640 / 4 * 2, 60));
}

// Both are in their category with the moving kind, and an empty client paints nothing.
TEST(MotionTests, AreMovingPatternsOfTheMotionTestCategory) {
    for (const int pattern : {kFrameSkip, kMotionLanes}) {
        const CPatternRow* row = FindPatternRow(pattern);
        ASSERT_TRUE(row);
        EXPECT_STREQ(row->category, "Motion Test");
        EXPECT_TRUE(IsMovingPattern(pattern));
        QImage surface(40, 30, QImage::Format_RGB32);
        surface.fill(0xFF123456);
        PaintOver(surface, pattern, QRect(0, 0, 0, 0));
        EXPECT_EQ(CountOther(surface, surface.rect(), 0xFF123456), 0);
    }
    EXPECT_STREQ(FindPatternRow(kFrameSkip)->title, "Frame Skip");
    EXPECT_STREQ(FindPatternRow(kMotionLanes)->title, "Motion Lanes");
    EXPECT_TRUE(IsMovingPattern(kMarqueePattern));
    EXPECT_FALSE(IsMovingPattern(0));
}

} // namespace
