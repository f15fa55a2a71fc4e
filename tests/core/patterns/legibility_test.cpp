#include "drawing/text_clusters.h"
#include "drawing/text_helpers.h"
#include "pattern_pixels.h"
#include "patterns/legibility.h"
#include "test_support.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <cmath>

using namespace vistrel;

namespace {

QImage RenderText(int pattern, const QString& text, int w, int h) {
    CTempSettings settings;
    EXPECT_TRUE(settings.Store().WriteString("Path", "Legibility1", text));
    return Render(pattern, w, h, &settings.Store());
}

// The font of the tiled patterns, measured on the kind of surface they draw on.
QFontMetrics TileMetrics() {
    static QImage device(1, 1, QImage::Format_RGB32);
    QFont font("Arial");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    return QFontMetrics(font, &device);
}

bool HasInk(const QImage& image, const QRect& rect, QRgb background) {
    return CountOther(image, rect.intersected(image.rect()), background) > 0;
}

// Rows of `image` (within columns [left, right)) that hold anything but black, as runs [first, end).
std::vector<std::pair<int, int>> InkBands(const QImage& image, int left = 0, int right = -1) {
    if (right < 0)
        right = image.width();
    std::vector<std::pair<int, int>> bands;
    int start = -1;
    for (int y = 0; y <= image.height(); ++y) {
        const bool ink = y < image.height() && HasInk(image, QRect(left, y, right - left, 1), 0xFF000000);
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0) {
            bands.emplace_back(start, y);
            start = -1;
        }
    }
    return bands;
}

TEST(LegibilityTilesTest, CopiesRepeatEveryAdvanceAcrossAndEveryLineDown) {
    const QString text = "WWW.CORVALYX.EXAMPLE";
    const QFontMetrics metrics = TileMetrics();
    const int cx = metrics.horizontalAdvance(text);
    const int cy = metrics.height();
    ASSERT_GT(cx, 0);
    for (const QSize size : {QSize(1280, 1024), QSize(1023, 767)}) {
        const QImage image = RenderText(122, text, size.width(), size.height());
        // Every copy looks the same: the picture repeats with the text's advance and line height.
        for (int y = 0; y + cy < size.height(); y += 7) {
            for (int x = 0; x + cx < size.width(); x += 5) {
                ASSERT_EQ(image.pixel(x, y), image.pixel(x + cx, y)) << x << "," << y;
                ASSERT_EQ(image.pixel(x, y), image.pixel(x, y + cy)) << x << "," << y;
            }
        }
        // Rows start at x = 0 and reach the bottom edge, cut off there.
        EXPECT_TRUE(HasInk(image, QRect(0, 0, 3, cy), 0xFF000000));
        EXPECT_TRUE(HasInk(image, QRect(0, size.height() - cy, cx, cy), 0xFF000000));
        EXPECT_TRUE(HasInk(image, QRect(size.width() - 40, 0, 40, size.height()), 0xFF000000));
    }
}

TEST(LegibilityTilesTest, BlackOnWhiteInksTheSamePixels) {
    const QImage white = RenderText(122, "Legible 123", 400, 120);
    const QImage black = RenderText(123, "Legible 123", 400, 120);
    int inked = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 400; ++x) {
            const bool inkOnBlack = Rgb(white, x, y) != 0x000000u;
            const bool inkOnWhite = Rgb(black, x, y) != 0xFFFFFFu;
            ASSERT_EQ(inkOnBlack, inkOnWhite) << x << "," << y;
            inked += inkOnBlack;
        }
    }
    EXPECT_GT(inked, 500);
}

TEST(LegibilityTilesTest, MeasuringFollowsTheRunOfCharacters) {
    const QFontMetrics metrics = TileMetrics();
    // An empty text measures nothing: there is nothing to tile.
    EXPECT_EQ(MeasureTiles("", metrics, 1280).advance, 0);
    // Line breaks (LF, CR or CR LF) are drawn as one space each.
    EXPECT_EQ(MeasureTiles("AB\nCD\r\nEF\rGH", metrics, 1280).text, "AB CD EF GH");
    const CTileLayout plain = MeasureTiles("Legible", metrics, 1280);
    EXPECT_EQ(plain.advance, metrics.horizontalAdvance("Legible"));
    EXPECT_EQ(plain.lineHeight, metrics.height());
    // A text longer than a row is cut to what a row can show and measures wider than the row.
    const CTileLayout huge = MeasureTiles(QString(1 << 20, 'x'), metrics, 800);
    EXPECT_LT(huge.text.size(), 1000);
    EXPECT_GT(huge.advance, 800);
    // A cut never leaves half of a character.
    const CTileLayout emoji =
        MeasureTiles(QString::fromUtf8("\xF0\x9F\x98\x80").repeated(5000), metrics, 100);
    EXPECT_FALSE(emoji.text.back().isHighSurrogate());
}

TEST(LegibilityTest, CharactersWithoutWidthNeverPushTheTextOut) {
    // However many zero-width characters come first, the visible text after them is drawn.
    const QString texts[] = {QString(1500, QChar(0x200B)) + "HELLO WORLD",
                             QString(3000, QChar(0x200B)) + "HELLO WORLD",
                             QString(1500, QChar(0xFEFF)) + "HELLO\nWORLD"};
    for (const QString& text : texts) {
        for (int pattern : {122, 123, 124}) {
            const QImage image = RenderText(pattern, text, 801, 200);
            const QRgb background = pattern == 123 ? 0xFFFFFFFF : 0xFF000000;
            // The ladder's first line holds its size label; its text lies right of the label column.
            const QRect area = pattern == 124 ? QRect(100, 0, 701, 40) : QRect(0, 0, 801, 20);
            EXPECT_TRUE(HasInk(image, area, background)) << pattern << " " << text.size();
        }
        const CTileLayout tiles = MeasureTiles(text, TileMetrics(), 801);
        EXPECT_TRUE(tiles.text.endsWith("WORLD")) << text.size();
    }
}

// However many marks or invisible characters a text holds, a row lays out a bounded part of it.
TEST(LegibilityTilesTest, HostileTextsLayOutNoMoreThanARowCanShow) {
    const QFontMetrics metrics = TileMetrics();
    const QString texts[] = {"a" + QString(100000, QChar(0x0301)), QString(30000, QChar(0x200B)),
                             (QString(30, QChar(0x200B)) + "x" + QString(200, QChar(0x0301))).repeated(1000)};
    for (const QString& text : texts) {
        const CTileLayout tiles = MeasureTiles(text, metrics, 800);
        EXPECT_LE(tiles.text.size(), 4 * (800 + 16)) << text.size();
        EXPECT_GT(tiles.advance, 800) << text.size(); // cut: one copy a row
    }
}

TEST(LegibilityTilesTest, LineBreaksTileAsSpaces) {
    EXPECT_EQ(RenderText(122, "AB\nCD", 300, 60), RenderText(122, "AB CD", 300, 60));
    EXPECT_EQ(RenderText(123, "AB\r\nCD", 300, 60), RenderText(123, "AB CD", 300, 60));
}

TEST(LegibilityTilesTest, AnEmptyTextLeavesTheBackgroundAndReturns) {
    EXPECT_EQ(CountOther(RenderText(122, "", 640, 480), QRect(0, 0, 640, 480), 0xFF000000), 0);
    EXPECT_EQ(CountOther(RenderText(123, "", 640, 480), QRect(0, 0, 640, 480), 0xFFFFFFFF), 0);
    EXPECT_EQ(CountOther(Render(122, 64, 48, nullptr), QRect(0, 0, 64, 48), 0xFF000000), 0);
}

// The tiles are copied over the whole surface without filling it first: nothing of what the surface
// showed before may be left, at any size, with or without a text.
TEST(LegibilityTilesTest, CoverEverythingTheSurfaceShowedBefore) {
    const QSize sizes[] = {{1, 1}, {7, 5}, {301, 7}, {3, 400}, {1023, 767}};
    for (const QString& text : {QString("Legible text"), QString()}) {
        CTempSettings settings;
        ASSERT_TRUE(settings.Store().WriteString("Path", "Legibility1", text));
        for (const int pattern : {122, 123}) {
            for (const QSize& size : sizes) {
                EXPECT_TRUE(PaintsEveryPixel(pattern, size.width(), size.height(), &settings.Store()))
                    << pattern << " at " << size.width() << "x" << size.height() << " with text '"
                    << text.toStdString() << "'";
            }
        }
    }
}

TEST(LegibilityTest, HostileTextsDrawAndReturn) {
    // Texts outside ASCII are kept shorter: the store's file escapes them slowly under the sanitizers.
    const QString texts[] = {
        QString(1 << 20, 'M'),
        QString("line\n").repeated(100000),
        QString("\n").repeated(200000),
        QString(4096, QChar(0x0301)), // combining marks: no width of their own
        QString::fromUtf8("\xE4\xB8\x96\xE7\x95\x8C \xD0\x9C\xD0\xB8\xD1\x80 "
                          "\xF0\x9F\x98\x80\xF0\x9F\x87\xB0\xF0\x9F\x87\xB7 "
                          "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7")
            .repeated(200),
        QString("\t ")};
    CTempSettings settings;
    for (const QString& text : texts) {
        ASSERT_TRUE(settings.Store().WriteString("Path", "Legibility1", text));
        for (int pattern : {122, 123, 124})
            Render(pattern, 1920, 1080, &settings.Store());
    }
    const QImage wide =
        RenderText(122, QString::fromUtf8("\xE4\xB8\x96\xE7\x95\x8C\xF0\x9F\x98\x80"), 200, 40);
    EXPECT_TRUE(HasInk(wide, QRect(0, 0, 200, 40), 0xFF000000));
}

TEST(LegibilityTest, OddSizesPaintWithoutHarm) {
    for (const QSize size : {QSize(1, 1), QSize(3, 1), QSize(1, 3), QSize(1366, 768), QSize(1023, 767)}) {
        for (int pattern : {122, 123, 124})
            RenderText(pattern, "WWW.CORVALYX.EXAMPLE", size.width(), size.height());
    }
    EXPECT_EQ(Rgb(RenderText(123, "x", 1, 1), 0, 0), 0xFFFFFFu);
}

TEST(LegibilityLadderTest, ThirtyFourLinesFromSixToSeventyTwoPoints) {
    // Capitals only: no descenders, so the lines stand apart.
    const QImage image = RenderText(124, "ABC", 1000, 2200);
    const auto bands = InkBands(image);
    ASSERT_EQ(bands.size(), 34u);
    // Each line starts where the previous line's measured height ends, rounded down.
    int y = 0;
    for (int i = 0; i < 34; ++i) {
        const int size = 6 + 2 * i;
        const QFontMetricsF metrics(CreateFontWithFallback("Arial", size, FontStyleRegular, &image));
        EXPECT_GE(bands[i].first, y) << size;
        EXPECT_LE(bands[i].second, y + int(std::ceil(metrics.lineSpacing()))) << size;
        y += int(metrics.lineSpacing());
    }
    // The 72pt line is the tallest.
    EXPECT_GT(bands.back().second - bands.back().first, 60);
    EXPECT_LT(bands.front().second - bands.front().first, 10);
}

TEST(LegibilityLadderTest, TheTextsStartInOneColumnAfterTheSizeLabels) {
    const QImage image = RenderText(124, "ABC", 1000, 2200);
    const auto bands = InkBands(image);
    ASSERT_EQ(bands.size(), 34u);
    // The first inked column after the label's gap, per line.
    std::vector<int> starts;
    for (const auto& band : bands) {
        const QRect rows(0, band.first, 1, band.second - band.first);
        int x = 0;
        while (x < image.width() && !HasInk(image, rows.translated(x, 0), 0xFF000000))
            ++x;
        int gap = 0;
        for (; x < image.width() && gap < 40; ++x)
            gap = HasInk(image, rows.translated(x, 0), 0xFF000000) ? 0 : gap + 1;
        while (x < image.width() && !HasInk(image, rows.translated(x, 0), 0xFF000000))
            ++x;
        starts.push_back(x);
    }
    for (int start : starts)
        EXPECT_NEAR(start, starts.back(), 3);
    EXPECT_LT(starts.back(), 400);
}

// Texts of scripts the ladder's own family lacks, which installed fonts may or may not have: every size
// draws the whole text, as wide as its size makes it (a line cut short, or left out, would be narrower).
TEST(LegibilityLadderTest, ScriptsOtherFamiliesDrawShowWholeAtEverySize) {
    const char* const texts[] = {
        // Devanagari, in two pieces of one text
        ("\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA5\x80\xE0\xA4\xA8 "
         "\xE0\xA4\x95\xE0\xA5\x80 \xE0\xA4\x9C\xE0\xA4\xBE\xE0\xA4\x81\xE0\xA4\x9A"),
        "\xE0\xB8\x95\xE0\xB8\xA3\xE0\xB8\xA7\xE0\xB8\x88\xE0\xB8\xAA\xE0\xB8\xAD\xE0\xB8\x9A", // Thai
        "\xD8\xAA\xD8\xAD\xD9\x82\xD9\x82 \xD9\x85\xD9\x86",                                    // Arabic
        "\xE6\xA3\x80\xE6\x9F\xA5\xE5\xB1\x8F\xE5\xB9\x95",                                     // Chinese
        "ABC \xE0\xA4\x95\xE0\xA5\x80 DEF", // Latin and Devanagari
    };
    for (const char* text : texts) {
        const QImage image = RenderText(124, QString::fromUtf8(text), 4000, 2200);
        const auto bands = InkBands(image);
        ASSERT_EQ(bands.size(), 34u) << text;
        std::vector<double> widthPerPoint;
        for (size_t i = 0; i < bands.size(); ++i) {
            const auto inked = [&](int x) {
                return HasInk(image, QRect(x, bands[i].first, 1, bands[i].second - bands[i].first),
                              0xFF000000);
            };
            // The label, a gap of at least 40 columns, then the text.
            int x = 0;
            while (x < image.width() && !inked(x))
                ++x;
            for (int gap = 0; x < image.width() && gap < 40; ++x)
                gap = inked(x) ? 0 : gap + 1;
            while (x < image.width() && !inked(x))
                ++x;
            int right = image.width() - 1;
            while (right > x && !inked(right))
                --right;
            ASSERT_GT(right, x) << text << " at " << 6 + 2 * i << "pt";
            widthPerPoint.push_back(double(right - x) / double(6 + 2 * i));
        }
        // From 20pt up, where whole pixels hardly round the widths, they grow with the size.
        for (size_t i = 7; i < widthPerPoint.size(); ++i)
            EXPECT_NEAR(widthPerPoint[i], widthPerPoint.back(), 0.15 * widthPerPoint.back())
                << text << " at " << 6 + 2 * i << "pt";
    }
}

TEST(LegibilityLadderTest, ALineBreakMakesEveryEntryTwoLinesHigh) {
    const auto one = InkBands(RenderText(124, "AB", 1000, 4300));
    const auto two = InkBands(RenderText(124, "AB\nCD", 1000, 4300));
    ASSERT_EQ(one.size(), 34u);
    EXPECT_EQ(two.size(), 68u);
}

TEST(LegibilityLadderTest, LinesBelowTheScreenAreLeftOut) {
    const QImage image = RenderText(124, "ABC", 1920, 1080);
    const auto bands = InkBands(image);
    EXPECT_GT(bands.size(), 15u);
    EXPECT_LT(bands.size(), 34u);
    // The label of the first line is at the top left.
    EXPECT_TRUE(HasInk(image, QRect(0, 0, 20, 10), 0xFF000000));
}

TEST(FontFallbackTest, UnknownFamiliesFallBackToTheGenericSansSerif) {
    QImage device(1, 1, QImage::Format_RGB32);
    const QFont generic = CreateFontWithFallback("", 12, FontStyleRegular, &device);
    const QFont unknown = CreateFontWithFallback("No Such Family Anywhere", 12, FontStyleRegular, &device);
    EXPECT_EQ(QFontInfo(unknown).family(), QFontInfo(generic).family());
    // 72 points are 96 pixels at 96 dpi.
    EXPECT_NEAR(QFontInfo(CreateFontWithFallback("Arial", 72, FontStyleBold, &device)).pixelSize(), 96, 1);
    EXPECT_TRUE(CreateFontWithFallback("Arial", 12, FontStyleBold, &device).bold());
}

TEST(SplitTextLinesTest, BreaksAtEveryKindOfLineBreakAndCutsWhole) {
    EXPECT_EQ(SplitTextLines("a\nb\r\nc\rd", 10, 10), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(SplitTextLines("a\n\nb\n", 10, 10), QStringList({"a", "", "b", ""}));
    EXPECT_EQ(SplitTextLines("", 10, 10), QStringList({""}));
    EXPECT_EQ(SplitTextLines("a\nb\nc", 2, 10), QStringList({"a", "b"}));
    EXPECT_EQ(SplitTextLines("abcdef\nxyz", 10, 3), QStringList({"abc", "xyz"}));
    EXPECT_EQ(SplitTextLines(QString::fromUtf8("ab\xF0\x9F\x98\x80"), 1, 3), QStringList({"ab"}));
}

} // namespace
