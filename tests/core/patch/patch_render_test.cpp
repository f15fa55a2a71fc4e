/*
 * Checks a patch from geometry to stored pixels: which pixels it covers, which colour codes land
 * on 8-bit and 10-bit surfaces, and which surfaces or positions are refused. The coverage cases
 * hold PatchPixels and RenderPatch against the same expected rectangle, so the two have to agree.
 * The colour tests go through SurfaceCode or render small images and read the raw words back,
 * because a conversion on reading could hide a code that is off by one. Several tests lean on the
 * defaults of CPatch and CPatchSettings, so changing those defaults changes what is tested here.
 */
#include "patch/patch.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

// The three codes of a raw pixel of an RGB30 surface.
struct CWord10 {
    int r, g, b;
};
// Takes red from bits 20 to 29, green from 10 to 19 and blue from 0 to 9, ignoring the top two
// bits. The image has to be RGB30 and the position inside it, since neither is checked; a BGR30
// image would come back with red and blue swapped.
CWord10 Codes10(const QImage& image, int x, int y) {
    const quint32 word = reinterpret_cast<const quint32*>(image.constScanLine(y))[x];
    return {int(word >> 20 & 0x3FF), int(word >> 10 & 0x3FF), int(word & 0x3FF)};
}

// Leaves units and centred at their defaults, so the rectangle counts as fractions of the surface:
// {0.5, 0, 0.5, 1} is the right half.
CPatch FractionPatch(CPatchColor color, CPatchColor background, QRectF rect) {
    CPatch patch;
    patch.color = color;
    patch.background = background;
    patch.rect = rect;
    return patch;
}

// Which pixels a patch covers: those whose centres lie in it, clipped to the surface.
struct SCoverCase {
    const char* name;
    QSize surface;
    PatchUnits units;
    QRectF rect;
    bool centred;
    // Zero leaves the patch's own rectangle in force; the positive values used below replace it
    // with a centred window of that share of the area.
    double windowPercent;
    // Compared corner by corner, so a patch that covers nothing must give an empty rectangle at
    // the origin, not one at some other position.
    QRect covered;
};

class PatchCover : public ::testing::TestWithParam<SCoverCase> {};

TEST_P(PatchCover, CoversThePixelsWhoseCentresLieInside) {
    const SCoverCase& c = GetParam();
    CPatch patch;
    patch.units = c.units;
    patch.rect = c.rect;
    patch.centred = c.centred;
    CPatchSettings settings;
    settings.windowPercent = c.windowPercent;
    EXPECT_EQ(PatchPixels(patch, c.surface, settings), c.covered);

    // The render fills exactly those pixels.
    QImage surface(c.surface, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the loop also proves that the background is
    // written everywhere. Colours are not set here: the expected white on black comes from the
    // defaults of CPatch.
    ASSERT_TRUE(RenderPatch(surface, patch, settings));
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x)
            ASSERT_EQ(surface.pixel(x, y), c.covered.contains(x, y) ? 0xFFFFFFFFu : 0xFF000000u)
                << x << "," << y;
    }
}

// Edges falling between pixels are settled by the centres: x from 0.1 to 0.4 holds no centre and
// covers nothing, while 0.4 to 0.6 on a one pixel surface holds 0.5 and covers it. Centring 3
// columns in 10 leaves 7 over, 3 on the left and 4 on the right.
INSTANTIATE_TEST_SUITE_P(
    Patch, PatchCover,
    ::testing::Values(
        SCoverCase{"full field", {7, 5}, PatchUnits::Fractions, {0, 0, 1, 1}, false, 0, {0, 0, 7, 5}},
        // x 4 to 6, y 2.8 to 5.2: the rows whose centres 3.5 and 4.5 lie inside.
        SCoverCase{
            "fractions", {10, 8}, PatchUnits::Fractions, {0.4, 0.35, 0.2, 0.3}, false, 0, {4, 3, 2, 2}},
        SCoverCase{"thinner than a pixel, off the centres",
                   {10, 10},
                   PatchUnits::Fractions,
                   {0.01, 0, 0.03, 1},
                   false,
                   0,
                   {}},
        SCoverCase{"pixels", {10, 10}, PatchUnits::Pixels, {2, 3, 4, 5}, false, 0, {2, 3, 4, 5}},
        SCoverCase{
            "pixels centred, odd room", {10, 10}, PatchUnits::Pixels, {0, 0, 3, 4}, true, 0, {3, 3, 3, 4}},
        SCoverCase{"pixels reaching off the surface",
                   {10, 10},
                   PatchUnits::Pixels,
                   {8, 8, 5, 5},
                   false,
                   0,
                   {8, 8, 2, 2}},
        // 25 % of the area is half of each side, whatever the message's rectangle.
        SCoverCase{
            "window of a quarter", {100, 60}, PatchUnits::Pixels, {0, 0, 3, 3}, false, 25, {25, 15, 50, 30}},
        SCoverCase{
            "window of all", {9, 7}, PatchUnits::Fractions, {0.5, 0.5, 0.1, 0.1}, false, 100, {0, 0, 9, 7}},
        SCoverCase{"one pixel surface",
                   {1, 1},
                   PatchUnits::Fractions,
                   {0.4, 0.4, 0.2, 0.2},
                   false,
                   0,
                   {0, 0, 1, 1}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "pixels centred, odd room"
        // becomes "pixels_centred__odd_room". Names must still differ after this replacement, or
        // the suite has duplicates.
        std::string name;
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char can have.
        for (const char ch : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// Codes reach the surface exactly: 10 bits on RGB30 unchanged, 10 on 8 rounded, 8 on 10 widened.
TEST(PatchRender, WritesExactCodesAtEightAndTenBits) {
    // The fourth number of a colour is the bit depth of its codes. The channels differ from each
    // other, so a swapped channel order would show.
    const CPatch ten = FractionPatch({1023, 512, 1, 10}, {0, 3, 1022, 10}, {0.5, 0, 0.5, 1});
    QImage deep(4, 2, QImage::Format_RGB30);
    ASSERT_TRUE(RenderPatch(deep, ten, {}));
    const CWord10 patch = Codes10(deep, 3, 1);
    const CWord10 background = Codes10(deep, 0, 0);
    EXPECT_EQ(patch.r, 1023);
    EXPECT_EQ(patch.g, 512);
    EXPECT_EQ(patch.b, 1);
    EXPECT_EQ(background.r, 0);
    EXPECT_EQ(background.g, 3);
    EXPECT_EQ(background.b, 1022);
    // Qt reads the same codes back, scaled to 16 bits by repeating their top bits.
    EXPECT_EQ(deep.pixelColor(3, 1).rgba64().red(), 0xFFFF);
    EXPECT_EQ(deep.pixelColor(3, 1).rgba64().green() >> 6, 512);

    QImage shallow(4, 2, QImage::Format_RGB32);
    ASSERT_TRUE(RenderPatch(shallow, ten, {}));
    // round(v * 255 / 1023): 512 gives 127.6, 3 gives 0.75, 1022 gives 254.75.
    EXPECT_EQ(shallow.pixel(3, 0), qRgb(255, 128, 0));
    EXPECT_EQ(shallow.pixel(0, 0), qRgb(0, 1, 255));

    const CPatch eight = FractionPatch({255, 128, 1, 8}, {0, 64, 254, 8}, {0.5, 0, 0.5, 1});
    ASSERT_TRUE(RenderPatch(deep, eight, {}));
    // Widening repeats the top two bits at the bottom: 128 gives 512 + 2 = 514, 64 gives 256 + 1 =
    // 257 and 254 gives 1016 + 3 = 1019. A plain shift would leave 255 at 1020, short of full
    // white.
    const CWord10 wide = Codes10(deep, 2, 0);
    const CWord10 wideBack = Codes10(deep, 1, 1);
    EXPECT_EQ(wide.r, 1023);
    EXPECT_EQ(wide.g, 514);
    EXPECT_EQ(wide.b, 4);
    EXPECT_EQ(wideBack.r, 0);
    EXPECT_EQ(wideBack.g, 257);
    EXPECT_EQ(wideBack.b, 1019);
    ASSERT_TRUE(RenderPatch(shallow, eight, {}));
    EXPECT_EQ(shallow.pixel(2, 0), qRgb(255, 128, 1));
    EXPECT_EQ(shallow.pixel(1, 1), qRgb(0, 64, 254));
}

// Every 10-bit code survives an RGB30 surface; every 8-bit code one of either depth, widened at 10.
TEST(PatchRender, EveryCodeRoundTrips) {
    QImage deep(1, 1, QImage::Format_RGB30);
    QImage shallow(1, 1, QImage::Format_RGB32);
    for (int v = 0; v < 1024; ++v) {
        ASSERT_TRUE(RenderPatch(deep, FractionPatch({v, 1023 - v, v, 10}, {}, {0, 0, 1, 1}), {}));
        const CWord10 codes = Codes10(deep, 0, 0);
        ASSERT_EQ(codes.r, v);
        // Green runs against red, so mixing up the two channels fails for every code.
        ASSERT_EQ(codes.g, 1023 - v);
        if (v < 256) {
            ASSERT_TRUE(RenderPatch(shallow, FractionPatch({v, v, v, 8}, {}, {0, 0, 1, 1}), {}));
            ASSERT_EQ(shallow.pixel(0, 0), qRgb(v, v, v));
            ASSERT_TRUE(RenderPatch(deep, FractionPatch({v, v, v, 8}, {}, {0, 0, 1, 1}), {}));
            ASSERT_EQ(Codes10(deep, 0, 0).r, (v << 2) | (v >> 6));
        }
    }
}

// Limited range only when asked: black and white land on 16 and 235 (64 and 940 at 10 bits).
TEST(PatchRender, LimitedRangeOnlyWhenAsked) {
    struct SCase {
        int code, bits, surfaceBits;
        PatchRange range;
        int shown;
    };
    // Limited codes are scaled into the surface's own span, whatever depth they came in: 128 at 8
    // bits gives 16 + 128 * 219 / 255 = 125.9, so 126, and 512 at 10 bits gives 64 + 512 * 876 /
    // 1023 = 502.4, so 502.
    const SCase cases[] = {
        {0, 8, 8, PatchRange::Full, 0},           {255, 8, 8, PatchRange::Full, 255},
        {0, 8, 8, PatchRange::Limited, 16},       {255, 8, 8, PatchRange::Limited, 235},
        {128, 8, 8, PatchRange::Limited, 126},    {0, 10, 10, PatchRange::Limited, 64},
        {1023, 10, 10, PatchRange::Limited, 940}, {255, 8, 10, PatchRange::Limited, 940},
        {1023, 10, 8, PatchRange::Limited, 235},  {512, 10, 10, PatchRange::Limited, 502},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(SurfaceCode(c.code, c.bits, c.surfaceBits, c.range), c.shown)
            << c.code << " at " << c.bits << " on " << c.surfaceBits;

    // The range must reach the render too, and apply to the background as well as to the patch.
    CPatchSettings limited;
    limited.range = PatchRange::Limited;
    QImage deep(2, 1, QImage::Format_RGB30);
    ASSERT_TRUE(
        RenderPatch(deep, FractionPatch({1023, 1023, 1023, 10}, {0, 0, 0, 10}, {0.5, 0, 0.5, 1}), limited));
    EXPECT_EQ(Codes10(deep, 1, 0).r, 940);
    EXPECT_EQ(Codes10(deep, 0, 0).b, 64);
}

// A refusal returns false and leaves the image as it was, which the fill value shows; a null image
// is refused the same way.
TEST(PatchRender, RefusesOtherSurfaces) {
    QImage other(4, 4, QImage::Format_ARGB32_Premultiplied);
    other.fill(0x12345678);
    EXPECT_FALSE(RenderPatch(other, CPatch(), {}));
    EXPECT_EQ(other.pixel(0, 0), 0x12345678u);
    QImage null;
    EXPECT_FALSE(RenderPatch(null, CPatch(), {}));
}

// An empty string means that the patch fits. One patch is altered step by step, so units and
// centred carry over into the checks after them and their order matters.
TEST(PatchRender, FitsOnTheScreenOrSaysWhy) {
    CPatch patch;
    EXPECT_TRUE(PatchFitRefusal(patch, {}).isEmpty());
    patch.rect = {0.9, 0, 0.2, 1};
    EXPECT_FALSE(PatchFitRefusal(patch, {}).isEmpty());
    // Four decimals of slack for rounded fractions.
    patch.rect = {0.8, 0, 0.20005, 1};
    EXPECT_TRUE(PatchFitRefusal(patch, {}).isEmpty());
    // From here the screen size decides: 1900 + 100 ends at 2000, too far for 1920 columns but
    // exactly filling 2000, which still fits.
    patch.units = PatchUnits::Pixels;
    patch.rect = {1900, 0, 100, 100};
    EXPECT_FALSE(PatchFitRefusal(patch, {1920, 1080}).isEmpty());
    EXPECT_TRUE(PatchFitRefusal(patch, {2000, 1080}).isEmpty());
    patch.centred = true;
    patch.rect = {0, 0, 1920, 1080};
    EXPECT_TRUE(PatchFitRefusal(patch, {1920, 1080}).isEmpty());
    patch.rect = {0, 0, 1921, 10};
    EXPECT_FALSE(PatchFitRefusal(patch, {1920, 1080}).isEmpty());
}

} // namespace
