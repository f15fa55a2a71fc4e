#pragma once

#include <QImage>
#include <QPolygon>
#include <QRect>
#include <QRgb>

#include <vector>

class QPainter;

namespace vistrel {

// The pixel operations every pattern builds on: rounding coordinates to pixels, copying a composed row
// down the surface, and shapes that cover exactly the pixels whose centres lie inside them.

// The pixel a coordinate lies in: its floor. Thin lines and placed pictures land there. NaN counts as 0;
// any double is clamped so that it fits an int.
int FloorToPixel(double v);
// The coordinate with its fraction dropped toward zero, as the patterns' integer geometry is defined.
// It differs from FloorToPixel only below zero, where shapes that reach past the top or left edge need it.
// NaN counts as 0; any double is clamped so that it fits an int.
int TruncateToPixel(double v);

// The pixels [first, end) whose centres lie in [a, b); empty (first == end) when none do.
struct CPixelSpan {
    int first;
    int end;
};
CPixelSpan PixelSpan(double a, double b);

// The first pixel of part i of `parts` equal parts of `length`: the first whose centre lies at or past the
// edge i * length / parts, as a filled rectangle's. Exact integer arithmetic, so the edge between two parts
// is the same pixel seen from either side: no gap and no overlap.
inline int PartEdge(int i, int parts, int length) {
    return int((2 * qint64(i) * length + parts - 1) / (2 * qint64(parts)));
}
// The pixel a one-pixel line along edge i of `parts` equal parts of `length` lands on: the edge's floor,
// as any line's.
inline int PartLine(int i, int parts, int length) {
    return int(qint64(i) * length / parts);
}
// Part (column, row) of a grid of `columns` x `rows` equal parts of `area`.
inline QRect PartRect(int column, int columns, int row, int rows, const QRect& area) {
    const int left = area.left() + PartEdge(column, columns, area.width());
    const int top = area.top() + PartEdge(row, rows, area.height());
    return QRect(left, top, area.left() + PartEdge(column + 1, columns, area.width()) - left,
                 area.top() + PartEdge(row + 1, rows, area.height()) - top);
}

// Rows a band holds. A 4K band of 8 rows stays under the allocator's 128 KB limit for mapping memory
// afresh, so bands come from the heap instead of costing new zeroed pages on every paint.
constexpr int kRowBandRows = 8;
// A band of `rows` rows of `width` pixels to compose one repeating stretch of rows in; null when empty.
QImage MakeRowBand(int width, int rows);
// Copies the rows of `band` over rows [top, end) of the painter's surface from column `left`, band after
// band, the last one cut short: the band's first row lands on the first row copied. Rows and columns off
// the surface are skipped. Straight onto an image surface the rows are plain memory copies.
void FillRows(QPainter& dc, const QImage& band, int left, int top, int end);
// Fills rows [first, end) of `image` with copies of its row `source`; rows off the image are skipped.
void FillRowsFrom(QImage& image, int source, int first, int end);

// Rows [area.top(), area.bottom()] of area's columns, row k in the opaque colour line[k].
struct CColorColumn {
    QRect area;
    std::vector<QRgb> line;
};
// Fills columns that do not overlap. Onto an image it goes row after row across all of them, since
// filling one narrow column after another down a 4K surface costs about twice as much.
void FillColumns(QPainter& dc, const std::vector<CColorColumn>& columns);

// Fills the pixels of `clip` whose centres lie inside the polygon, by the even-odd rule, in one call to
// the painter, which is left without a pen and with `colour` as its brush. Fewer than three corners fill
// nothing.
void FillPixelPolygon(QPainter& dc, const QPolygon& corners, QRgb color, const QRect& clip);

// The part of an ellipse a fill covers: all of it, or one side of its box's diagonal from top left to
// bottom right.
enum class EllipseChord { Whole, UpperRight, LowerLeft };
// Fills the pixels of `clip` whose centres lie inside the ellipse inscribed in the box with corners
// (x1, y1) and (x2, y2), given in either order, in one call to the painter, which is left as by
// FillPixelPolygon. An empty box fills nothing.
void FillPixelEllipse(QPainter& dc, int x1, int y1, int x2, int y2, EllipseChord chord, QRgb color,
                      const QRect& clip);

} // namespace vistrel
