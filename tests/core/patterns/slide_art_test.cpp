/*
 * Checks the slides' layout without painting them: Layout gives text boxes, fonts and preview
 * rectangles for a counter that starts at 1, and the tests measure and compare these. Other tests
 * look for required sentences in the texts of all slides together and pin the bitmap number of
 * each counter, including what happens just outside the range.
 */
#include "catalogue/pattern_catalogue.h"
#include "slide_art.h"

#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

// Returns the rectangle the text takes up when laid out in its box with its own font and flags. It
// can reach beyond the box, which is how an overflow shows.
QRect Needed(const CSlideText& text) {
    // Font metrics depend on the device's resolution, so they are taken for an image. One pixel is
    // enough because nothing is painted, and the static keeps one device for all calls.
    static QImage device(1, 1, QImage::Format_RGB32);
    return QFontMetrics(text.font, &device).boundingRect(text.box, text.flags, text.text);
}

std::string Describe(int counter, const CSlideText& text) {
    return "slide " + std::to_string(counter) + ": " + text.text.toStdString();
}

} // namespace

TEST(SlideArtTest, EveryTextFitsItsBoxAndNothingOverlaps) {
    const QRect slide(0, 0, CSlideArt::kWidth, CSlideArt::kHeight);
    for (int counter = 1; counter <= CSlideArt::kSlideCount; ++counter) {
        const CSlideLayout layout = CSlideArt::Layout(counter);
        ASSERT_GE(layout.texts.size(), 5u) << counter;
        for (const CSlideText& text : layout.texts) {
            // Measured as drawn: the text needs no more than its box, so nothing of it is cut.
            const QRect needed = Needed(text);
            EXPECT_TRUE(text.box.contains(needed))
                << Describe(counter, text) << " needs " << needed.width() << "x" << needed.height()
                << ", has " << text.box.width() << "x" << text.box.height();
            EXPECT_TRUE(slide.contains(text.box)) << Describe(counter, text);
            // QFont::pixelSize() is -1 for a font sized in points, so this also demands a size set
            // in pixels.
            EXPECT_GE(text.font.pixelSize(), 12) << Describe(counter, text);
            for (const CSlideText& other : layout.texts) {
                // Compared by address, not by content, so two equal texts in the same place still
                // count as an overlap.
                if (&other != &text) {
                    EXPECT_FALSE(text.box.intersects(other.box)) << Describe(counter, text);
                }
            }
            for (const QRect& preview : layout.previews)
                EXPECT_FALSE(text.box.intersects(preview)) << Describe(counter, text);
        }
        for (const QRect& preview : layout.previews)
            EXPECT_TRUE(slide.contains(preview)) << counter;
        // The two lists run in parallel, one pattern for each preview rectangle.
        EXPECT_EQ(layout.previews.size(), layout.previewPatterns.size()) << counter;
    }
}

TEST(SlideArtTest, LongTitlesAreFittedWholeNotCut) {
    const CSlideLayout layout = CSlideArt::Layout(9);
    bool found = false;
    // The whole title must stand in one text: an ellipsis or a split over two boxes would not
    // compare equal.
    for (const CSlideText& text : layout.texts)
        found = found || text.text == "Legibility, Marquee, Response Time";
    EXPECT_TRUE(found);
}

TEST(SlideArtTest, TheSlidesCarryTheSlideShowAndInformationTexts) {
    QStringList shown;
    for (int counter = 1; counter <= CSlideArt::kSlideCount; ++counter) {
        for (const CSlideText& text : CSlideArt::Layout(counter).texts)
            shown << text.text;
    }
    // The line break keeps neighbouring texts apart, so a sentence cannot be found by accident
    // across the end of one and the start of the next.
    const QString all = shown.join('\n');
    const PatternCategory* demo = CPatternCatalogue::FindCategory("Demonstration");
    ASSERT_NE(demo, nullptr);
    // The description is split because its lines may stand in different boxes. Each line is looked
    // up on its own.
    QStringList expected = QString::fromUtf8(demo->entries.front().description).split('\n');
    using Page = CInformationPage;
    expected << Page::kAbout << QString(Page::kComments).trimmed() << Page::kCompany << Page::GuidesSentence()
             << Page::kDate << Page::kSigner << Page::kCompanyName;
    for (const QString& sentence : expected)
        EXPECT_TRUE(all.contains(sentence)) << sentence.toStdString();
}

TEST(SlideArtTest, TenSlidesInTheirBitmapOrder) {
    // Indexed by counter - 1: counter 1 gives 168, counter 9 gives 176, and the last one, 10, goes
    // back to 167.
    const int bitmaps[] = {168, 169, 170, 171, 172, 173, 174, 175, 176, 167};
    for (int counter = 1; counter <= CSlideArt::kSlideCount; ++counter)
        EXPECT_EQ(CSlideArt::Bitmap(counter), bitmaps[counter - 1]) << counter;
    // Counters on either side of 1..10 give bitmap 0, and past the end the layout has no texts.
    EXPECT_EQ(CSlideArt::Bitmap(0), 0);
    EXPECT_EQ(CSlideArt::Bitmap(11), 0);
    EXPECT_TRUE(CSlideArt::Layout(11).texts.empty());
}
