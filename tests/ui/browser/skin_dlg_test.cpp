#include "browser/skin_dlg.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

constexpr QRgb kKey = 0xFFFF00FF;

// True when the region holds exactly the pixels of `image` that are not the key colour.
::testing::AssertionResult RegionMatches(const QRegion& region, const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool opaque = (image.pixel(x, y) & 0xFFFFFFu) != (kKey & 0xFFFFFFu);
            if (region.contains(QPoint(x, y)) != opaque)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        }
    }
    if (!QRect(QPoint(0, 0), image.size()).contains(region.boundingRect()) && !region.isEmpty())
        return ::testing::AssertionFailure() << "region leaves the bitmap";
    return ::testing::AssertionSuccess();
}

QImage Filled(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

TEST(SkinRegion, FollowsTheKeyColourRowByRow) {
    QImage image = Filled(9, 5, 0xFF204060);
    // Row 1: transparent from column 4 to the end; row 2 fully transparent; row 3 alternating.
    for (int x = 4; x < 9; ++x)
        image.setPixel(x, 1, kKey);
    for (int x = 0; x < 9; ++x)
        image.setPixel(x, 2, kKey);
    for (int x = 0; x < 9; x += 2)
        image.setPixel(x, 3, kKey);
    // Differs from the key in one channel only: stays part of the window.
    image.setPixel(0, 4, 0xFFFE00FF);
    image.setPixel(1, 4, 0xFFFF01FF);
    image.setPixel(2, 4, 0xFFFF00FE);
    const QRegion region = CSkinDlg::BuildSkinRegion(image, kKey);
    EXPECT_TRUE(RegionMatches(region, image));
    // The row cut at column 4 gives one rectangle ending there.
    EXPECT_EQ(region.intersected(QRect(0, 1, 9, 1)), QRegion(QRect(0, 1, 4, 1)));
    EXPECT_TRUE(region.intersected(QRect(0, 2, 9, 1)).isEmpty());
}

TEST(SkinRegion, WithoutKeyPixelsIsTheWholeBitmap) {
    const QRegion region = CSkinDlg::BuildSkinRegion(Filled(640, 490, 0xFF102030), kKey);
    EXPECT_TRUE(region.xored(QRegion(0, 0, 640, 490)).isEmpty());
    EXPECT_TRUE(CSkinDlg::BuildSkinRegion(Filled(7, 3, kKey), kKey).isEmpty());
    EXPECT_TRUE(CSkinDlg::BuildSkinRegion(QImage(), kKey).isEmpty());
}

TEST(SkinRegion, ManyRectanglesAreMergedInBatches) {
    // A one-pixel checker gives 150 x 150 / 2 rectangles, several batches of 2000.
    QImage image = Filled(150, 150, 0xFF000000);
    for (int y = 0; y < 150; ++y)
        for (int x = (y % 2); x < 150; x += 2)
            image.setPixel(x, y, kKey);
    const QRegion region = CSkinDlg::BuildSkinRegion(image, kKey);
    EXPECT_TRUE(RegionMatches(region, image));
    EXPECT_EQ(region.rectCount(), 150 * 75);
}

TEST(SkinDlg, TakesTheBitmapsSizeAndOutline) {
    CSkinDlg dialog;
    dialog.resize(100, 100);
    dialog.SetSkinRegion(QImage(), kKey); // no bitmap: nothing happens
    EXPECT_EQ(dialog.size(), QSize(100, 100));
    EXPECT_TRUE(dialog.mask().isEmpty());

    QImage skin = Filled(64, 48, 0xFF336699);
    for (int x = 0; x < 10; ++x)
        skin.setPixel(x, 0, kKey);
    dialog.SetSkinRegion(skin, kKey);
    EXPECT_EQ(dialog.size(), QSize(64, 48));
    EXPECT_TRUE(dialog.SkinRegion().xored(CSkinDlg::BuildSkinRegion(skin, kKey)).isEmpty());
    EXPECT_TRUE(dialog.mask().xored(CSkinDlg::BuildSkinRegion(skin, kKey)).isEmpty());
    EXPECT_FALSE(dialog.mask().contains(QPoint(3, 0)));

    // Without key pixels the window is a plain rectangle; all key colour keeps it whole, not invisible.
    dialog.SetSkinRegion(Filled(40, 20, 0xFF336699), kKey);
    EXPECT_EQ(dialog.size(), QSize(40, 20));
    EXPECT_TRUE(dialog.mask().isEmpty());
    dialog.SetSkinRegion(Filled(30, 20, kKey), kKey);
    EXPECT_EQ(dialog.size(), QSize(30, 20));
    EXPECT_TRUE(dialog.mask().isEmpty());
}

TEST(SkinDlg, DraggingTheSurfaceMovesTheWindow) {
    CSkinDlg dialog;
    dialog.SetSkinRegion(Filled(200, 150, 0xFF336699), kKey);
    dialog.move(100, 80);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QPoint start = dialog.pos();
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
    QTest::mouseMove(&dialog, QPoint(80, 60));
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(80, 60) - QPoint(30, 20));
    EXPECT_EQ(dialog.pos(), start + QPoint(30, 20));
}
