#include "display/display_overlay.h"
#include "simulated_display.h"
#include "test_support.h"
#include "timing/frame_clock.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>

using namespace vistrel;

namespace {

// Over a pattern of black and white, the help panel looks the same wherever it lies: no pixel of what
// is under it shows through.
TEST(HelpPanel, IsOpaque) {
    const auto drawn = [](QRgb under, QRect* box) {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(under);
        QPainter painter(&image);
        *box = CDisplayOverlay::DrawHelp(painter, image.rect(), CDisplayOverlay::HelpLines(), 1.0);
        return image;
    };
    QRect overWhite, overBlack;
    const QImage white = drawn(0xFFFFFFFF, &overWhite);
    const QImage black = drawn(0xFF000000, &overBlack);
    ASSERT_EQ(overWhite, overBlack);
    ASSERT_FALSE(overWhite.isEmpty());
    EXPECT_EQ(white.copy(overWhite), black.copy(overBlack));
    // Dark inside its edge; the pattern around it untouched.
    EXPECT_EQ(Rgb(white, overWhite.left() + 2, overWhite.top() + 2), 0u);
    EXPECT_EQ(Rgb(white, overWhite.left() - 1, overWhite.top() - 1), 0xFFFFFFu);
}

// The info panel's last line: what the display's frames measured, and only when the display times them.
struct SRateCase {
    const char* name;
    bool displayTimed;
    int frames;
    std::int64_t skipped; // 0: none
    const char* expected;
};

class InfoPanelRate : public ::testing::TestWithParam<SRateCase> {};

TEST_P(InfoPanelRate, SaysWhatTheDisplaysFramesMeasured) {
    const SRateCase& c = GetParam();
    CFrameClock clock;
    clock.SetDisplayTimed(c.displayTimed);
    CSimulatedDisplay display(144, 0.2);
    if (c.skipped)
        display.Skip(c.skipped);
    for (int i = 0; i < c.frames; ++i)
        clock.AddPresentation(display.Next());
    EXPECT_EQ(CDisplayOverlay::MeasuredRateText(&clock), c.expected);
}

const SRateCase kRateCases[] = {
    {"no display timing", false, 600, 0,
     "Measured refresh: not available, this platform gives no display timing"},
    {"too few frames", true, 3, 0, "Measured refresh: measuring..."},
    {"none dropped", true, 600, 0, "Measured refresh 144.00 Hz, synced, 0 dropped"},
    {"one dropped", true, 600, 300, "Measured refresh 144.00 Hz, synced, 1 dropped"},
};

INSTANTIATE_TEST_SUITE_P(Clocks, InfoPanelRate, ::testing::ValuesIn(kRateCases),
                         [](const auto& info) { return RowName(info.param.name); });

} // namespace
