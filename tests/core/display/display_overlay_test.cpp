#include "display/display_overlay.h"
#include "simulated_display.h"
#include "test_support.h"
#include "timing/frame_clock.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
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

// A status line longer than the screen is wide (a note naming a deep path) wraps within the screen, so
// none of it is cut off at the edge; short lines stay as they are.
TEST(StatusPanel, LongLinesWrapWithinTheScreen) {
    const QString note = "Report saved as /home/someone/Documents/a/rather/deep/folder/of/reports/"
                         "vistrel-report-DP-1-20261217-161515.json and .html";
    const auto drawn = [](const QStringList& lines, QRect* box) {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        *box = CDisplayOverlay::DrawStatus(painter, image.rect(), lines, 1.0);
        return image;
    };
    QRect one;
    drawn({"Pixel hunt"}, &one);
    QRect wrapped;
    const QImage image = drawn({"Pixel hunt", note}, &wrapped);
    if (qEnvironmentVariableIsSet("VISTREL_KEEP_SHOT"))
        image.save(qEnvironmentVariable("VISTREL_KEEP_SHOT"));
    EXPECT_TRUE(image.rect().contains(wrapped)) << wrapped.right() << "," << wrapped.top();
    // The note takes several lines of its own.
    EXPECT_GE(wrapped.height() - one.height(), 3 * (one.height() / 2))
        << wrapped.height() << " " << one.height();
    EXPECT_EQ(wrapped.bottom(), one.bottom());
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

struct CSurfaceCase {
    const char* name;
    QImage::Format format;
    const char* platform;
    const char* expected; // the start of the line
};

class InfoPanelSurface : public ::testing::TestWithParam<CSurfaceCase> {};

// The panel names the bits per colour of the window's real surface, and why Wayland has no more.
TEST_P(InfoPanelSurface, SaysHowManyBitsPerColourTheWindowsSurfaceHolds) {
    const CSurfaceCase& c = GetParam();
    const QString text = CDisplayOverlay::SurfaceDepthText(c.format, QString::fromLatin1(c.platform));
    EXPECT_TRUE(text.startsWith(QLatin1String(c.expected))) << text.toStdString();
    EXPECT_EQ(text.contains(QLatin1String("Wayland")),
              QLatin1String(c.platform) == QLatin1String("wayland") &&
                  !text.contains(QLatin1String("10 bits")))
        << text.toStdString();
}

const CSurfaceCase kSurfaceCases[] = {
    {"x11 depth 30", QImage::Format_A2RGB30_Premultiplied, "xcb", "Window surface: 10 bits per colour"},
    {"x11 depth 24", QImage::Format_RGB32, "xcb", "Window surface: 8 bits per colour"},
    {"wayland shm", QImage::Format_ARGB32_Premultiplied, "wayland", "Window surface: 8 bits per colour (Qt "},
    {"wayland 10 bit", QImage::Format_A2RGB30_Premultiplied, "wayland", "Window surface: 10 bits per colour"},
    {"offscreen", QImage::Format_RGB32, "offscreen", "Window surface: 8 bits per colour"},
};

INSTANTIATE_TEST_SUITE_P(Surfaces, InfoPanelSurface, ::testing::ValuesIn(kSurfaceCases),
                         [](const auto& info) { return RowName(info.param.name); });

// The line stands in the panel only when the window's surface is known.
TEST(InfoPanelSurfaceLine, StandsInThePanelOnlyWithAKnownSurface) {
    const auto hasLine = [](const QStringList& lines) {
        return std::any_of(lines.begin(), lines.end(),
                           [](const QString& line) { return line.startsWith("Window surface:"); });
    };
    EXPECT_TRUE(hasLine(CDisplayOverlay::InfoLines(138, nullptr, nullptr, {}, QImage::Format_RGB30)));
    EXPECT_FALSE(hasLine(CDisplayOverlay::InfoLines(138, nullptr, nullptr, {})));
}

} // namespace
