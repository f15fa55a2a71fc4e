// Basic adjustment: the national flag of Korea in four colourings whose corner bars sit
// just above black or just below white, and a row of ten gray bars with black and white squares.
//
// The shapes follow the platform's integer drawing: coordinates drop their fraction toward zero, filled
// rectangles cover l <= x < r and t <= y < b, and polygons and ellipses cover the pixels whose centres lie
// inside them, so every rim is the same on every run.
#include "patterns/basic_adjustment.h"

#include "patterns/render_context.h"

#include "drawing/pixel_primitives.h"
#include "drawing/quillon.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vistrel {

namespace {

// Degrees to radians as the bar geometry was tuned with (not the closest double to pi / 180).
constexpr double kDegree = 0.017453292519943278;
constexpr double kTwoThirds = 0.6666666666666666;
// The bars' start offset of two groups is turned by the sine of 1.5 radians, itself taken as an angle.
const double kSigma = std::sin(1.5);

constexpr QRgb kBlackRgb = 0x000000;
constexpr QRgb kWhiteRgb = 0xFFFFFF;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kBlue = 0x0000FF;

// A corner group of three bars: its distance from the centre along the flag's diagonal, the side of the
// centre it lies on, how its first bar is offset from the diagonal point and how the bars step.
struct CCornerGroup {
    double (*distance)(double radius);
    int xSide;        // -1 left of the centre, +1 right
    int ySide;        // -1 above, +1 below
    bool sigmaOffset; // first bar offset by the sine-of-1.5 angle; otherwise by 2/3 radian
    int yStep;        // +1: each next bar lies lower; -1: higher
    int angle;        // degrees
    std::array<bool, 3> split;
};

// In drawing order: top left, bottom left, top right, bottom right.
constexpr std::array<CCornerGroup, 4> kCornerGroups{{
    {[](double R) { return R + 2 * R / 3 + R / 2; }, -1, -1, true, +1, 52, {false, false, false}},
    {[](double R) { return 1.5 * R + 0.6060606060606061 * R; }, -1, +1, false, -1, 128, {false, true, false}},
    {[](double R) { return R + 2 * R / 3; }, +1, -1, false, -1, 128, {true, false, true}},
    {[](double R) { return 1.5882352941176472 * R; }, +1, +1, true, +1, 52, {true, true, true}},
}};

// Bar colours of colourings 1, 2 and 3 by corner group and bar: the outermost bar is the brightest.
constexpr std::array<std::array<std::array<QRgb, 3>, 4>, 3> kBarColors{{
    {{{0x0F0F0F, 0x0A0A0A, 0x050505},
      {0x121212, 0x0D0D0D, 0x080808},
      {0x050505, 0x0A0A0A, 0x0F0F0F},
      {0x080808, 0x0D0D0D, 0x121212}}},
    {{{0xFCFCFC, 0xF5F5F5, 0xEFEFEF},
      {0xF9F9F9, 0xF2F2F2, 0xECECEC},
      {0xEFEFEF, 0xF5F5F5, 0xFCFCFC},
      {0xECECEC, 0xF2F2F2, 0xF9F9F9}}},
    {{{0x0F0F0F, 0x0A0A0A, 0x050505},
      {0x121212, 0x0D0D0D, 0x080808},
      {0xEFEFEF, 0xF5F5F5, 0xFCFCFC},
      {0xECECEC, 0xF2F2F2, 0xF9F9F9}}},
}};

// Bytes of the strip of rows the flag is drawn in at a time.
constexpr int kFlagStripBytes = 256 * 1024;

// The flag field of colourings 0, 1 and 2; colouring 3 has a black left and a white right half.
constexpr std::array<QRgb, 3> kFieldColors{kWhiteRgb, kBlackRgb, kWhiteRgb};
constexpr int kHalvesColoring = 3;

// The gray bars' panels and bar squares.
constexpr QRgb kBorderGray = 0x333333;
constexpr QRgb kLeftPanelGray = 0x666666;
constexpr QRgb kRightPanelGray = 0x999999;
constexpr int kGrayBars = 10;
constexpr int kGrayBarStep = 25;

QColor Opaque(QRgb rgb) {
    return QColor::fromRgb(rgb | 0xFF000000u);
}

// A rectangle given by its corners covers l <= x < r and t <= y < b.
void FillCorners(QPainter& dc, int l, int t, int r, int b, QRgb color) {
    if (r > l && b > t)
        dc.fillRect(QRect(l, t, r - l, b - t), Opaque(color));
}

// Draws the rows [first, end) of a client area `width` pixels wide; everything outside them is left alone.
class CRowPainter {
public:
    CRowPainter(QPainter& painter, int width) : m_painter(painter), m_width(width) {}

    void SetRows(int first, int end) {
        m_first = first;
        m_end = end;
    }
    int First() const { return m_first; }
    int End() const { return m_end; }
    int Width() const { return m_width; }

    // The rectangle with corners (l, t) and (r, b): l <= x < r and t <= y < b.
    void Fill(int l, int t, int r, int b, QRgb color) {
        FillCorners(m_painter, l, std::max(t, m_first), r, std::min(b, m_end), color);
    }

    // Rows [t, b) from a band of identical rows.
    void Stamp(const QImage& band, int t, int b) {
        FillRows(m_painter, band, 0, std::max(t, m_first), std::min(b, m_end));
    }

    // The ellipse inscribed in the box with corners (x1, y1) and (x2, y2), in either order, or one of the
    // two chords cut by the box's diagonal from top left to bottom right.
    void FillEllipse(int x1, int y1, int x2, int y2, EllipseChord chord, QRgb color) {
        FillPixelEllipse(m_painter, x1, y1, x2, y2, chord, color, Rows());
    }

    // A polygon with whole-pixel corners, even-odd rule.
    void FillPolygon(const QPolygon& corners, QRgb color) {
        FillPixelPolygon(m_painter, corners, color, Rows());
    }

private:
    QRect Rows() const { return QRect(0, m_first, m_width, m_end - m_first); }

    QPainter& m_painter;
    int m_width;
    int m_first = 0;
    int m_end = 0;
};

// One bar, or the two halves of a split bar, from its start point (x, y): c pixels long along
// (-cos a, sin a), c / 6 thick.
void AppendBar(std::vector<CFlagBar>& bars, int x, int y, QRgb color, int c, int angle, bool split) {
    const double a = angle * kDegree;
    const double cosA = std::cos(a);
    const double sinA = std::sin(a);
    const int s = c / 6;
    const double tx = s * std::cos((90 - angle) * kDegree);
    const double ty = s * std::sin((90 - angle) * kDegree);
    const int h = split ? c / 2 - c / 24 : c;
    const auto piece = [&](int px, int py) {
        const int x1 = TruncateToPixel(px - h * cosA);
        const int y1 = TruncateToPixel(py + h * sinA);
        return QPolygon({QPoint(px, py), QPoint(x1, y1),
                         QPoint(TruncateToPixel(x1 + tx), TruncateToPixel(y1 + ty)),
                         QPoint(TruncateToPixel(px + tx), TruncateToPixel(py + ty))});
    };
    const QPolygon first = piece(x, y);
    bars.push_back({first, color});
    if (split) {
        const int g = 2 * c / 24;
        bars.push_back(
            {piece(TruncateToPixel(first[1].x() - g * cosA), TruncateToPixel(first[1].y() + g * sinA)),
             color});
    }
}

// The rows of the flag pattern that `rows` covers.
// `halves` holds rows of the halved field, black left and white right half.
void DrawFlagRows(CRowPainter& rows, int coloring, const CFlagGeometry& flag, int H,
                  const std::vector<CFlagBar>& bars, const QImage& halves) {
    const int W = rows.Width();
    // The field spans the full width, so the black background is needed only above and below it.
    const int fieldTop = std::max(TruncateToPixel(flag.top), rows.First());
    const int fieldBottom = std::min(TruncateToPixel(flag.top + flag.height), rows.End());
    if (fieldBottom > fieldTop) {
        rows.Fill(0, rows.First(), W, fieldTop, kBlackRgb);
        rows.Fill(0, fieldBottom, W, rows.End(), kBlackRgb);
        if (coloring == kHalvesColoring)
            rows.Stamp(halves, fieldTop, fieldBottom);
        else
            rows.Fill(0, fieldTop, TruncateToPixel(flag.width), fieldBottom, kFieldColors[coloring]);
    } else {
        rows.Fill(0, rows.First(), W, rows.End(), kBlackRgb);
    }

    // The circle: red upper right, blue lower left, and two small discs along the dividing diagonal that
    // bend it into an S.
    const int cx = W / 2;
    const int cy = H / 2;
    const double R = flag.radius;
    const int l = TruncateToPixel(cx - R);
    const int t = TruncateToPixel(cy - R);
    const int r = TruncateToPixel(cx + R);
    const int b = TruncateToPixel(cy + R);
    rows.FillEllipse(l, t, r, b, EllipseChord::UpperRight, kRed);
    rows.FillEllipse(r, b, l, t, EllipseChord::LowerLeft, kBlue);
    const double rho = R * 0.5;
    const double ox = rho * std::cos(0.75);
    const double oy = rho * std::sin(0.75);
    rows.FillEllipse(TruncateToPixel(cx + ox + rho), TruncateToPixel(cy + oy + rho),
                     TruncateToPixel(cx + ox - rho), TruncateToPixel(cy + oy - rho), EllipseChord::Whole,
                     kBlue);
    rows.FillEllipse(TruncateToPixel(cx - ox - rho + 1), TruncateToPixel(cy - oy - rho + 1),
                     TruncateToPixel(cx - ox + rho + 1), TruncateToPixel(cy - oy + rho + 1),
                     EllipseChord::Whole, kRed);

    for (const CFlagBar& bar : bars)
        rows.FillPolygon(bar.corners, bar.color);
}

void DrawFlag(CRenderContext& context, int coloring, const CFlagGeometry& flag) {
    const int W = context.W();
    const int H = context.H();
    const std::vector<CFlagBar> bars = FlagBars(flag, H, coloring);
    // A few rows at a time, so that the shapes' many short runs land on rows still in the cache.
    const int strip = std::clamp(kFlagStripBytes / (W * 4), 1, H);
    // The halved field's rows are copied whole: two half-width fills a row cost more.
    QImage halves;
    if (coloring == kHalvesColoring) {
        halves = MakeRowBand(W, strip);
        if (halves.isNull())
            return;
        QPainter field(&halves);
        const int middle = TruncateToPixel(flag.width / 2);
        FillCorners(field, 0, 0, middle, strip, kBlackRgb);
        FillCorners(field, middle, 0, TruncateToPixel(flag.width), strip, kWhiteRgb);
    }
    context.painter.save();
    CRowPainter rows(context.painter, W);
    for (int top = 0; top < H; top += strip) {
        rows.SetRows(top, std::min(H, top + strip));
        DrawFlagRows(rows, coloring, flag, H, bars, halves);
    }
    context.painter.restore();
}

void DrawGrayBars(CRenderContext& context) {
    QPainter& dc = context.painter;
    CQuillon& quillon = context.quillon;
    const int W = context.W();
    const int H = context.H();
    const int m = W / 30;
    const int d = 2 * m;
    const double bw = (W - 2 * d) * 0.1;
    const double q = bw * 0.25;
    const double yc = H / 2.0;

    // Below the top border every row is either border, panels and bars or border and panels alone: one
    // band of each, drawn in the steps' order and copied down.
    const int bandRows = std::min(H, kRowBandRows);
    QImage panelRows = MakeRowBand(W, bandRows);
    QImage barRows = MakeRowBand(W, bandRows);
    if (panelRows.isNull() || barRows.isNull())
        return;
    for (QImage* image : {&panelRows, &barRows}) {
        QPainter band(image);
        quillon.FillRectangle(band, 0, 0, W, bandRows, Opaque(kBorderGray).rgba());
        quillon.FillRectangle(band, m, 0, W / 2, bandRows, Opaque(kLeftPanelGray).rgba());
        // Reaches past the right edge and over the left panel's right part.
        quillon.FillRectangle(band, W / 2, 0, W - m, bandRows, Opaque(kRightPanelGray).rgba());
        if (image == &barRows) {
            for (int i = 0; i < kGrayBars; ++i) {
                const int level = kGrayBarStep * (i + 1);
                FillCorners(band, TruncateToPixel(d + i * bw), 0, TruncateToPixel(d + (i + 1) * bw), bandRows,
                            qRgb(level, level, level));
            }
        }
    }
    FillCorners(dc, 0, 0, W, m, kBorderGray);
    if (H - d > d) {
        FillRows(dc, panelRows, 0, m, d);
        FillRows(dc, barRows, 0, d, H - d);
        FillRows(dc, panelRows, 0, H - d, H);
    } else {
        FillRows(dc, panelRows, 0, m, H);
    }

    for (int i = 0; i < kGrayBars; ++i) {
        const QRgb square = i < kGrayBars / 2 ? kBlackRgb : kWhiteRgb;
        const int left = TruncateToPixel(d + i * bw + q);
        const int right = TruncateToPixel(d + (i + 1) * bw - q);
        FillCorners(dc, left, TruncateToPixel(yc - q), right, TruncateToPixel(yc + q), square);
        if (i == 0 || i == kGrayBars - 1) {
            FillCorners(dc, left, TruncateToPixel(yc - q - 6 * q), right, TruncateToPixel(yc + q - 6 * q),
                        square);
            FillCorners(dc, left, TruncateToPixel(yc - q + 6 * q), right, TruncateToPixel(yc + q + 6 * q),
                        square);
        }
    }
    const int cx = W / 2;
    FillCorners(dc, TruncateToPixel(cx - q), TruncateToPixel(d - q), TruncateToPixel(cx + q),
                TruncateToPixel(d + q), kWhiteRgb);
    FillCorners(dc, TruncateToPixel(cx - q), TruncateToPixel(H - d - q), TruncateToPixel(cx + q),
                TruncateToPixel(H - d + q), kBlackRgb);
}

} // namespace

void ComputeFlagGeometry(CFlagGeometry& flag, int W, int H) {
    flag.width = W;
    flag.height = W * kTwoThirds;
    flag.left = (W / 2) - flag.width / 2;
    flag.top = (H / 2) - flag.height / 2;
    flag.radius = flag.height * 0.25;
}

std::vector<CFlagBar> FlagBars(const CFlagGeometry& flag, int H, int coloring) {
    std::vector<CFlagBar> bars;
    if (coloring < 0 || coloring > kHalvesColoring)
        return bars;
    const double R = flag.radius;
    const int c = TruncateToPixel(R);
    const double k = 1 / std::sqrt(13.0);
    const double G = R / 6 + R / 12;
    const int sx = TruncateToPixel(G * std::cos(kTwoThirds));
    const int sy = TruncateToPixel(G * std::sin(kTwoThirds));
    const double ux = flag.width / 2;
    const int uy = H / 2;
    for (size_t group = 0; group < kCornerGroups.size(); ++group) {
        const CCornerGroup& g = kCornerGroups[group];
        const double D = g.distance(R);
        const int X0 = TruncateToPixel(ux + g.xSide * TruncateToPixel(3 * k * D));
        const int Y0 = TruncateToPixel(uy + g.ySide * TruncateToPixel(2 * k * D));
        const int X1 = g.sigmaOffset ? TruncateToPixel(X0 + R * std::cos(kSigma) / 2)
                                     : TruncateToPixel(X0 - R * std::cos(kTwoThirds) / 2);
        const int Y1 = g.sigmaOffset ? TruncateToPixel(Y0 - R * std::sin(kSigma) / 2)
                                     : TruncateToPixel(Y0 - R * std::sin(kTwoThirds) / 2);
        for (int j = 0; j < 3; ++j) {
            const QRgb color = coloring == 0 ? QRgb(flag.barColor) : kBarColors[coloring - 1][group][j];
            AppendBar(bars, X1 + j * sx, Y1 + g.yStep * j * sy, color, c, g.angle, g.split[j]);
        }
    }
    return bars;
}

void RenderTaegeukgi(CRenderContext& context) {
    const int coloring = context.parameter.variant;
    if (context.client.isEmpty() || coloring < 0 || coloring > kHalvesColoring)
        return; // nothing to cover, and the strip height would divide by a zero width
    CFlagGeometry flag;
    ComputeFlagGeometry(flag, context.W(), context.H());
    DrawFlag(context, coloring, flag);
}

void RenderGrayBars(CRenderContext& context) {
    if (!context.client.isEmpty())
        DrawGrayBars(context); // its first fill covers the whole client area
}

} // namespace vistrel
