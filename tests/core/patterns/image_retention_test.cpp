/*
 * Checks the image retention pattern through its two phases, a held checker and then a uniform
 * gray. The elapsed seconds in the content decide the phase, so each test picks a moment instead
 * of waiting. Cell side and clock rectangle come from the pattern's own helpers, and rendered
 * pixels are compared against them. The last test ties the reported change between two moments to
 * the pixels that really differ.
 */
#include "catalogue/pattern_dispatch.h"
#include "catalogue/pattern_table.h"
#include "pattern_pixels.h"
#include "patterns/image_retention.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

// With the default 10 minutes the gray phase begins at second 600.
CUserContent At(std::int64_t seconds, int minutes = 10, int gray = 50) {
    CUserContent content;
    content.shownSeconds = seconds;
    content.retentionMinutes = minutes;
    content.retentionGray = gray;
    return content;
}

// While held: a black-and-white checker of square cells from the origin, with the time left on a black
// plate in the lower-right corner.
TEST(ImageRetentionTest, CheckerHeldWithTheTimeLeft) {
    const int pattern = PatternTitled("Image Retention");
    ASSERT_GE(pattern, 0);
    for (const QSize size : {QSize(1920, 1080), QSize(641, 479)}) {
        const QImage image = RenderPatternImage(pattern, size, At(1));
        const int side = RetentionCellSide(size);
        const QRect clock = RetentionClockRect(size);
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(clock));
        EXPECT_GT(clock.center().x(), size.width() / 2);
        EXPECT_GT(clock.center().y(), size.height() / 2);
        // Samples a grid of points; the cell at the origin is white and the colour flips with each
        // cell across or down.
        for (int y = 0; y < size.height(); y += 7) {
            for (int x = 0; x < size.width(); x += 5) {
                if (clock.contains(x, y))
                    continue;
                ASSERT_EQ(Rgb(image, x, y), (x / side + y / side) % 2 == 0 ? 0xFFFFFFu : 0u) << x << "," << y;
            }
        }
        // Black must be present for the plate, and a second colour shows that text was drawn on
        // it.
        EXPECT_EQ(Colours(image, clock).count(0u), 1u);
        EXPECT_GT(Colours(image, clock).size(), 1u);
    }
    // 10 minutes are 600 seconds, less 1 leaves 599, shown as 9:59.
    EXPECT_EQ(RetentionClockText(At(1)), "Gray in 9:59");
    EXPECT_EQ(RetentionClockText(At(0, 1)), "Gray in 1:00");
    EXPECT_EQ(RetentionClockText(At(599)), "Gray in 0:01");
}

// Once the time is up: a uniform gray at 50 % or 15 %, with the time since the switch in the corner.
TEST(ImageRetentionTest, GrayFollowsWithTheTimeSince) {
    const int pattern = PatternTitled("Image Retention");
    const std::pair<int, unsigned> grays[] = {{50, 127}, {15, 38}};
    for (const auto& [percent, level] : grays) {
        const QSize size(1366, 768);
        const QImage image = RenderPatternImage(pattern, size, At(605, 10, percent));
        const QRect clock = RetentionClockRect(size);
        // Equal counts over the whole image and over the clock mean that no pixel outside the
        // clock differs from the gray.
        EXPECT_EQ(CountOther(image, image.rect(), qRgb(int(level), int(level), int(level))),
                  CountOther(image, clock, qRgb(int(level), int(level), int(level))));
        EXPECT_GT(Colours(image, clock).size(), 1u) << percent;
    }
    EXPECT_EQ(RetentionClockText(At(605)), "Gray for 0:05");
    EXPECT_EQ(RetentionClockText(At(300, 5)), "Gray for 0:00");
    // 3725 seconds past the switch are 1 hour, 2 minutes and 5 seconds.
    EXPECT_EQ(RetentionClockText(At(600 + 3725)), "Gray for 1:02:05");
    EXPECT_FALSE(RetentionShowsGray(At(599)));
    EXPECT_TRUE(RetentionShowsGray(At(600)));
}

// From one second to the next only the clock changes, except where the phase turns or a choice changes.
TEST(ImageRetentionTest, OnlyTheClockChangesEachSecond) {
    const int pattern = PatternTitled("Image Retention");
    const QSize size(1023, 767);
    const QRect whole(QPoint(0, 0), size);
    const QRect clock = RetentionClockRect(size);
    struct SChange {
        CUserContent from;
        CUserContent to;
        QRect expected;
    };
    // 599 to 600 crosses the switch, so everything changes; equal moments give an empty rectangle.
    const SChange changes[] = {
        {At(10), At(11), clock},   {At(700), At(701), clock},  {At(599), At(600), whole},
        {At(10), At(10), QRect()}, {At(10), At(10, 5), whole}, {At(700, 10, 50), At(700, 10, 15), whole},
    };
    for (const SChange& c : changes) {
        const QRect change = RetentionSecondChange(size, c.from, c.to);
        EXPECT_EQ(change, c.expected) << c.from.shownSeconds << " to " << c.to.shownSeconds;
        // Rendered, the two seconds differ only inside the change.
        const QImage a = RenderPatternImage(pattern, size, c.from);
        const QImage b = RenderPatternImage(pattern, size, c.to);
        // Pasting the changed area of the first image over the second must restore the first
        // exactly.
        QImage outside = b;
        QPainter painter(&outside);
        // QImage::copy with a null rectangle copies the whole image, which would make the
        // comparison pass whatever differed.
        if (!change.isEmpty())
            painter.drawImage(change.topLeft(), a.copy(change));
        painter.end();
        EXPECT_EQ(outside, a) << c.from.shownSeconds << " to " << c.to.shownSeconds;
    }
}

} // namespace
