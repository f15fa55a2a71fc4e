// The 10-bit ramps end to end: rendered to 16-bit PNGs, and shown by the real window on an X server of
// depth 30, read back from the server's own pixels.
#include "catalogue/pattern_dispatch.h"
#include "catalogue/pattern_table.h"
#include "child_process.h"
#include "patterns/color_depth.h"
#include "xvfb_session.h"
#include "xwd_image.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <vector>

using namespace vistrel;

namespace {

constexpr int kGrayRamp = 138;
constexpr int kColorRamps = 139;

// The distinct levels of a row of a ramp in the channels it lights.
std::set<int> RampLevels(const CXwdImage& shot, const CRampBand& band) {
    std::set<int> levels;
    const int y = band.ramp.center().y();
    for (int x = band.ramp.left(); x <= band.ramp.right(); ++x) {
        for (int c = 0; c < 3; ++c) {
            if ((band.channels >> (16 - 8 * c)) & 0xFF)
                levels.insert(shot.Level(x, y, c));
        }
    }
    return levels;
}

TEST(ColorDepthEndToEnd, RenderWritesTheRampsAsSixteenBitPngsAndOtherPatternsAsBefore) {
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    struct {
        int pattern;
        QSize size;
        int bitDepth;
    } const cases[] = {{kGrayRamp, {1024, 120}, 16}, {kColorRamps, {2048, 240}, 16}, {18, {64, 48}, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const QString out = dir.filePath(QString("%1.png").arg(c.pattern));
        const CProcessRun render =
            RunProcess(VISTREL_BINARY,
                       {"--render", QString::number(c.pattern), "--size",
                        QString("%1x%2").arg(c.size.width()).arg(c.size.height()), "--output", out},
                       env, 60000);
        ASSERT_TRUE(render.finished);
        ASSERT_EQ(render.status, 0) << render.err.toStdString();
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray png = file.readAll();
        // The header chunk's bit depth follows the signature, the chunk's length and type, and the size.
        ASSERT_GT(png.size(), 24);
        EXPECT_EQ(int(quint8(png[24])), c.bitDepth);
        const QImage image = QImage::fromData(png, "PNG");
        ASSERT_EQ(image.size(), c.size);
        const CPatternRow* row = FindPatternRow(c.pattern);
        if (row->renderer != RenderDepthRamps)
            continue;
        for (const CRampBand& band : RampBands(row->parameter.variant, c.size)) {
            std::set<int> levels;
            for (int x = 0; x < c.size.width(); ++x) {
                const QRgba64 p = image.pixelColor(x, band.ramp.center().y()).rgba64();
                const int value = qRed(band.channels)     ? p.red()
                                  : qGreen(band.channels) ? p.green()
                                                          : p.blue();
                levels.insert(value);
                // Level v of 1024 is stored as v << 6 | v >> 4.
                EXPECT_EQ(value, WidenLevel(value >> 6)) << x;
            }
            EXPECT_EQ(int(levels.size()), band.quantised ? kShallowLevels : kDeepLevels)
                << band.text.toStdString();
        }
    }
}

// At depth 30 the window draws the ramps into a 10-bit surface: the server holds 1024 levels in each
// full ramp and 256 in each quantised one, the same levels as the 16-bit render.
TEST(ColorDepthEndToEnd, AtDepthThirtyTheScreenShowsEveryLevel) {
    if (QStandardPaths::findExecutable("xwd").isEmpty())
        GTEST_SKIP() << "xwd is not installed";
    const QSize screen(1280, 200);
    CXvfbSession x(screen, 30);
    if (!x.Missing().isEmpty())
        GTEST_SKIP() << x.Missing().toStdString();
    QTemporaryDir home;
    const CChildProcess vistrel(VISTREL_BINARY, {"--pattern", QString::number(kGrayRamp)},
                                x.Environment(home.path()));
    for (const int pattern : {kGrayRamp, kColorRamps}) {
        SCOPED_TRACE(pattern);
        if (pattern != kGrayRamp) {
            ASSERT_TRUE(x.Key("Return"));
        }
        ASSERT_TRUE(x.WaitForWindowTitle(QString("Vistrel: pattern %1").arg(pattern)));
        const CPatternRow* row = FindPatternRow(pattern);
        const std::vector<CRampBand> bands = RampBands(row->parameter.variant, screen);
        const QImage render = RenderPatternImage(pattern, screen, nullptr);
        std::optional<CXwdImage> shot;
        // The root's own pixels, read in the server's depth (without -screen xwd would convert a screen
        // with windows of several visuals to 24 bits).
        const bool shown = WaitFor(
            [&] {
                const auto dump = x.Run("xwd", {"-silent", "-root", "-screen"});
                shot = dump ? ParseXwd(*dump) : std::nullopt;
                return shot && RampLevels(*shot, bands.front()).size() == size_t(kDeepLevels);
            },
            CXvfbSession::kTimeoutMs, kServerPollMs);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->depth, 30);
        ASSERT_EQ(QSize(shot->width, shot->height), screen);
        EXPECT_TRUE(shown);
        for (const CRampBand& band : bands) {
            SCOPED_TRACE(band.text.toStdString());
            EXPECT_EQ(int(RampLevels(*shot, band).size()), band.quantised ? kShallowLevels : kDeepLevels);
            // Every ramp pixel is the render's level, at 10 bits.
            int different = 0;
            for (int y = band.ramp.top(); y <= band.ramp.bottom(); ++y) {
                for (int px = band.ramp.left(); px <= band.ramp.right(); ++px) {
                    const QRgba64 expected = render.pixelColor(px, y).rgba64();
                    different += shot->Level(px, y, 0) != expected.red() >> 6 ||
                                 shot->Level(px, y, 1) != expected.green() >> 6 ||
                                 shot->Level(px, y, 2) != expected.blue() >> 6;
                }
            }
            EXPECT_EQ(different, 0);
        }
    }
}

} // namespace
