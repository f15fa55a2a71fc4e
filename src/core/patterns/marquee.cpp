// Marquee: the user's text scrolling across a black screen.
#include "patterns/marquee.h"

#include "drawing/pixel_primitives.h"
#include "drawing/quillon.h"
#include "drawing/text_helpers.h"
#include "patterns/render_context.h"
#include "patterns/text_face.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vistrel {

namespace {

// Shapes the text once into short glyph pieces, then scrolls it by copying from image tiles that
// are rendered from those pieces when first needed. PrepareMarquee has to run before any frame,
// since it sets the area, the text size and the pieces and discards the old tiles. After that
// MarqueeTick moves the position and DrawMarqueeFrame paints it and returns the area that changed.
// The last drawn rectangle is carried between frames so that the old place can be erased.
constexpr int kGlyphsPerPiece = 32;

// The union of two rectangles, ignoring empty ones.
QRect Union(const QRect& a, const QRect& b) {
    // QRect::united ignores only null rectangles; one with a height but no width would still
    // stretch the result to its position, hence the isEmpty tests.
    if (a.isEmpty())
        return b.isEmpty() ? QRect() : b;
    return b.isEmpty() ? a : a.united(b);
}

} // namespace

void CMarquee::PrepareMarquee(QPainter& dc, const QRect& area, const QString& text, CQuillon& quillon) {
    m_area = area;
    m_last = QRect();
    m_pieces.clear();
    m_tiles.clear();
    quillon.FillRectangle(dc, area.left(), area.top(), area.width(), area.height(), 0xFF000000);

    // The limit counts UTF-16 units, so the cut can fall inside a surrogate pair; the orphaned
    // first half is then dropped as well.
    m_text = text.left(kMaxTextUnits);
    if (m_text.size() < text.size() && m_text.back().isHighSurrogate())
        m_text.chop(1);
    const QStringList lines = SplitTextLines(m_text, kMaxTextUnits + 1, kMaxTextUnits);
    const QFont font = CreateFontWithFallback(CTextFace::kFamily, kPoints, FontStyleRegular, dc.device());
    const QFontMetricsF metrics(font, dc.device());
    std::vector<double> widths;
    widths.reserve(lines.size());
    double widest = 0;
    for (const QString& line : lines) {
        widths.push_back(line.isEmpty() ? 0.0 : metrics.horizontalAdvance(line));
        widest = std::max(widest, widths.back());
    }
    const bool empty = m_text.isEmpty();
    m_textWidth = empty ? 0 : TruncateToPixel(widest);
    m_textHeight = empty ? 0 : TruncateToPixel(lines.size() * metrics.lineSpacing());

    // Only lines inside the area's height can ever show: the text moves sideways only.
    const int top = TextRect(0).top();
    for (int i = 0; i < lines.size(); ++i) {
        const double lineTop = top + i * metrics.lineSpacing();
        if (lineTop >= area.top() + area.height() || lineTop + metrics.lineSpacing() <= area.top())
            continue;
        // Each line is centred within the text width.
        ShapeLine(lines.at(i), font, dc.device(),
                  QPointF((m_textWidth - widths[i]) / 2, i * metrics.lineSpacing()), metrics.ascent());
    }

    m_tileRows = TextRect(0).intersected(QRect(0, area.top(), m_textWidth, area.height()));
    // Starts just past the right edge, so the first frame shows no text and the first tick brings
    // in one column.
    SetX(area.left() + area.width());
    m_prepared = true;
}

void CMarquee::ShapeLine(const QString& line, const QFont& font, const QPaintDevice* device, QPointF origin,
                         double ascent) {
    if (line.isEmpty())
        return;
    QTextLayout layout(line, font, const_cast<QPaintDevice*>(device));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    // The text width was truncated to whole pixels and may fall slightly short of the widest line,
    // so the layout gets some room to spare.
    if (textLine.isValid())
        textLine.setLineWidth(m_textWidth + 16.0);
    layout.endLayout();
    if (!textLine.isValid())
        return;
    // Every line's baseline sits where the text font puts it, even when a taller fallback font (for
    // characters the font lacks) makes the laid-out line higher.
    origin.ry() += ascent - textLine.ascent();
    for (const QGlyphRun& run : textLine.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const qsizetype count = std::min(indexes.size(), positions.size());
        const double em = std::max(1.0, run.rawFont().pixelSize());
        // Short pieces let Tile skip the parts of a long line that lie outside it. A run of 100
        // glyphs becomes pieces of 32, 32, 32 and 4.
        for (qsizetype first = 0; first < count; first += kGlyphsPerPiece) {
            const qsizetype n = std::min<qsizetype>(kGlyphsPerPiece, count - first);
            CGlyphPiece piece;
            piece.glyphs.setRawFont(run.rawFont());
            piece.glyphs.setGlyphIndexes(indexes.mid(first, n));
            // Positions stay relative to the whole line, so all its pieces share one origin.
            piece.glyphs.setPositions(positions.mid(first, n));
            piece.glyphs.setFlags(run.flags());
            piece.origin = origin;
            const auto [low, high] =
                std::minmax_element(positions.begin() + first, positions.begin() + first + n,
                                    [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
            // Generous reach: a glyph may overhang its position by an em on the left and two on the right.
            piece.left = origin.x() + low->x() - em;
            piece.right = origin.x() + high->x() + 2 * em;
            m_pieces.push_back(std::move(piece));
        }
    }
}

// Text taller than the area gets a top above it, so the overflow is split between both ends.
QRect CMarquee::TextRect(int x) const {
    const int top = m_area.top() + (m_area.height() - m_textHeight) / 2;
    return QRect(x, top, m_textWidth, m_textHeight);
}

// Gives the area the next DrawMarqueeFrame will return if the position stays the same, without
// changing any state.
QRect CMarquee::PendingRect() const {
    return Union(m_last, TextRect(X())).intersected(m_area);
}

QRect CMarquee::DrawMarqueeFrame(QPainter& dc) {
    if (!m_prepared)
        return {};
    const QRect rect = TextRect(X());
    // The old place is blackened first; the opaque tiles then cover the overlap, leaving black
    // only where the text has moved away.
    const QRect cleared = m_last.intersected(m_area);
    if (!cleared.isEmpty())
        dc.fillRect(cleared, Qt::black);
    const QRect visible = rect.intersected(m_area);
    if (!visible.isEmpty() && !m_tileRows.isEmpty()) {
        // The visible columns in text coordinates, and the tiles that hold them.
        const int first = visible.left() - rect.left();
        const int end = visible.right() + 1 - rect.left();
        const int firstTile = first / kTileWidth;
        // The end column is exclusive, hence the - 1. Were tiles 512 wide, columns 700 to 2619
        // would need tiles 1 to 5.
        const int lastTile = (end - 1) / kTileWidth;
        for (int index = firstTile; index <= lastTile; ++index) {
            const QImage& tile = Tile(index);
            const int from = std::max(first, index * kTileWidth);
            const int to = std::min(end, (index + 1) * kTileWidth);
            if (!tile.isNull() && to > from)
                dc.drawImage(QPoint(rect.left() + from, m_tileRows.top()), tile,
                             QRect(from - index * kTileWidth, 0, to - from, m_tileRows.height()));
        }
        // Tiles that have scrolled away are not needed again until the next pass.
        m_tiles.erase(m_tiles.begin(), m_tiles.lower_bound(firstTile - 1));
        // One tile beyond each end may stay cached. Erasing waits until the loop is done with its
        // tile references.
        m_tiles.erase(m_tiles.upper_bound(lastTile + 1), m_tiles.end());
    }
    // Must be computed before m_last is overwritten, or the erased place would be missing from the
    // result.
    const QRect changed = Union(m_last, rect).intersected(m_area);
    m_last = rect;
    return changed;
}

const QImage& CMarquee::Tile(int index) {
    const auto found = m_tiles.find(index);
    if (found != m_tiles.end())
        return found->second;
    QImage tile(kTileWidth, m_tileRows.height(), QImage::Format_RGB32);
    // A tile that could not be allocated is stored as a null image, which DrawMarqueeFrame skips.
    if (!tile.isNull()) {
        tile.fill(Qt::black);
        QPainter dc(&tile);
        dc.setPen(Qt::white);
        dc.setRenderHint(QPainter::TextAntialiasing, true);
        const double left = double(index) * kTileWidth;
        // The tile's origin in text-rectangle coordinates.
        const QPointF origin(left, m_tileRows.top() - TextRect(0).top());
        for (const CGlyphPiece& piece : m_pieces) {
            // A piece that crosses a tile border is drawn into both tiles, each clipping it to its
            // own part, so the halves join up on screen.
            if (piece.right < left || piece.left > left + kTileWidth)
                continue;
            dc.drawGlyphRun(piece.origin - origin, piece.glyphs);
        }
    }
    return m_tiles.emplace(index, std::move(tile)).first->second;
}

void CMarquee::MarqueeTick(int right) {
    // With a width of 300, x = -300 still stands; the next step would be -301 and jumps to `right`
    // instead.
    int x = X() - 1;
    if (x < -m_textWidth)
        x = right;
    SetX(x);
}

void RenderMarqueeStill(CRenderContext& context) {
    CMarquee marquee;
    marquee.PrepareMarquee(context.painter, context.client, context.content.marqueeText, context.quillon);
    // Has to follow PrepareMarquee, which measures the text and parks it off screen. Text wider
    // than the client gets a negative offset and shows its middle.
    marquee.SetX(context.client.left() + (context.W() - marquee.TextWidth()) / 2);
    marquee.DrawMarqueeFrame(context.painter);
}

} // namespace vistrel
