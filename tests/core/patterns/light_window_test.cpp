/*
 * Renders the pattern titled "Window" and judges it by its pixels. The lit area is measured in the
 * image first, then held against LightWindowRect and against the requested share of the screen.
 * The percentages are read from the options of the "size" choice, so the test follows that table.
 * A second test keeps the default size and varies the level.
 */
#include "catalogue/family_choice.h"
#include "catalogue/pattern_dispatch.h"
#include "catalogue/pattern_table.h"
#include "pattern_pixels.h"
#include "patterns/light_window.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

// At every size the keys reach, the window covers N % of the area to within one pixel row, centred, in
// its level, with nothing else on the black; 100 % is the whole screen.
TEST(LightWindowTest, WindowCoversItsShareCentred) {
    const int pattern = PatternTitled("Window");
    ASSERT_GE(pattern, 0);
    const CChoice* sizeChoice = FindChoice(pattern, "size");
    ASSERT_NE(sizeChoice, nullptr);
    for (const QSize size : {QSize(1920, 1080), QSize(641, 479), QSize(1080, 1920), QSize(1366, 768)}) {
        for (int i = 0; i < sizeChoice->optionCount; ++i) {
            const int percent = sizeChoice->options[i].stored;
            CUserContent content;
            content.windowPercent = percent;
            const QImage image = RenderPatternImage(pattern, size, content);
            // This box only bounds the lit pixels; the colour check and the count below rule out
            // holes and strays.
            const QRect lit = [&] {
                QRect r;
                for (int y = 0; y < size.height(); ++y)
                    for (int x = 0; x < size.width(); ++x)
                        if (Rgb(image, x, y) != 0)
                            r |= QRect(x, y, 1, 1);
                return r;
            }();
            EXPECT_EQ(lit, LightWindowRect(size, percent));
            EXPECT_EQ(Colours(image, lit), std::set<unsigned>{0xFFFFFFu}) << percent;
            const double target = double(size.width()) * size.height() * percent / 100.0;
            EXPECT_LE(std::abs(lit.width() * double(lit.height()) - target), size.width())
                << size.width() << "x" << size.height() << " at " << percent << " %";
            // QRect::right() is the last column inside, hence the extra - 1; an odd remainder
            // leaves margins one pixel apart.
            EXPECT_LE(std::abs(lit.left() - (size.width() - lit.right() - 1)), 1) << percent;
            EXPECT_LE(std::abs(lit.top() - (size.height() - lit.bottom() - 1)), 1) << percent;
            EXPECT_EQ(CountOther(image, image.rect(), 0xFF000000), lit.width() * lit.height());
        }
    }
}

TEST(LightWindowTest, LevelsAreQuartersOfFull) {
    const int pattern = PatternTitled("Window");
    // The level is 255 * percent / 100 with the fraction dropped: 75 gives 191.25, so 191.
    const std::pair<int, unsigned> cases[] = {{100, 255}, {75, 191}, {50, 127}, {25, 63}};
    for (const auto& [percent, level] : cases) {
        CUserContent content;
        content.windowLevel = percent;
        const QImage image = RenderPatternImage(pattern, QSize(800, 600), content);
        EXPECT_EQ(Rgb(image, 400, 300), level * 0x010101u) << percent;
        EXPECT_EQ(Rgb(image, 0, 0), 0u);
    }
}

} // namespace
