/*
 * Drives a CMarquee through a fixture that owns the surface, the drawing helper and the marquee
 * itself. PrepareMarquee must come first in each fixture test, since it creates the surface; after
 * that MarqueeTick or SetX moves the text and Frame draws it and returns the changed rectangle.
 * The main yardstick is FreshFrame, which draws the same text at one position on a new image, so
 * leftovers of earlier frames show up as differences. The last test renders pattern 126 as a still
 * picture instead.
 */
#include "drawing/text_helpers.h"
#include "patterns/marquee.h"
#include "test_support.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vistrel;

namespace {

// The box around every pixel of `image` that is not black; empty when there is none.
QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, which is 0xFF in opaque black and would otherwise
            // count as ink.
            if ((row[x] & 0xFFFFFF) != 0)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

class MarqueeTest : public ::testing::Test {
protected:
    void PrepareMarquee(const QString& text, QSize size = QSize(1280, 1024)) {
        m_surface = QImage(size, QImage::Format_RGB32);
        // A colour other than black, so that a test can tell whether preparing really blacked out
        // the surface.
        m_surface.fill(0xFF3060A0);
        QPainter dc(&m_surface);
        m_marquee.PrepareMarquee(dc, m_surface.rect(), text, m_quillon);
    }
    QRect Frame() {
        QPainter dc(&m_surface);
        return m_marquee.DrawMarqueeFrame(dc);
    }
    // The frame a freshly prepared marquee draws at `x` on a black screen.
    QImage FreshFrame(int x) {
        // The new image has undefined contents; the blackout done by preparing gives it a defined
        // background. The text is taken from m_marquee, so both draw the same string even when a
        // long one was cut.
        QImage image(m_surface.size(), QImage::Format_RGB32);
        CMarquee marquee;
        QPainter dc(&image);
        marquee.PrepareMarquee(dc, image.rect(), m_marquee.Text(), m_quillon);
        marquee.SetX(x);
        marquee.DrawMarqueeFrame(dc);
        return image;
    }
    double LineSpacing() const {
        return QFontMetricsF(CreateFontWithFallback("Arial", CMarquee::kPoints, FontStyleRegular, &m_surface))
            .lineSpacing();
    }

    CQuillon m_quillon;
    CMarquee m_marquee;
    QImage m_surface;
};

TEST_F(MarqueeTest, PreparingBlacksOutTheScreenAndStartsJustOutsideTheRightEdge) {
    PrepareMarquee("WWW.VISTREL.EXAMPLE");
    EXPECT_EQ(CountOther(m_surface, m_surface.rect(), 0xFF000000), 0);
    EXPECT_EQ(m_marquee.X(), 1280);
    EXPECT_GT(m_marquee.TextWidth(), 600);
    EXPECT_EQ(m_marquee.TextHeight(), int(LineSpacing()));
    // The rectangle's top is (H - th) / 2: 457 for a text 110 pixels high on 1024.
    EXPECT_EQ(m_marquee.TextRect(0).top(), (1024 - m_marquee.TextHeight()) / 2);
    // The height depends on the font found on the machine, so the worked number is checked only
    // where it applies.
    if (m_marquee.TextHeight() == 110) {
        EXPECT_EQ(m_marquee.TextRect(0).top(), 457);
    }
    // The first frame shows nothing.
    Frame();
    EXPECT_EQ(CountOther(m_surface, m_surface.rect(), 0xFF000000), 0);
}

TEST_F(MarqueeTest, EachTickMovesOnePixelLeftAndAPassEndsAtMinusTheWidth) {
    PrepareMarquee("WWW.VISTREL.EXAMPLE");
    const int tw = m_marquee.TextWidth();
    m_marquee.MarqueeTick(1280);
    EXPECT_EQ(m_marquee.X(), 1279);
    // After 1280 ticks (12.8 s) the text's left edge reaches 0.
    for (int i = 1; i < 1280; ++i)
        m_marquee.MarqueeTick(1280);
    EXPECT_EQ(m_marquee.X(), 0);
    Frame();
    EXPECT_EQ(InkBox(m_surface).left(), m_marquee.TextRect(0).left() + InkBox(FreshFrame(0)).left());
    // Last drawn at -tw, entirely off-screen; the next tick starts again at the right edge.
    m_marquee.SetX(-tw + 1);
    m_marquee.MarqueeTick(1280);
    EXPECT_EQ(m_marquee.X(), -tw);
    m_marquee.MarqueeTick(1280);
    EXPECT_EQ(m_marquee.X(), 1280);
    // A full pass takes W + tw + 1 ticks; a resized window's new right edge is where it starts again.
    int ticks = 0;
    // The positions run from 1280 down to -tw, both included. With tw = 700 that is 1981
    // positions, so 1981 ticks lead back to 1280. The cap ends the loop if the text never returns
    // to the edge.
    do {
        m_marquee.MarqueeTick(1280);
        ++ticks;
    } while (m_marquee.X() != 1280 && ticks < 100000);
    EXPECT_EQ(ticks, 1280 + tw + 1);
    // The width handed to a tick decides where the next pass begins, so a narrower window takes
    // effect at the wrap.
    m_marquee.SetX(-tw);
    m_marquee.MarqueeTick(800);
    EXPECT_EQ(m_marquee.X(), 800);
}

TEST_F(MarqueeTest, AFrameChangesOnlyTheUnionOfTheOldAndNewRectangles) {
    PrepareMarquee("Scrolling text, Jg!", QSize(1280, 720));
    const int tw = m_marquee.TextWidth();
    const int th = m_marquee.TextHeight();
    m_marquee.SetX(700);
    Frame();
    // Moving across the left edge and back in at the right, frame by frame.
    for (int x : {600, 10, -tw / 2, -tw + 3}) {
        // The jump from the previous position is drawn as a frame of its own, which has to erase
        // the text there. The tick then makes a step of exactly one pixel, from x + 1 to x.
        m_marquee.SetX(x + 1);
        Frame();
        m_marquee.MarqueeTick(1280);
        const QRect pending = m_marquee.PendingRect();
        const QImage before = m_surface.copy();
        const QRect changed = Frame();
        EXPECT_EQ(changed, pending) << x;
        // Two rectangles tw wide and one pixel apart cover tw + 1 columns: with tw = 500 and x =
        // 600 that is 600 to 1100. The part off the screen is cut away.
        EXPECT_EQ(changed, QRect(x, m_marquee.TextRect(x).top(), tw + 1, th).intersected(m_surface.rect()))
            << x;
        // Every third pixel in both directions is enough here, as the comparison with the fresh
        // frame covers the whole surface.
        for (int y = 0; y < m_surface.height(); y += 3) {
            for (int px = 0; px < m_surface.width(); px += 3) {
                if (!changed.contains(px, y)) {
                    ASSERT_EQ(m_surface.pixel(px, y), before.pixel(px, y)) << x << ": " << px << "," << y;
                }
            }
        }
        // What the screen shows is what a single fresh frame at this position would show.
        EXPECT_EQ(m_surface, FreshFrame(x)) << x;
    }
}

TEST_F(MarqueeTest, AnEmptyTextDrawsNothingAndRunsFromTheRightEdgeToZero) {
    PrepareMarquee("", QSize(200, 100));
    EXPECT_EQ(m_marquee.TextWidth(), 0);
    EXPECT_EQ(m_marquee.TextHeight(), 0);
    // With a width of 0 the last position, -tw, is 0 itself, so the pass has 201 positions and the
    // tick after 0 returns to 200.
    for (int expected = 200; expected >= 0; --expected) {
        ASSERT_EQ(m_marquee.X(), expected);
        EXPECT_TRUE(Frame().isEmpty());
        m_marquee.MarqueeTick(200);
    }
    EXPECT_EQ(m_marquee.X(), 200);
    EXPECT_EQ(CountOther(m_surface, m_surface.rect(), 0xFF000000), 0);
}

TEST_F(MarqueeTest, LinesAreStackedCentredOnEachOther) {
    PrepareMarquee("IIII\nIIIIIIIIIIIIIIII", QSize(1280, 720));
    EXPECT_EQ(m_marquee.TextHeight(), int(2 * LineSpacing()));
    const QRect rect = m_marquee.TextRect(100);
    m_marquee.SetX(100);
    Frame();
    const QImage top = m_surface.copy(QRect(0, 0, 1280, rect.top() + rect.height() / 2));
    // The copy reaches below the surface; QImage fills that part with zero pixels, which InkBox
    // takes for black. Both halves start at column 0, so their x coordinates compare directly with
    // rect.
    const QImage bottom = m_surface.copy(QRect(0, rect.top() + rect.height() / 2, 1280, 720));
    const QRect topInk = InkBox(top);
    const QRect bottomInk = InkBox(bottom);
    ASSERT_FALSE(topInk.isEmpty());
    ASSERT_FALSE(bottomInk.isEmpty());
    // Sixteen letters against four make a ratio of about 4; asking for more than 3 leaves room for
    // the spacing at the ends.
    EXPECT_GT(bottomInk.width(), 3 * topInk.width());
    EXPECT_NEAR(topInk.center().x(), rect.center().x(), 3);
    EXPECT_NEAR(bottomInk.center().x(), rect.center().x(), 3);
    // The block is centred vertically as a whole.
    EXPECT_NEAR(rect.center().y(), 360, 1);
}

TEST_F(MarqueeTest, HostileTextsPrepareAndDrawInBoundedTime) {
    const QString texts[] = {
        QString(1 << 20, 'M'), QString("a\n").repeated(200000), QString("\r\n").repeated(1000),
        QString(1 << 20, QChar(0x0301)),
        QString::fromUtf8("\xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x98\x80\xF0\x9F\x87\xB0\xF0\x9F\x87\xB7 "
                          "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 ")
            .repeated(20000)};
    for (const QString& text : texts) {
        PrepareMarquee(text, QSize(1920, 1080));
        EXPECT_LE(m_marquee.Text().size(), CMarquee::kMaxTextUnits);
        EXPECT_GE(m_marquee.TextWidth(), 0);
        const int tw = m_marquee.TextWidth();
        // From a single column left at the right edge to a text wholly past the left one.
        for (int x : {1919, 1000, 0, -tw / 2, -tw + 100, -tw}) {
            m_marquee.SetX(x);
            const QRect changed = Frame();
            // An empty rectangle is accepted as well, for positions where nothing changes on the
            // screen.
            EXPECT_TRUE(m_surface.rect().contains(changed) || changed.isEmpty());
        }
    }
    // Characters outside Latin-1 and emoji are drawn.
    PrepareMarquee(QString::fromUtf8("\xE4\xB8\x96\xE7\x95\x8C\xF0\x9F\x98\x80"), QSize(640, 200));
    m_marquee.SetX(10);
    Frame();
    EXPECT_FALSE(InkBox(m_surface).isEmpty());
}

TEST_F(MarqueeTest, TicksOnAnotherThreadWhileFramesAreDrawn) {
    PrepareMarquee("Tick tock", QSize(400, 200));
    std::atomic<bool> stop{false};
    std::atomic<int> ticks{0};
    std::thread ticker([&] {
        while (!stop) {
            m_marquee.MarqueeTick(400);
            ++ticks;
        }
    });
    // At least 300 frames are drawn, and more until 1000 ticks have run, so that ticking and
    // drawing overlap however the threads are scheduled. Only this thread touches the surface.
    for (int i = 0; i < 300 || ticks < 1000; ++i)
        Frame();
    stop = true;
    // The join comes before the last frame; a tick after it would move X() away from the position
    // just drawn.
    ticker.join();
    Frame();
    EXPECT_EQ(m_surface, FreshFrame(m_marquee.X()));
}

TEST(MarqueeStillTest, TheStillFrameShowsTheTextCentred) {
    CTempSettings settings;
    // "HIH" is symmetrical, so the centre of its ink is also the centre of the text.
    ASSERT_TRUE(settings.Store().WriteString("Path", "Marquee", "HIH"));
    for (const QSize size : {QSize(1280, 1024), QSize(1023, 767)}) {
        const QImage image = Render(126, size.width(), size.height(), &settings.Store());
        const QRect ink = InkBox(image);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(ink.center().x(), size.width() / 2, 3);
        EXPECT_GT(ink.height(), 50);
    }
    // Without a settings store there is no text, and the picture stays black.
    EXPECT_TRUE(InkBox(Render(126, 640, 480, nullptr)).isEmpty());
    // Nothing is asserted for these sizes; they only have to render without failing.
    for (const QSize size : {QSize(1, 1), QSize(3, 1), QSize(1, 3)})
        Render(126, size.width(), size.height(), &settings.Store());
}

} // namespace
