#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRect>
#include <QString>

#include <QImage>

#include <atomic>
#include <map>
#include <vector>
class QPainter;

namespace vistrel {

class CQuillon;
struct CRenderContext;

// The marquee's still frame: the text centred, as a listing or a thumbnail shows it.
void RenderMarqueeStill(CRenderContext& context);

// The marquee: the user's text in large white letters scrolling from right to left
// across a black screen, one pixel per tick. The display window prepares it on the marquee's first paint,
// draws a frame on every paint and ticks it from its multimedia timer.
//
// Frames are drawn straight onto the window's surface, which keeps its pixels between paints: a frame
// clears only the rectangle the previous frame drew and draws the text at its new place, so the work
// and the area to show are the union of the two rectangles, whatever the screen size. The text is
// shaped once, when prepared, and drawn into tiles of a fixed width as they come into view; a frame
// copies the visible parts of a few tiles.
class CMarquee {
public:
    static constexpr int kPeriodMs = 10;
    static constexpr double kPoints = 72;
    // A longer text is cut to this many UTF-16 units: one pass of it already takes hours.
    static constexpr int kMaxTextUnits = 16384;
    static constexpr int kTileWidth = 512;

    CMarquee() = default;
    CMarquee(const CMarquee&) = delete;
    CMarquee& operator=(const CMarquee&) = delete;

    // Blacks out `area` on `dc` at once, measures `text` and places it just outside the right edge.
    void PrepareMarquee(QPainter& dc, const QRect& area, const QString& text, CQuillon& quillon);
    bool IsPrepared() const { return m_prepared; }

    // Draws one frame on `dc`: clears the last rectangle, draws the text at the current position and
    // returns the union of the two rectangles within the area, the only pixels that changed.
    QRect DrawMarqueeFrame(QPainter& dc);
    // The pixels the next frame will change.
    QRect PendingRect() const;

    // Moves the text one pixel left; once it has left the screen completely it starts again at
    // `right`. Runs on the timer's thread while the user-interface thread draws: it touches only the
    // position, a single atomic integer.
    void MarqueeTick(int right);

    int X() const { return m_x.load(std::memory_order_relaxed); }
    void SetX(int x) { m_x.store(x, std::memory_order_relaxed); }
    int TextWidth() const { return m_textWidth; }
    int TextHeight() const { return m_textHeight; }
    // The text rectangle at position `x`.
    QRect TextRect(int x) const;
    QRect Area() const { return m_area; }
    // The text as shown, cut to kMaxTextUnits.
    const QString& Text() const { return m_text; }

private:
    // A short run of shaped glyphs of one line, with its horizontal reach in text-rectangle coordinates.
    struct CGlyphPiece {
        QGlyphRun glyphs;
        QPointF origin; // where the line's layout starts within the text rectangle
        double left;
        double right;
    };

    // Shapes one line whose layout starts at `origin` in the text rectangle, its baseline `ascent` below.
    void ShapeLine(const QString& line, const QFont& font, const QPaintDevice* device, QPointF origin,
                   double ascent);
    // Tile `index`: the text's columns [index * kTileWidth, (index + 1) * kTileWidth) over the rows of
    // the text rectangle that lie in the area, drawn on first use.
    const QImage& Tile(int index);
    bool m_prepared = false;
    QString m_text;
    int m_textWidth = 0;
    int m_textHeight = 0;
    std::atomic<int> m_x{0};
    QRect m_area;
    QRect m_last;
    std::vector<CGlyphPiece> m_pieces;
    QRect m_tileRows; // the text rectangle's rows inside the area, at x = 0
    std::map<int, QImage> m_tiles;
};

} // namespace vistrel
