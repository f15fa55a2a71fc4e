// Basic adjustment: the national flag of Korea in four colourings whose corner bars sit
// just above black or just below white, and a row of ten gray bars with black and white squares.
//
// The shapes follow the platform's integer drawing: coordinates drop their fraction toward zero, filled
// rectangles cover l <= x < r and t <= y < b, and polygons and ellipses cover the pixels whose centres lie
// inside them, so every rim is the same on every run.
#include "patterns/renderers.h"

#include "drawing/quillon.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Degrees to radians as the bar geometry was tuned with (not the closest double to pi / 180).
constexpr double kDegree = 0.017453292519943278;
constexpr double kTwoThirds = 0.6666666666666666;
// The bars' start offset of two groups is turned by the sine of 1.5 radians, itself taken as an angle.
const double kSigma = std::sin(1.5);

constexpr QRgb kBlack = 0x000000;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kBlue = 0x0000FF;

// A corner group of three bars: its distance from the centre along the flag's diagonal, the side of the
// centre it lies on, how its first bar is offset from the diagonal point and how the bars step.
struct CornerGroup {
    double (*distance)(double radius);
    int xSide;        // -1 left of the centre, +1 right
    int ySide;        // -1 above, +1 below
    bool sigmaOffset; // first bar offset by the sine-of-1.5 angle; otherwise by 2/3 radian
    int yStep;        // +1: each next bar lies lower; -1: higher
    int angle;        // degrees
    std::array<bool, 3> split;
};

// In drawing order: top left, bottom left, top right, bottom right.
constexpr std::array<CornerGroup, 4> kCornerGroups{{
    {[](double R) { return R + 2 * R / 3 + R / 2; }, -1, -1, true, +1, 52, {false, false, false}},
    {[](double R) { return 1.5 * R + 0.6060606060606061 * R; }, -1, +1, false, -1, 128, {false, true, false}},
    {[](double R) { return R + 2 * R / 3; }, +1, -1, false, -1, 128, {true, false, true}},
    {[](double R) { return 1.5882352941176472 * R; }, +1, +1, true, +1, 52, {true, true, true}},
}};

// Bar colours of colourings 1, 2 and 3 by corner group and bar: the outermost bar is the brightest.
constexpr std::array<std::array<std::array<QRgb, 3>, 4>, 3> kBarColours{{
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
constexpr std::array<QRgb, 3> kFieldColours{kWhite, kBlack, kWhite};
constexpr int kHalvesColouring = 3;

// The gray bars' panels and bar squares.
constexpr QRgb kBorderGray = 0x333333;
constexpr QRgb kLeftPanelGray = 0x666666;
constexpr QRgb kRightPanelGray = 0x999999;
constexpr int kGrayBars = 10;
constexpr int kGrayBarStep = 25;

QColor Opaque(QRgb rgb) {
    return QColor::fromRgb(rgb | 0xFF000000u);
}

// Drops the fraction toward zero; clamped so that any double fits an int.
int Trunc(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -1e9, 1e9)));
}

// A rectangle given by its corners covers l <= x < r and t <= y < b.
void FillCorners(QPainter& dc, int l, int t, int r, int b, QRgb colour) {
    if (r > l && b > t)
        dc.fillRect(QRect(l, t, r - l, b - t), Opaque(colour));
}

enum class EllipsePart { Whole, UpperRight, LowerLeft };

// Draws the rows [first, end) of a client area `width` pixels wide; everything outside them is left alone.
// A shape's runs are gathered and handed to the painter in one call: one call per run would cost more
// than the drawing.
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
    void Fill(int l, int t, int r, int b, QRgb colour) {
        FillCorners(m_painter, l, std::max(t, m_first), r, std::min(b, m_end), colour);
    }

    // Rows [t, b) from a band of identical rows.
    void Stamp(const QImage& band, int t, int b) {
        StampRowBand(m_painter, band, std::max(t, m_first), std::min(b, m_end));
    }

    // Adds the pixels of row y whose centres lie in [x0, x1) to the shape being gathered.
    void AddSpan(int y, double x0, double x1) {
        x0 = std::max(x0, 0.0);
        x1 = std::min(x1, double(m_width));
        if (!(x1 > x0) || y < m_first || y >= m_end)
            return;
        const int first = static_cast<int>(std::ceil(x0 - 0.5));
        const int end = static_cast<int>(std::ceil(x1 - 0.5));
        if (end > first)
            m_spans.emplace_back(first, y, end - first, 1);
    }

    // Fills the gathered runs.
    void FillSpans(QRgb colour) {
        if (m_spans.empty())
            return;
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(Opaque(colour));
        m_painter.drawRects(m_spans.data(), int(m_spans.size()));
        m_spans.clear();
    }

private:
    QPainter& m_painter;
    int m_width;
    int m_first = 0;
    int m_end = 0;
    std::vector<QRect> m_spans;
};

// The ellipse inscribed in the box with corners (l, t) and (r, b), in either order; UpperRight and
// LowerLeft are the two chords cut by the box's diagonal from top left to bottom right.
void FillEllipse(CRowPainter& rows, int l, int t, int r, int b, EllipsePart part, QRgb colour) {
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    if (r <= l || b <= t)
        return;
    const double cx = (l + r) / 2.0;
    const double cy = (t + b) / 2.0;
    const double rx = (r - l) / 2.0;
    const double ry = (b - t) / 2.0;
    const int last = std::min(b, rows.End());
    for (int y = std::max(t, rows.First()); y < last; ++y) {
        const double py = y + 0.5;
        const double v = (py - cy) / ry;
        const double u2 = 1.0 - v * v;
        if (u2 <= 0)
            continue;
        const double half = rx * std::sqrt(u2);
        double x0 = cx - half;
        double x1 = cx + half;
        const double diagonal = l + (r - l) * (py - t) / (b - t);
        if (part == EllipsePart::UpperRight)
            x0 = std::max(x0, diagonal);
        else if (part == EllipsePart::LowerLeft)
            x1 = std::min(x1, diagonal);
        rows.AddSpan(y, x0, x1);
    }
    rows.FillSpans(colour);
}

// Fills a polygon with whole-pixel corners, even-odd rule.
void FillPolygon(CRowPainter& rows, const QPolygon& corners, QRgb colour) {
    if (corners.size() < 3)
        return;
    const QRect bounds = corners.boundingRect();
    // Row y is sampled at y + 0.5, which never meets a whole-pixel corner.
    const int last = std::min(bounds.bottom(), rows.End());
    std::vector<double> crossings;
    for (int y = std::max(bounds.top(), rows.First()); y < last; ++y) {
        const double py = y + 0.5;
        crossings.clear();
        for (int i = 0; i < corners.size(); ++i) {
            const QPoint a = corners[i];
            const QPoint b = corners[(i + 1) % corners.size()];
            if ((a.y() < py) != (b.y() < py))
                crossings.push_back(a.x() + (py - a.y()) * (b.x() - a.x()) / double(b.y() - a.y()));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            rows.AddSpan(y, crossings[i], crossings[i + 1]);
    }
    rows.FillSpans(colour);
}

// One bar, or the two halves of a split bar, from its start point (x, y): c pixels long along
// (-cos a, sin a), c / 6 thick.
void AppendBar(std::vector<CFlagBar>& bars, int x, int y, QRgb colour, int c, int angle, bool split) {
    const double a = angle * kDegree;
    const double cosA = std::cos(a);
    const double sinA = std::sin(a);
    const int s = c / 6;
    const double tx = s * std::cos((90 - angle) * kDegree);
    const double ty = s * std::sin((90 - angle) * kDegree);
    const int h = split ? c / 2 - c / 24 : c;
    const auto piece = [&](int px, int py) {
        const int x1 = Trunc(px - h * cosA);
        const int y1 = Trunc(py + h * sinA);
        return QPolygon({QPoint(px, py), QPoint(x1, y1), QPoint(Trunc(x1 + tx), Trunc(y1 + ty)),
                         QPoint(Trunc(px + tx), Trunc(py + ty))});
    };
    const QPolygon first = piece(x, y);
    bars.push_back({first, colour});
    if (split) {
        const int g = 2 * c / 24;
        bars.push_back({piece(Trunc(first[1].x() - g * cosA), Trunc(first[1].y() + g * sinA)), colour});
    }
}

// The rows of the flag pattern that `rows` covers.
// `halves` holds rows of the halved field, black left and white right half.
void DrawFlagRows(CRowPainter& rows, int colouring, const CFlagGeometry& flag, int H,
                  const std::vector<CFlagBar>& bars, const QImage& halves) {
    const int W = rows.Width();
    // The field spans the full width, so the black background is needed only above and below it.
    const int fieldTop = std::max(Trunc(flag.top), rows.First());
    const int fieldBottom = std::min(Trunc(flag.top + flag.height), rows.End());
    if (fieldBottom > fieldTop) {
        rows.Fill(0, rows.First(), W, fieldTop, kBlack);
        rows.Fill(0, fieldBottom, W, rows.End(), kBlack);
        if (colouring == kHalvesColouring)
            rows.Stamp(halves, fieldTop, fieldBottom);
        else
            rows.Fill(0, fieldTop, Trunc(flag.width), fieldBottom, kFieldColours[colouring]);
    } else {
        rows.Fill(0, rows.First(), W, rows.End(), kBlack);
    }

    // The circle: red upper right, blue lower left, and two small discs along the dividing diagonal that
    // bend it into an S.
    const int cx = W / 2;
    const int cy = H / 2;
    const double R = flag.radius;
    const int l = Trunc(cx - R);
    const int t = Trunc(cy - R);
    const int r = Trunc(cx + R);
    const int b = Trunc(cy + R);
    FillEllipse(rows, l, t, r, b, EllipsePart::UpperRight, kRed);
    FillEllipse(rows, r, b, l, t, EllipsePart::LowerLeft, kBlue);
    const double rho = R * 0.5;
    const double ox = rho * std::cos(0.75);
    const double oy = rho * std::sin(0.75);
    FillEllipse(rows, Trunc(cx + ox + rho), Trunc(cy + oy + rho), Trunc(cx + ox - rho), Trunc(cy + oy - rho),
                EllipsePart::Whole, kBlue);
    FillEllipse(rows, Trunc(cx - ox - rho + 1), Trunc(cy - oy - rho + 1), Trunc(cx - ox + rho + 1),
                Trunc(cy - oy + rho + 1), EllipsePart::Whole, kRed);

    for (const CFlagBar& bar : bars)
        FillPolygon(rows, bar.corners, bar.colour);
}

void DrawFlag(CRenderContext& context, int colouring, const CFlagGeometry& flag) {
    const int W = context.W();
    const int H = context.H();
    const std::vector<CFlagBar> bars = FlagBars(flag, H, colouring);
    // A few rows at a time, so that the shapes' many short runs land on rows still in the cache.
    const int strip = std::clamp(kFlagStripBytes / (W * 4), 1, H);
    // The halved field's rows are copied whole: two half-width fills a row cost more.
    QImage halves;
    if (colouring == kHalvesColouring) {
        halves = MakeRowBand(W, strip);
        if (halves.isNull())
            return;
        QPainter field(&halves);
        const int middle = Trunc(flag.width / 2);
        FillCorners(field, 0, 0, middle, strip, kBlack);
        FillCorners(field, middle, 0, Trunc(flag.width), strip, kWhite);
    }
    context.painter.save();
    CRowPainter rows(context.painter, W);
    for (int top = 0; top < H; top += strip) {
        rows.SetRows(top, std::min(H, top + strip));
        DrawFlagRows(rows, colouring, flag, H, bars, halves);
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
                FillCorners(band, Trunc(d + i * bw), 0, Trunc(d + (i + 1) * bw), bandRows,
                            qRgb(level, level, level));
            }
        }
    }
    FillCorners(dc, 0, 0, W, m, kBorderGray);
    if (H - d > d) {
        StampRowBand(dc, panelRows, m, d);
        StampRowBand(dc, barRows, d, H - d);
        StampRowBand(dc, panelRows, H - d, H);
    } else {
        StampRowBand(dc, panelRows, m, H);
    }

    for (int i = 0; i < kGrayBars; ++i) {
        const QRgb square = i < kGrayBars / 2 ? kBlack : kWhite;
        const int left = Trunc(d + i * bw + q);
        const int right = Trunc(d + (i + 1) * bw - q);
        FillCorners(dc, left, Trunc(yc - q), right, Trunc(yc + q), square);
        if (i == 0 || i == kGrayBars - 1) {
            FillCorners(dc, left, Trunc(yc - q - 6 * q), right, Trunc(yc + q - 6 * q), square);
            FillCorners(dc, left, Trunc(yc - q + 6 * q), right, Trunc(yc + q + 6 * q), square);
        }
    }
    const int cx = W / 2;
    FillCorners(dc, Trunc(cx - q), Trunc(d - q), Trunc(cx + q), Trunc(d + q), kWhite);
    FillCorners(dc, Trunc(cx - q), Trunc(H - d - q), Trunc(cx + q), Trunc(H - d + q), kBlack);
}

} // namespace

void ComputeFlagGeometry(CFlagGeometry& flag, int W, int H) {
    flag.width = W;
    flag.height = W * kTwoThirds;
    flag.left = (W / 2) - flag.width / 2;
    flag.top = (H / 2) - flag.height / 2;
    flag.radius = flag.height * 0.25;
}

std::vector<CFlagBar> FlagBars(const CFlagGeometry& flag, int H, int colouring) {
    std::vector<CFlagBar> bars;
    if (colouring < 0 || colouring > kHalvesColouring)
        return bars;
    const double R = flag.radius;
    const int c = Trunc(R);
    const double k = 1 / std::sqrt(13.0);
    const double G = R / 6 + R / 12;
    const int sx = Trunc(G * std::cos(kTwoThirds));
    const int sy = Trunc(G * std::sin(kTwoThirds));
    const double ux = flag.width / 2;
    const int uy = H / 2;
    for (size_t group = 0; group < kCornerGroups.size(); ++group) {
        const CornerGroup& g = kCornerGroups[group];
        const double D = g.distance(R);
        const int X0 = Trunc(ux + g.xSide * Trunc(3 * k * D));
        const int Y0 = Trunc(uy + g.ySide * Trunc(2 * k * D));
        const int X1 =
            g.sigmaOffset ? Trunc(X0 + R * std::cos(kSigma) / 2) : Trunc(X0 - R * std::cos(kTwoThirds) / 2);
        const int Y1 =
            g.sigmaOffset ? Trunc(Y0 - R * std::sin(kSigma) / 2) : Trunc(Y0 - R * std::sin(kTwoThirds) / 2);
        for (int j = 0; j < 3; ++j) {
            const QRgb colour = colouring == 0 ? QRgb(flag.barColour) : kBarColours[colouring - 1][group][j];
            AppendBar(bars, X1 + j * sx, Y1 + g.yStep * j * sy, colour, c, g.angle, g.split[j]);
        }
    }
    return bars;
}

void RenderTaegeukgi(CRenderContext& context) {
    const int colouring = context.row.parameter.variant;
    if (context.client.isEmpty() || colouring < 0 || colouring > kHalvesColouring)
        return; // nothing to cover, and the strip height would divide by a zero width
    CFlagGeometry flag;
    ComputeFlagGeometry(flag, context.W(), context.H());
    DrawFlag(context, colouring, flag);
}

void RenderGrayBars(CRenderContext& context) {
    if (!context.client.isEmpty())
        DrawGrayBars(context); // its first fill covers the whole client area
}
