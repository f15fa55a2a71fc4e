/*
 * Tests a square that bounces inside a field above a control strip, first as pure movement and
 * then as pixels. The table tests set a position and a step with Place, make one Move or
 * ChangeBoxSize call and compare what the motion reports. The pixel tests run Tick on a surface
 * from FreshSurface and count the pixels that differ from an expected colour. Position, step and
 * last drawn size carry over between calls on one motion object, so the order of calls inside a
 * test matters, while each test builds its own object.
 */
#include "motion/response_time_motion.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

constexpr QRgb kGreen = 0xFF008000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kRed = 0xFFFF0000;

// A client of 200 x 370 pixels leaves a field of 200 x 200 above the control strip.
constexpr int kW = 200;
// The expected numbers in the tables follow from 370 - 170 = 200, so changing either constant
// moves the turning points.
constexpr int kH = 370;

// Unscoped values convert to int, so the direction column of a row can also hold -1, which checks
// neither axis.
enum {
    Both = CResponseTimeMotion::DirectionBoth,
    Hor = CResponseTimeMotion::DirectionHorizontal,
    Ver = CResponseTimeMotion::DirectionVertical
};

// One row is one tick: the state given to Place, the arguments of Move, and the state expected
// after it.
struct SMoveCase {
    const char* name;
    int x, y, dx, dy; // before the tick
    int boxSize, direction;
    int ex, ey, edx, edy; // after it
};

// With box size 10 the square is 20 pixels wide: the high edges turn at 180.
const SMoveCase kMoveCases[] = {
    {"first tick from the corner", 0, 0, 1, 1, 10, Both, 1, 1, 1, 1},
    {"moving left reaches -1", 0, 50, -1, 1, 10, Both, -1, 51, -1, 1},
    {"turns back from -1", -1, 50, -1, 1, 10, Both, 0, 51, 1, 1},
    {"moving up reaches -1", 50, 0, 1, -1, 10, Both, 51, -1, 1, -1},
    {"turns down from -1", 50, -1, 1, -1, 10, Both, 51, 0, 1, 1},
    {"moving right reaches W - 2s", 179, 50, 1, 1, 10, Both, 180, 51, 1, 1},
    {"turns left at W - 2s", 180, 50, 1, 1, 10, Both, 179, 51, -1, 1},
    {"turns up at H - 170 - 2s", 50, 180, 1, 1, 10, Both, 51, 179, 1, -1},
    {"turns at both high edges at once", 180, 180, 1, 1, 10, Both, 179, 179, -1, -1},
    {"horizontal keeps y and dy", 50, 60, 1, -1, 10, Hor, 51, 60, 1, -1},
    {"horizontal turns at -1", -1, 60, -1, 1, 10, Hor, 0, 60, 1, 1},
    {"vertical keeps x and dx", 50, 60, -1, 1, 10, Ver, 50, 61, -1, 1},
    {"vertical turns at H - 170 - 2s", 50, 180, -1, 1, 10, Ver, 50, 179, -1, -1},
    {"vertical still clamps x", 195, 50, 1, 1, 10, Ver, 180, 51, 1, 1},
    {"horizontal still clamps y", 50, 195, 1, 1, 10, Hor, 51, 180, 1, 1},
    {"a grown square is pulled inside", 180, 180, 1, 1, 20, Both, 160, 160, -1, -1},
    {"no direction checked only clamps", 50, 190, 1, 1, 10, -1, 50, 180, 1, 1},
    {"largest box size", 99, 99, 1, 1, 50, Both, 100, 100, 1, 1},
    {"largest box size turns at 100", 100, 100, 1, 1, 50, Both, 99, 99, -1, -1},
};

class ResponseTimeMove : public ::testing::TestWithParam<SMoveCase> {};

// The turn is decided from the position before the step. With box size 10 the high edge is 200 -
// 20 = 180: from 179 the square goes on to 180 with its step kept, and from 180 it goes to 179
// with the step reversed. The low side turns only once the position is below 0, so -1 is a
// position it really reaches.
TEST_P(ResponseTimeMove, MovesTurnsAndClamps) {
    const SMoveCase& c = GetParam();
    CResponseTimeMotion motion(kW, kH);
    motion.Place(c.x, c.y, c.dx, c.dy);
    motion.Move(c.boxSize, c.direction);
    EXPECT_EQ(motion.X(), c.ex);
    EXPECT_EQ(motion.Y(), c.ey);
    EXPECT_EQ(motion.Dx(), c.edx);
    EXPECT_EQ(motion.Dy(), c.edy);
}

INSTANTIATE_TEST_SUITE_P(Ticks, ResponseTimeMove, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return RowName(info.param.name); });

struct SBoxSizeCase {
    const char* name;
    int x, y, boxSize;
    int ex, ey;
};

const SBoxSizeCase kBoxSizeCases[] = {
    {"x past W - s steps back 20", 175, 50, 30, 155, 50},
    {"y past H - 170 - s steps back 20", 50, 175, 30, 50, 155},
    {"both past their edges", 175, 175, 30, 155, 155},
    {"exactly W - s stays", 170, 170, 30, 170, 170},
    {"a smaller box stays where it is", 160, 160, 10, 160, 160},
};

class ResponseTimeBoxSize : public ::testing::TestWithParam<SBoxSizeCase> {};

// The limit here is W - s, not the W - 2s of Move. With box size 30 it is 170: 175 goes back to
// 155, while 170 stays.
TEST_P(ResponseTimeBoxSize, ChangeStepsBackTwentyPixels) {
    const SBoxSizeCase& c = GetParam();
    CResponseTimeMotion motion(kW, kH);
    motion.Place(c.x, c.y, 1, 1);
    motion.ChangeBoxSize(c.boxSize);
    EXPECT_EQ(motion.X(), c.ex);
    EXPECT_EQ(motion.Y(), c.ey);
}

INSTANTIATE_TEST_SUITE_P(Changes, ResponseTimeBoxSize, ::testing::ValuesIn(kBoxSizeCases),
                         [](const auto& info) { return RowName(info.param.name); });

// The two limits work in turn. 180 is past 200 - 30 = 170, so the change steps back to 160, where
// a 60 pixel square would still reach 220. The clamp in the next Move brings it to 140.
TEST(ResponseTimeMotion, RaisingTheBoxSizeAtTheEdgeFitsTheSquareAtTheNextTick) {
    CResponseTimeMotion motion(kW, kH);
    motion.Place(180, 180, 1, 1); // touching the right and bottom edges with box size 10
    motion.ChangeBoxSize(30);
    EXPECT_EQ(motion.X(), 160);
    EXPECT_EQ(motion.Y(), 160);
    motion.Move(30, Both);
    EXPECT_EQ(motion.X(), 140); // 200 - 60: the larger square lies inside the field
    EXPECT_EQ(motion.Y(), 140);
}

TEST(ResponseTimeMotion, SwitchingDirectionKeepsTheLastStep) {
    CResponseTimeMotion motion(kW, kH);
    motion.Place(50, 178, 1, 1);
    motion.Move(10, Both); // (51, 179)
    motion.Move(10, Both); // (52, 180)
    motion.Move(10, Both); // turns up: (53, 179)
    ASSERT_EQ(motion.Dy(), -1);
    // Five horizontal ticks take x from 53 to 58 and must leave y at 179 with its upward step
    // stored.
    for (int i = 0; i < 5; ++i)
        motion.Move(10, Hor);
    EXPECT_EQ(motion.X(), 58);
    EXPECT_EQ(motion.Y(), 179);
    motion.Move(10, Both); // resumes upwards
    EXPECT_EQ(motion.Y(), 178);
    motion.Move(10, Ver);
    EXPECT_EQ(motion.X(), 59);
    EXPECT_EQ(motion.Y(), 177);
}

// A full round trip takes about 360 ticks of one pixel, so 1000 ticks reach both ends more than
// once.
TEST(ResponseTimeMotion, BouncesBetweenMinusOneAndTheHighEdge) {
    CResponseTimeMotion motion(kW, kH);
    int lowest = 0, highest = 0;
    for (int i = 0; i < 1000; ++i) {
        motion.Move(10, Hor);
        lowest = std::min(lowest, motion.X());
        highest = std::max(highest, motion.X());
    }
    EXPECT_EQ(lowest, -1);
    EXPECT_EQ(highest, 180);
}

// Velocities 1 to 10 give 11 minus the velocity; 0, 11 and -3 lie outside that range and give 0.
TEST(ResponseTimeMotion, PeriodFollowsVelocity) {
    const int cases[][2] = {{1, 10}, {2, 9}, {5, 6}, {8, 3}, {9, 2}, {10, 1}, {0, 0}, {11, 0}, {-3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CResponseTimeMotion::PeriodForVelocity(c[0]), c[1]) << "velocity " << c[0];
}

// Only the field gets the background; the strip below it stays black, so a stray pixel there can
// be counted.
QImage FreshSurface(QRgb background = kGreen) {
    QImage surface(kW, kH, QImage::Format_RGB32);
    surface.fill(Qt::black);
    CResponseTimeMotion(kW, kH).FillField(surface, background);
    return surface;
}

TEST(ResponseTimeMotion, FirstTickDrawsTheSquareWithItsRimAndErasesNothing) {
    CResponseTimeMotion motion(kW, kH);
    QImage surface = FreshSurface();
    const QRect changed = motion.Tick(surface, 10, Both, kGreen, kBlue);
    EXPECT_EQ(changed, QRect(1, 1, 20, 20));
    EXPECT_EQ(motion.PreviousBoxSize(), 10);
    // One-pixel rim in the background colour around an 18 x 18 interior.
    EXPECT_EQ(CountOther(surface, QRect(2, 2, 18, 18), kBlue), 0);
    // The rim has the field's colour, so exactly the 18 x 18 interior may differ; a larger count
    // means stray pixels.
    EXPECT_EQ(CountOther(surface, QRect(0, 0, kW, 200), kGreen), 18 * 18);
    // The control strip of the surface is never drawn on.
    EXPECT_EQ(CountOther(surface, QRect(0, 200, kW, 170), 0xFF000000), 0);
}

TEST(ResponseTimeMotion, NextTickErasesTheOldSquareAndReportsTheUnion) {
    CResponseTimeMotion motion(kW, kH);
    QImage surface = FreshSurface();
    motion.Tick(surface, 10, Both, kGreen, kBlue);
    const QRect changed = motion.Tick(surface, 10, Both, kGreen, kBlue);
    // The union of 20 x 20 at (1, 1) and 20 x 20 at (2, 2) is 21 x 21 at (1, 1).
    EXPECT_EQ(changed, QRect(1, 1, 21, 21));
    EXPECT_EQ(CountOther(surface, QRect(3, 3, 18, 18), kBlue), 0);
    EXPECT_EQ(CountOther(surface, QRect(0, 0, kW, 200), kGreen), 18 * 18);
}

// Rim and erased pixels must take the red of the second call; green kept from the first would
// raise the count.
TEST(ResponseTimeMotion, ColoursAreTakenAtEachTick) {
    CResponseTimeMotion motion(kW, kH);
    QImage surface = FreshSurface();
    motion.Tick(surface, 10, Both, kGreen, kBlue);
    motion.FillField(surface, kRed);
    motion.Tick(surface, 10, Both, kRed, 0xFFFFFF00);
    EXPECT_EQ(CountOther(surface, QRect(3, 3, 18, 18), 0xFFFFFF00), 0);
    EXPECT_EQ(CountOther(surface, QRect(0, 0, kW, 200), kRed), 18 * 18);
}

TEST(ResponseTimeMotion, SquareOutsideTheLowEdgeIsClipped) {
    CResponseTimeMotion motion(kW, kH);
    QImage surface = FreshSurface();
    motion.Place(0, 0, -1, -1);
    const QRect changed = motion.Tick(surface, 10, Both, kGreen, kBlue);
    ASSERT_EQ(motion.X(), -1);
    EXPECT_EQ(changed, QRect(0, 0, 19, 19));
    // The rim lies outside; the interior starts at column and row 0.
    EXPECT_EQ(Rgb(surface, 0, 0), kBlue & 0xFFFFFFu);
    // The square spans -1 to 18 and its interior 0 to 17, so column and row 18 are the rim.
    EXPECT_EQ(Rgb(surface, 18, 18), kGreen & 0xFFFFFFu);
}

TEST(ResponseTimeMotion, BoxSizeChangeBetweenTicksErasesWithTheOldSize) {
    CResponseTimeMotion motion(kW, kH);
    QImage surface = FreshSurface();
    motion.Place(50, 50, 1, 1);
    motion.Tick(surface, 30, Both, kGreen, kBlue); // 60 x 60 at (51, 51)
    const QRect changed = motion.Tick(surface, 10, Both, kGreen, kBlue);
    // The new square, 20 x 20 at (52, 52), lies inside the old one, so the union is the old
    // square.
    EXPECT_EQ(changed, QRect(51, 51, 60, 60));
    EXPECT_EQ(CountOther(surface, QRect(0, 0, kW, 200), kGreen), 18 * 18);
}

TEST(ResponseTimeMotion, TinyClientsNeverDrawOutsideOrCrash) {
    const QSize sizes[] = {{1, 1}, {0, 0}, {30, 200}, {200, 171}, {1366, 768}, {-5, -5}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        CResponseTimeMotion motion(size.width(), size.height());
        // A QImage needs at least one pixel each way to be valid, so the empty and negative sizes
        // get a 1 x 1 surface.
        QImage surface(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_RGB32);
        surface.fill(Qt::black);
        for (int i = 0; i < 300; ++i) {
            const QRect changed = motion.Tick(surface, 50, Both, kGreen, kBlue);
            EXPECT_TRUE(changed.isEmpty() || motion.Field().contains(changed));
        }
        // Without a row above the strip there is no field, so the surface must stay black.
        if (size.height() <= CResponseTimeMotion::kControlStrip) {
            EXPECT_EQ(CountOther(surface, surface.rect(), 0xFF000000), 0);
        }
    }
}

} // namespace
