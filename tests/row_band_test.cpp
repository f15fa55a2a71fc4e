/*
 * Checks how a small band of rows is repeated down a target image. NumberedBand builds on
 * MakeRowBand and gives each row its own colour, so a pixel read back after StampRowBand tells
 * which band row landed there.
 */
#include "patterns/renderers.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// A band whose rows are told apart by their colour: row i is 0x0000ii.
QImage NumberedBand(int width, int rows) {
    QImage band = MakeRowBand(width, rows);
    // Numbering starts at 1: the band's row 0 gets colour 1.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            band.setPixel(x, y, 0xFF000000u | unsigned(y + 1));
    return band;
}

TEST(RowBandTest, CopiesBandAfterBandAndCutsTheLastShort) {
    const QImage band = NumberedBand(5, 3);
    const QImage image = Draw(
        5, 10, [&](CQuillon&, QPainter& p) { StampRowBand(p, band, 2, 9); }, 0xFFABCDEF);
    // The end row is exclusive: rows 2 to 8 take 3 + 3 + 1 band rows, and row 9 keeps the
    // background.
    const unsigned expected[10] = {0xABCDEF, 0xABCDEF, 1, 2, 3, 1, 2, 3, 1, 0xABCDEF};
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(Rgb(image, 0, y), expected[y]) << y;
        EXPECT_EQ(Rgb(image, 4, y), expected[y]) << y;
    }
}

TEST(RowBandTest, RowsOutsideTheTargetAndEmptyRangesAreSkipped) {
    const QImage band = NumberedBand(4, 2);
    const QImage image = Draw(4, 3, [&](CQuillon&, QPainter& p) {
        StampRowBand(p, band, -5, 100);
        StampRowBand(p, band, 2, 2);
        StampRowBand(p, band, 3, 1);
        StampRowBand(p, QImage(), 0, 3);
    });
    // Copies start at the first row inside the target.
    EXPECT_EQ(Rgb(image, 0, 0), 1u);
    // Repeating from row -5 would have put band row 1, colour 2, at the top instead.
    EXPECT_EQ(Rgb(image, 0, 1), 2u);
    EXPECT_EQ(Rgb(image, 0, 2), 1u);
    EXPECT_TRUE(MakeRowBand(0, 5).isNull());
    EXPECT_TRUE(MakeRowBand(5, 0).isNull());
}

} // namespace
