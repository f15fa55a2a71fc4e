#include "browser/pattern_list_box.h"

#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vistrel;

namespace {

constexpr QRgb kBlue = 0x2069AD;
constexpr QRgb kLavender = 0xE6E6FA;
const QString kShortText = "\tFull Screen Color\n\n  White.";

unsigned At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}

// The colour of thumbnail cell i in the test strips.
unsigned CellColour(int i) {
    return 0x101010u * unsigned(i % 15 + 1) + unsigned(i);
}

// A strip of `cells` thumbnails of `cell`, cell i filled with CellColour(i).
QImage Strip(int cells, QSize cell = QSize(100, 75)) {
    QImage strip(cell.width() * cells, cell.height(), QImage::Format_RGB32);
    for (int i = 0; i < cells; ++i)
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                strip.setPixel(i * cell.width() + x, y, 0xFF000000u | CellColour(i));
    return strip;
}

// Counts text pixels: near white (light) or near black (dark), as grey-scale anti-aliasing leaves them.
int CountText(const QImage& image, const QRect& rect, bool light) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
            const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
            n += light ? lo >= 0xE0 : hi <= 0x40;
        }
    return n;
}

// Counts pixels of `colour` in a rectangle.
int Count(const QImage& image, const QRect& rect, QRgb color) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += At(image, x, y) == color;
    return n;
}

class PatternListBox : public ::testing::Test {
protected:
    void SetUp() override {
        m_list.setGeometry(0, 0, 324, 316);
        m_list.setFrameShape(QFrame::NoFrame);
        QFont font("Liberation Sans");
        font.setPixelSize(11);
        m_list.setFont(font);
        m_thumbnails = CThumbnailList::FromStrip(Strip(3), QSize(100, 75), 0x0164C8);
    }
    int TextHeight(const QString& text, int width) const {
        return QFontMetrics(m_list.font())
            .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::TextExpandTabs, text)
            .height();
    }
    CPatternListBox m_list;
    CThumbnailList m_thumbnails;
};

} // namespace

TEST(ThumbnailList, CutsTheStripIntoCells) {
    const CThumbnailList list = CThumbnailList::FromStrip(Strip(17), QSize(100, 75), 0x0164C8);
    EXPECT_EQ(list.Count(), 17);
    EXPECT_EQ(list.ImageSize(), QSize(100, 75));
    EXPECT_EQ(list.Image(16).pixel(99, 74) & 0xFFFFFFu, CellColour(16));
    EXPECT_TRUE(list.Image(17).isNull());
    EXPECT_TRUE(list.Image(-1).isNull());
    // A tall single picture gives one cell of its top part.
    const CThumbnailList tall = CThumbnailList::FromStrip(Strip(1, QSize(63, 300)), QSize(63, 150), 0x0164C8);
    EXPECT_EQ(tall.Count(), 1);
    EXPECT_EQ(tall.ImageSize(), QSize(63, 150));
    EXPECT_EQ(CThumbnailList().ImageSize(), QSize(0, 0));
    EXPECT_EQ(CThumbnailList::FromStrip(QImage(), QSize(100, 75), 0).Count(), 0);
}

TEST_F(PatternListBox, RowsAreAsHighAsThumbnailOrText) {
    EXPECT_EQ(m_list.ThumbnailSize(), QSize(0, 0));
    // Without thumbnails: the text's height plus 4.
    m_list.AddEntry(kShortText, 0);
    EXPECT_EQ(m_list.EntryHeight(0), TextHeight(kShortText, 324) + 4);

    m_list.SetThumbnails(&m_thumbnails);
    EXPECT_EQ(m_list.ThumbnailSize(), QSize(100, 75));
    m_list.AddEntry(kShortText, 0);
    EXPECT_EQ(m_list.EntryHeight(1), 79);
    // A long text is measured at the full width, not beside the thumbnail.
    const QString tall = "\tTitle\n\n" + QString("word ").repeated(200);
    m_list.AddEntry(tall, 1);
    EXPECT_GT(TextHeight(tall, 324), 75);
    EXPECT_EQ(m_list.EntryHeight(2), TextHeight(tall, 324) + 4);
    // Heights stay as measured when the thumbnails change.
    m_list.SetThumbnails(nullptr);
    EXPECT_EQ(m_list.EntryHeight(1), 79);
}

TEST_F(PatternListBox, DrawsRowsInTheirColours) {
    m_list.SetThumbnails(&m_thumbnails);
    m_list.AddEntry(kShortText, 1);
    const QSize size(324, 79);
    const QImage plain = m_list.DrawEntry(0, size, false, false);
    const QImage selected = m_list.DrawEntry(0, size, true, false);
    ASSERT_EQ(plain.size(), size);
    // Background around the 2-pixel inset, thumbnail 1 at (2, 2).
    EXPECT_EQ(At(plain, 0, 0), kBlue);
    EXPECT_EQ(At(plain, 1, 40), kBlue);
    EXPECT_EQ(At(plain, 2, 2), CellColour(1));
    EXPECT_EQ(At(plain, 101, 76), CellColour(1));
    EXPECT_EQ(At(plain, 102, 40), kBlue);
    EXPECT_EQ(At(selected, 0, 0), kLavender);
    EXPECT_EQ(At(selected, 50, 40), CellColour(1));
    // White text on blue, black text on lavender, all beside the thumbnail.
    const QRect text(104, 2, 218, 75);
    EXPECT_GT(CountText(plain, text, true), 20);
    EXPECT_EQ(CountText(plain, text, false), 0);
    EXPECT_GT(CountText(selected, text, false), 20);
    EXPECT_EQ(CountText(plain, QRect(0, 0, 102, 79), true), 0);
    // The title sits one tab stop in: nothing is drawn at the start of the first line.
    EXPECT_EQ(Count(plain, QRect(104, 2, 20, 12), kBlue), 20 * 12);
}

TEST_F(PatternListBox, FocusedRowGetsADottedFrame) {
    m_list.SetThumbnails(&m_thumbnails);
    m_list.AddEntry(kShortText, 0);
    const QImage focused = m_list.DrawEntry(0, QSize(324, 79), false, true);
    // Every second pixel of the outline inverted.
    EXPECT_EQ(At(focused, 0, 0), ~kBlue & 0xFFFFFFu);
    EXPECT_EQ(At(focused, 1, 0), kBlue);
    EXPECT_EQ(At(focused, 2, 0), ~kBlue & 0xFFFFFFu);
    EXPECT_EQ(At(focused, 323, 1), ~kBlue & 0xFFFFFFu);
    EXPECT_EQ(At(focused, 2, 78), ~kBlue & 0xFFFFFFu);
    // A disabled row shows no focus, gray text and a faded thumbnail.
    m_list.setEnabled(false);
    const QImage disabled = m_list.DrawEntry(0, QSize(324, 79), true, true);
    EXPECT_EQ(At(disabled, 0, 0), kBlue);
    EXPECT_EQ(CountText(disabled, QRect(104, 2, 218, 75), true), 0);
    EXPECT_NE(At(disabled, 50, 40), CellColour(0));
}

TEST_F(PatternListBox, ThumbnailOutsideTheListLeavesItsPlaceEmpty) {
    m_list.SetThumbnails(&m_thumbnails);
    m_list.AddEntry(kShortText, 7);
    const QImage row = m_list.DrawEntry(0, QSize(324, 79), false, false);
    EXPECT_EQ(Count(row, QRect(0, 0, 104, 79), kBlue), 104 * 79);
    EXPECT_GT(CountText(row, QRect(104, 2, 218, 75), true), 20);
}

TEST_F(PatternListBox, MaskColourIsTransparent) {
    QImage strip = Strip(1);
    strip.fill(0xFF0164C8);
    strip.setPixel(10, 10, 0xFF0164C9);
    const CThumbnailList masked = CThumbnailList::FromStrip(strip, QSize(100, 75), 0x0164C8);
    m_list.SetThumbnails(&masked);
    m_list.AddEntry(kShortText, 0);
    const QImage row = m_list.DrawEntry(0, QSize(324, 79), false, false);
    EXPECT_EQ(At(row, 30, 30), kBlue);
    EXPECT_EQ(At(row, 12, 12), 0x0164C9u);
    const QImage selected = m_list.DrawEntry(0, QSize(324, 79), true, false);
    EXPECT_EQ(At(selected, 30, 30), kLavender);
}

TEST_F(PatternListBox, WithoutThumbnailsTextStartsAtTheInset) {
    m_list.AddEntry("XXXX", 0);
    const QImage row = m_list.DrawEntry(0, QSize(324, 20), false, false);
    EXPECT_EQ(Count(row, QRect(0, 0, 2, 20), kBlue), 40);
    EXPECT_GT(CountText(row, QRect(2, 2, 12, 14), true), 0);
}

TEST_F(PatternListBox, RemovingKeepsTheOthersInOrder) {
    m_list.SetThumbnails(&m_thumbnails);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_list.AddEntry(QString("entry %1").arg(i), i), i);
    m_list.RemoveEntry(0);
    ASSERT_EQ(m_list.EntryCount(), 2);
    EXPECT_EQ(m_list.EntryText(0), "entry 1");
    EXPECT_EQ(m_list.ThumbnailIndex(0), 1);
    EXPECT_EQ(m_list.EntryText(1), "entry 2");
    EXPECT_EQ(m_list.ThumbnailIndex(1), 2);
    m_list.RemoveAllEntries();
    EXPECT_EQ(m_list.EntryCount(), 0);
    EXPECT_EQ(m_list.CurrentIndex(), -1);
    // Drawing requests for rows that do not exist draw nothing.
    EXPECT_TRUE(m_list.DrawEntry(0, QSize(10, 10), false, true).isNull());
}

TEST_F(PatternListBox, PressingARowMakesItCurrent) {
    m_list.SetThumbnails(&m_thumbnails);
    for (int i = 0; i < 3; ++i)
        m_list.AddEntry(kShortText, i);
    m_list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    EXPECT_EQ(m_list.CurrentIndex(), -1);
    const QRect second = m_list.visualItemRect(m_list.item(1));
    EXPECT_EQ(second.height(), 79);
    EXPECT_EQ(second.top(), 79);
    QTest::mousePress(m_list.viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_EQ(m_list.CurrentIndex(), 1);
    QTest::mouseRelease(m_list.viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    // The list shows the row as drawn: lavender for the selected row, blue for the others.
    const QImage shown = m_list.viewport()->grab().toImage();
    EXPECT_EQ(At(shown, 1, second.top() + 40), kLavender);
    EXPECT_EQ(At(shown, 1, 40), kBlue);
    EXPECT_EQ(At(shown, 50, second.top() + 40), CellColour(1));
    m_list.SetCurrentIndex(-1);
    EXPECT_EQ(m_list.CurrentIndex(), -1);
    EXPECT_TRUE(m_list.selectedItems().isEmpty());
}
