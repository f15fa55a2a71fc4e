/*
 * Writes small one-colour pictures to a temporary folder, stores their paths as Image1 to Image4
 * and renders patterns 1 to 5 from those settings. Pattern 1 shows the four together, and patterns
 * 2 to 5 show one each, so entry n belongs to pattern n + 1. The tests sample where pictures
 * should and should not be, and ExpectFrame checks that the surrounding frame stays whole whatever
 * the pictures are. Tests change a single entry before rendering to try odd sizes, new paths and
 * unreadable files.
 */
#include "catalogue/pattern_dispatch.h"
#include "picture_fixtures.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vistrel;

namespace {

using picture_fixtures::MakePicture;
using picture_fixtures::WriteFile;

// Close enough for a JPEG of one solid colour.
bool Near(unsigned rgb, QRgb expected, int tolerance = 8) {
    // Each channel is compared by itself and alpha is ignored. JPEG is lossy, so a stored pure red
    // may come back a few levels off.
    return qAbs(qRed(rgb) - qRed(expected)) <= tolerance &&
           qAbs(qGreen(rgb) - qGreen(expected)) <= tolerance &&
           qAbs(qBlue(rgb) - qBlue(expected)) <= tolerance;
}

constexpr QRgb kPictureColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
// The bottom row of the frame from left to right, one colour for each of the 16 grid columns.
constexpr QRgb kBottomPatches[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x00FFFF, 0xFF00FF,
                                   0xFFFF00, 0xFFFFFF, 0x808080, 0x800000, 0x008000, 0x000080,
                                   0x008080, 0x800080, 0x808000, 0x404040};

class UserPicturesTest : public ::testing::Test {
protected:
    // Array index i goes with entry i + 1. The four files differ in format as well as colour, so a
    // swapped picture shows up by its colour.
    void SetUp() override {
        const char* names[] = {"one.bmp", "two.gif", "three.jpg", "four.png"};
        for (int i = 0; i < 4; ++i) {
            m_paths[i] = MakePicture(QDir(m_dir.path()), names[i], QSize(40, 30), kPictureColours[i]);
            ASSERT_FALSE(m_paths[i].isEmpty()) << names[i];
            SetPicture(i + 1, m_paths[i]);
        }
    }
    // The entry counts from 1. A failed ASSERT leaves only this function, not the test that called
    // it.
    void SetPicture(int entry, const QString& path) {
        ASSERT_TRUE(m_settings.Store().WriteString("Path", QString("Image%1").arg(entry), path));
    }
    QImage RenderWith(int pattern, int w, int h) { return Render(pattern, w, h, &m_settings.Store()); }

    // The frame around the inner area, on the 16 x 12 grid.
    static void ExpectFrame(const QImage& image) {
        const int W = image.width(), H = image.height();
        // Kept as fractions because the grid seldom divides evenly: 1023 x 767 gives cells of
        // 63.94 x 63.92 pixels. PixelRect turns the edges into whole pixels, so the expected bands
        // are rounded the way it rounds.
        const double U = W / 16.0, V = H / 12.0;
        const QRect top = CQuillon::PixelRect(0, 0, W, V);
        ASSERT_FALSE(top.isEmpty());
        EXPECT_EQ(Rgb(image, 0, top.center().y()), 0x000000u);
        EXPECT_EQ(Rgb(image, W - 1, top.center().y()), 0xFFFFFFu);
        // The top band must run from black to white without ever getting darker. Equal neighbours
        // are allowed, since a window wider than 256 pixels has to repeat levels.
        for (int x = 1; x < W; ++x)
            ASSERT_GE(qRed(image.pixel(x, top.center().y())), qRed(image.pixel(x - 1, top.center().y())))
                << x;
        // Left column: 16 falling grays; right column: 32.
        for (int band = 0; band < 16; ++band) {
            // The ten middle rows of the grid are shared out among 16 bands, 40 pixels each at a
            // height of 768. Steps of 17 go from 255 exactly to 0 at band 15.
            const QRect r = CQuillon::PixelRect(0, V + band * 10 * V / 16, U, 10 * V / 16);
            const int level = 255 - band * 17;
            EXPECT_EQ(CountOther(image, r, qRgb(level, level, level)), 0) << "left band " << band;
        }
        for (int band = 0; band < 32; ++band) {
            const QRect r = CQuillon::PixelRect(15 * U, V + band * 10 * V / 32, U, 10 * V / 32);
            // 255 does not divide by 31, so the step is rounded before it is subtracted: band 1 is
            // 255 - 8 = 247, and band 31 is 0.
            const int level = 255 - qRound(band * 255.0 / 31);
            EXPECT_EQ(CountOther(image, r, qRgb(level, level, level)), 0) << "right band " << band;
        }
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(CountOther(image, CQuillon::PixelRect(i * U, 11 * V, U, V), kBottomPatches[i]), 0)
                << "patch " << i;
    }

    // gtest builds a new fixture for each test, so pictures and paths changed in one test do not
    // reach the next. The folder and its files are deleted with the fixture.
    QTemporaryDir m_dir;
    CTempSettings m_settings;
    QString m_paths[4];
};

TEST_F(UserPicturesTest, MyPatternListFillsTheFourQuartersOfTheInnerArea) {
    // 1024 x 768: cells of 64 x 64, pictures of 448 x 320 at (64,64), (512,64), (64,384), (512,384).
    const QImage image = RenderWith(1, 1024, 768);
    // The inner area is 14 x 10 cells, or 896 x 640, and each quarter takes half of it both ways.
    const QRect quarters[] = {
        {64, 64, 448, 320}, {512, 64, 448, 320}, {64, 384, 448, 320}, {512, 384, 448, 320}};
    for (int i = 0; i < 4; ++i) {
        const QRect& q = quarters[i];
        // The corners show that each picture is stretched to its whole quarter: 40 x 30 is 4:3 but
        // 448 x 320 is 7:5, so keeping the proportions would leave a black strip.
        for (const QPoint p : {q.topLeft(), q.topRight(), q.bottomLeft(), q.bottomRight(), q.center()})
            EXPECT_TRUE(Near(Rgb(image, p.x(), p.y()), kPictureColours[i]))
                << "picture " << i + 1 << " at " << p.x() << "," << p.y();
    }
    ExpectFrame(image);
}

TEST_F(UserPicturesTest, MyPatternsShowOnePictureCentredAtItsOwnSize) {
    for (int pattern = 2; pattern <= 5; ++pattern) {
        const QImage image = RenderWith(pattern, 1024, 768);
        // Pattern 2 shows entry 1, whose colour has index 0.
        const QRgb color = kPictureColours[pattern - 2];
        // 40 x 30 centred on (512, 384).
        const QRect picture(492, 369, 40, 30);
        for (const QPoint p : {picture.topLeft(), picture.bottomRight(), picture.center()})
            EXPECT_TRUE(Near(Rgb(image, p.x(), p.y()), color)) << pattern;
        // The inner area above the picture, rows 64 to 363, must be black. The four samples below
        // then test the pixels that touch the picture.
        EXPECT_EQ(CountOther(image, QRect(64, 64, 896, 300), 0xFF000000), 0) << pattern;
        EXPECT_EQ(Rgb(image, 491, 384), 0u) << pattern;
        // The picture starts at column 492 and is 40 wide, so 531 is its last column and 532 the
        // first one outside.
        EXPECT_EQ(Rgb(image, 532, 384), 0u) << pattern;
        EXPECT_EQ(Rgb(image, 512, 368), 0u) << pattern;
        EXPECT_EQ(Rgb(image, 512, 399), 0u) << pattern;
        ExpectFrame(image);
    }
}

TEST_F(UserPicturesTest, TheCentreIsInWholePixelsAndLargePicturesShrinkIntoTheInnerArea) {
    // 1023 x 767: the centre point is (511, 383), so a 4 x 2 picture covers 509..512 x 382..383.
    SetPicture(1, MakePicture(QDir(m_dir.path()), "odd.png", QSize(4, 2), 0xFFFF00FF));
    QImage image = RenderWith(2, 1023, 767);
    // Half of 4 x 2 is taken from the centre: 511 - 2 = 509 and 383 - 1 = 382. PNG is lossless, so
    // the colour must match exactly.
    EXPECT_EQ(CountOther(image, QRect(509, 382, 4, 2), 0xFFFF00FF), 0);
    // Eight pixels that are not black in this larger area are just the picture's own, so nothing
    // is smeared around it.
    EXPECT_EQ(CountOther(image, QRect(500, 375, 20, 15), 0xFF000000), 4 * 2);
    ExpectFrame(image);

    // 2000 x 500 fits the 896 x 640 inner area of 1024 x 768 as 896 x 224, centred, proportions kept.
    SetPicture(1, MakePicture(QDir(m_dir.path()), "wide.png", QSize(2000, 500), 0xFF00FFFF));
    image = RenderWith(2, 1024, 768);
    // The width sets the scale: 896 / 2000 = 0.448 and 500 * 0.448 = 224. The top is 64 + (640 -
    // 224) / 2 = 272.
    EXPECT_EQ(CountOther(image, QRect(64, 272, 896, 224), 0xFF00FFFF), 0);
    // The picture covers rows 272 to 495. The samples at 270 and 497 leave one row unchecked on
    // each side.
    EXPECT_EQ(Rgb(image, 512, 270), 0u);
    EXPECT_EQ(Rgb(image, 512, 497), 0u);
    ExpectFrame(image);
}

TEST_F(UserPicturesTest, APictureLargerThanTheInnerAreaNeverCoversTheFrame) {
    // A 1:1 picture in the wide inner area of a tall window is as high as it is allowed; in fill mode
    // every picture meets the frame exactly.
    SetPicture(3, MakePicture(QDir(m_dir.path()), "big.png", QSize(1400, 1400), 0xFFFF00FF));
    // The sizes make different sides the limit. At 1366 x 768 the inner area is about 1195 x 640
    // and the square is held by the height; at 768 x 1366 it is 672 x 1138 and the width holds it.
    for (const QSize size : {QSize(1366, 768), QSize(768, 1366), QSize(1023, 767)}) {
        // Entry 3 is seen in the list of pattern 1 and alone in pattern 4.
        for (int pattern : {1, 4})
            ExpectFrame(RenderWith(pattern, size.width(), size.height()));
    }
}

TEST_F(UserPicturesTest, WithoutPicturesOrSettingsTheFrameIsDrawnInFull) {
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768), QSize(1023, 767)}) {
        for (int pattern = 1; pattern <= 5; ++pattern) {
            // Calls Render directly because RenderWith would pass the fixture's settings, which
            // name four good pictures.
            const QImage image = Render(pattern, size.width(), size.height(), nullptr);
            ExpectFrame(image);
            const QRect inner = CQuillon::PixelRect(size.width() / 16.0, size.height() / 12.0,
                                                    size.width() * 14 / 16.0, size.height() * 10 / 12.0);
            EXPECT_EQ(CountOther(image, inner, 0xFF000000), 0) << pattern;
        }
    }
    // These renders need only finish. At 1 x 1 a grid cell is a sixteenth of a pixel wide, so
    // there is no frame for ExpectFrame to measure. The settings are passed, so the pictures also
    // have to fit into almost no room.
    for (const QSize size : {QSize(1, 1), QSize(3, 1), QSize(1, 3), QSize(16, 12)}) {
        for (int pattern = 1; pattern <= 5; ++pattern)
            RenderWith(pattern, size.width(), size.height());
    }
}

TEST_F(UserPicturesTest, AChangedPathShowsAtTheNextPaint) {
    EXPECT_TRUE(Near(Rgb(RenderWith(3, 1024, 768), 512, 384), kPictureColours[1]));
    // Entry 2 now names the yellow picture instead of the green one. Only the settings change
    // between the two renders, so a picture remembered for its entry would still show green.
    SetPicture(2, m_paths[3]);
    EXPECT_TRUE(Near(Rgb(RenderWith(3, 1024, 768), 512, 384), kPictureColours[3]));
}

TEST_F(UserPicturesTest, BadPicturesDrawNothingWhileTheRestStillDraws) {
    const QDir dir(m_dir.path());
    QFile jpeg(m_paths[2]);
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    const QByteArray wholeJpeg = jpeg.readAll();
    const QString truncated = dir.filePath("truncated.jpg");
    // Half the file keeps the header and part of the image data, so some of the picture may still
    // decode.
    ASSERT_TRUE(WriteFile(truncated, wholeJpeg.left(wholeJpeg.size() / 2)));
    const QString headerOnly = dir.filePath("header.jpg");
    // Twenty bytes are too few to hold any image data, so nothing can be drawn.
    ASSERT_TRUE(WriteFile(headerOnly, wholeJpeg.left(20)));
    const QString empty = dir.filePath("empty.jpg");
    ASSERT_TRUE(WriteFile(empty, QByteArray()));
    const QString broken = dir.filePath("broken.gif");
    ASSERT_TRUE(WriteFile(broken, picture_fixtures::BrokenGif()));
    const QString hugeBmp = dir.filePath("huge.bmp");
    ASSERT_TRUE(WriteFile(hugeBmp, picture_fixtures::HugeBmpHeader()));
    const QString hugeGif = dir.filePath("huge.gif");
    ASSERT_TRUE(WriteFile(hugeGif, picture_fixtures::HugeGifHeader()));
    const QString unreadable = MakePicture(dir, "unreadable.png", QSize(10, 10), 0xFFFF00FF);
    // Removing the permissions does not stop a privileged user from reading the file, so the
    // outcome depends on who runs the test.
    ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::Permissions()));
    const QString fifo = dir.filePath("fifo.jpg");
    // Opening a FIFO for reading normally blocks until something writes to it, so the file type
    // has to be known before the open or the render would hang.
    ASSERT_TRUE(MakeFifo(fifo));
    const QString deviceLink = dir.filePath("zero.jpg");
    // /dev/zero never ends, so reading it whole would not finish. The link gives it a picture's
    // name, and the type that counts is that of its target.
    ASSERT_TRUE(QFile::link("/dev/zero", deviceLink));

    const QString text = dir.filePath("notes.jpg");
    ASSERT_TRUE(WriteFile(text, "Not a picture at all, whatever its name says.\n"));
    const QString svg = dir.filePath("circle.svg");
    ASSERT_TRUE(WriteFile(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                               "<circle cx=\"20\" cy=\"15\" r=\"10\" fill=\"red\"/></svg>"));

    // A case with drawsNothing false and no reason leaves open what is drawn and reported. It
    // still requires an intact frame and the three other pictures.
    struct Case {
        QString path;
        bool drawsNothing;  // a partly readable picture may show what could be read
        const char* reason; // why a picture that draws nothing is named; none for no picture at all
    };
    const Case cases[] = {{QString(), true, nullptr},
                          {dir.filePath("missing.jpg"), true, "it does not exist"},
                          {dir.path(), true, "it is a folder"},
                          {unreadable, false, nullptr}, // whoever may read everything sees it
                          {empty, true, "it is empty"},
                          {truncated, false, nullptr},
                          {headerOnly, true, "it is damaged"},
                          {broken, false, nullptr},
                          {hugeBmp, true, "it is damaged"},
                          {hugeGif, true, "it cannot be decoded (Unable to read image data)"},
                          {fifo, true, "it is not a regular file"},
                          {QString("/dev/zero"), true, "it is not a regular file"},
                          {deviceLink, true, "it is not a regular file"},
                          {text, true, "it is damaged, or no BMP, GIF, JPEG or PNG picture"},
                          {svg, true, "it is a picture in SVG, not BMP, GIF, JPEG or PNG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Entry 2 is the upper right quarter of pattern 1 and the only picture of pattern 3, so
        // each case is tried both among good pictures and alone.
        SetPicture(2, c.path);
        std::vector<CPictureFailure> failures;
        const QImage list = RenderPatternImage(1, QSize(1024, 768), &m_settings.Store(), &failures);
        ExpectFrame(list);
        // The samples are the centres of the other three quarters: 64 + 224 = 288 and 64 + 160 =
        // 224 for the first. Near allows for the JPEG in entry 3.
        EXPECT_TRUE(Near(Rgb(list, 288, 224), kPictureColours[0]));
        EXPECT_TRUE(Near(Rgb(list, 288, 544), kPictureColours[2]));
        EXPECT_TRUE(Near(Rgb(list, 736, 544), kPictureColours[3]));
        const QImage single = RenderWith(3, 1024, 768);
        ExpectFrame(single);
        if (c.drawsNothing) {
            EXPECT_EQ(CountOther(list, QRect(512, 64, 448, 320), 0xFF000000), 0);
            EXPECT_EQ(CountOther(single, QRect(64, 64, 896, 640), 0xFF000000), 0);
        }
        // Never a silent black frame: the picture is named, the three others are not.
        if (c.reason) {
            // Exactly one failure means that the bad picture is reported once and no good one is.
            // The ASSERT also guards the access to failures[0].
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_EQ(failures[0].path, c.path);
            EXPECT_EQ(failures[0].reason.toStdString(), c.reason);
            EXPECT_EQ(failures[0].Message().toStdString(),
                      ("the picture " + c.path + " cannot be drawn: " + c.reason).toStdString());
        } else if (c.path.isEmpty()) {
            // An entry without a path is a choice, not a failure, so nothing is reported for it.
            EXPECT_TRUE(failures.empty());
        }
    }
}

} // namespace
