// Motion tests for a camera: what each frame shows is worked out from the frame number alone, so a
// photo of many frames shows exactly which frames the display showed, and a render shows any frame.
#include "patterns/motion_tests.h"

#include "drawing/pixel_primitives.h"
#include "drawing/quillon.h"
#include "patterns/text_face.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vistrel {

namespace {

const QString kMotionFont = QString::fromLatin1(CTextFace::kFamily);
constexpr QRgb kUnlitCell = 0xFF262626;
constexpr QRgb kUnlitNumber = 0xFF8C8C8C;
constexpr QRgb kHeaderText = 0xFFFFFFFF;
// The lanes' grounds: 10 %, 50 % and 90 % gray, each 255 * N / 100 rounded down.
constexpr QRgb kGrounds[] = {0xFF191919, 0xFF7F7F7F, 0xFFE5E5E5};
constexpr double kLaneRate = 960; // px/s the default speed comes nearest to

double TextPoints(int height) {
    return std::clamp(height * 0.5 * 72.0 / 96.0, 4.0, 28.0);
}

// The band along the top that says what the test shows.
QRect HeaderRect(QSize size) {
    return QRect(0, 0, size.width(), std::clamp(size.height() / 14, 1, 48));
}

void DrawText(CQuillon& q, QPainter& dc, const QRect& rect, const QString& text, QRgb color,
              StringAlignment alignment = StringAlignmentNear) {
    if (rect.height() < 6)
        return; // too small to read: a thumbnail shows the picture, not the words
    q.DrawString(dc, rect.left(), rect.top(), rect.width(), rect.height(), text, kMotionFont,
                 TextPoints(rect.height()), FontStyleRegular, color, alignment, StringAlignmentCenter,
                 TextRenderingHintSystemDefault);
}

// A rate as a whole number where it is one.
QString NumberText(double value) {
    return QString::number(value, 'f', value == std::round(value) ? 0 : 2);
}

QString RateText(double rate) {
    return QString::number(rate, 'f', 2) + " Hz";
}

// A time in seconds as a camera's dial shows it: 1/4 s, 1 s, 1.5 s.
QString ShutterText(double seconds) {
    if (seconds < 0.95)
        return QString("1/%1 s").arg(std::max(1L, std::lround(1 / seconds)));
    return QString::number(seconds, 'g', 2) + " s";
}

// The header's last words: what Space does now.
QString SpaceText(const CUserContent& content) {
    return content.motionPaused ? QStringLiteral("Space: go on") : QStringLiteral("Space: pause");
}

// Clears the client to black and writes `header` along its top.
void DrawHeader(CRenderContext& context, const QString& header) {
    const QSize size = context.client.size();
    context.quillon.FillRectangle(context.painter, 0, 0, size.width(), size.height(), kOpaqueBlack);
    DrawText(context.quillon, context.painter, HeaderRect(size).adjusted(size.height() / 60, 0, 0, 0), header,
             kHeaderText);
}

struct CGrid {
    QRect area;
    int columns = 1;
    int rows = 1;
};

// The columns and rows that give the largest cells for `cells` in the client below the header.
CGrid FrameSkipGrid(QSize size, int cells) {
    const QRect header = HeaderRect(size);
    const int margin = std::max(0, size.height() / 60);
    CGrid grid;
    grid.area = QRect(margin, header.bottom() + 1 + margin, size.width() - 2 * margin,
                      size.height() - header.height() - 2 * margin);
    double best = -1;
    for (int columns = 1; columns <= cells; ++columns) {
        const int rows = (cells + columns - 1) / columns;
        const double side = std::min(double(grid.area.width()) / columns, double(grid.area.height()) / rows);
        if (side > best) {
            best = side;
            grid.columns = columns;
            grid.rows = rows;
        }
    }
    return grid;
}

} // namespace

int FrameSkipHold(int choice) {
    return choice == kFrameSkipCadence ? 0 : std::clamp(choice, 0, kFrameSkipCadence - 1) + 1;
}

int FrameSkipCells(double rate, int choice) {
    return choice == kFrameSkipCadence ? kFilmRate : std::max(1, int(std::lround(rate)));
}

int FrameSkipLitCell(std::int64_t frame, double rate, int choice) {
    const int cells = FrameSkipCells(rate, choice);
    frame = std::max<std::int64_t>(frame, 0);
    if (choice == kFrameSkipCadence) {
        // The film frame on screen: frame n of the display shows film frame floor(n * 24 / rate).
        const auto film = std::int64_t(std::floor((double(frame) * kFilmRate + 1e-6) / rate));
        return int(film % cells);
    }
    return int(frame / FrameSkipHold(choice) % cells);
}

QRect FrameSkipCellRect(QSize size, double rate, int choice, int index) {
    const int cells = FrameSkipCells(rate, choice);
    if (size.isEmpty() || index < 0 || index >= cells)
        return QRect();
    const CGrid grid = FrameSkipGrid(size, cells);
    const int column = index % grid.columns, row = index / grid.columns;
    const QRect cell = PartRect(column, grid.columns, row, grid.rows, grid.area);
    // A dark gap keeps neighbours apart on a photo.
    const int gap = std::max(1, std::min(cell.width(), cell.height()) / 16);
    return cell.adjusted(0, 0, -gap, -gap);
}

QRect FrameSkipChange(QSize size, const CUserContent& from, const CUserContent& to) {
    if (from.motionRate != to.motionRate || from.frameSkipChoice != to.frameSkipChoice ||
        from.motionPaused != to.motionPaused)
        return QRect(QPoint(0, 0), size);
    const auto cell = [&](const CUserContent& c) {
        return FrameSkipCellRect(size, c.motionRate, c.frameSkipChoice,
                                 FrameSkipLitCell(c.motionFrame, c.motionRate, c.frameSkipChoice));
    };
    return cell(from) | cell(to);
}

QString FrameSkipExposure(double rate, int choice) {
    const double cycle =
        choice == kFrameSkipCadence ? 1.0 : FrameSkipCells(rate, choice) * FrameSkipHold(choice) / rate;
    return QString("expose %1 to %2").arg(ShutterText(cycle / 2), ShutterText(cycle));
}

void RenderFrameSkip(CRenderContext& context) {
    QPainter& dc = context.painter;
    CQuillon& q = context.quillon;
    const QSize size = context.client.size();
    if (size.isEmpty())
        return;
    const double rate = context.content.motionRate;
    const int choice = context.content.frameSkipChoice;
    const int cells = FrameSkipCells(rate, choice);
    const int lit = FrameSkipLitCell(context.content.motionFrame, rate, choice);
    const int hold = FrameSkipHold(choice);
    const QString mode =
        hold == 0 ? QString("24-fps cadence (%1 cells a second)").arg(kFilmRate)
                  : QString("hold %1 frame%2, %3 cells").arg(hold).arg(hold > 1 ? "s" : "").arg(cells);
    DrawHeader(context,
               QString("Frame Skip   %1   %2   %3   Up/Down: hold   %4")
                   .arg(RateText(rate), mode, FrameSkipExposure(rate, choice), SpaceText(context.content)));

    for (int i = 0; i < cells; ++i) {
        const QRect cell = FrameSkipCellRect(size, rate, choice, i);
        if (cell.isEmpty())
            continue;
        const bool on = i == lit;
        q.FillRectangle(dc, cell.left(), cell.top(), cell.width(), cell.height(),
                        on ? kOpaqueWhite : kUnlitCell);
        // The number sits in the upper left, so the rest of the cell is plain light or dark.
        const QRect number(cell.left() + cell.width() / 16, cell.top(), cell.width() / 2,
                           cell.height() * 2 / 5);
        DrawText(q, dc, number, QString::number(i + 1), on ? kOpaqueBlack : kUnlitNumber);
    }
}

int DefaultLaneSpeed(double rate) {
    const long steps = std::lround(kLaneRate / std::max(rate, 1.0) / kLaneSpeedStep);
    return int(std::clamp<long>(steps, 1, kMaxLaneSpeed / kLaneSpeedStep)) * kLaneSpeedStep;
}

int LaneSpeed(const CUserContent& content, double rate) {
    return content.laneSpeed > 0 ? StepLaneSpeed(content.laneSpeed, 0) : DefaultLaneSpeed(rate);
}

int StepLaneSpeed(int speed, int delta) {
    const int steps = speed / kLaneSpeedStep + delta;
    return std::clamp(steps, 1, kMaxLaneSpeed / kLaneSpeedStep) * kLaneSpeedStep;
}

std::int64_t LaneDistance(int lane, std::int64_t frame, int speed) {
    frame = std::max<std::int64_t>(frame, 0);
    switch (lane) {
    case 0:
        return frame * speed;
    case 1:
        return frame * (speed / 2);
    case 2:
        return frame * (speed / 4);
    default:
        return frame / 2 * speed;
    }
}

namespace {

// A whole lane: its label above its track.
QRect LaneBand(QSize size, int lane) {
    const QRect header = HeaderRect(size);
    const int height = size.height() - header.height();
    const int top = header.height() + PartEdge(lane, kLanes, height);
    return QRect(0, top, size.width(), header.height() + PartEdge(lane + 1, kLanes, height) - top);
}

} // namespace

QRect LaneTrack(QSize size, int lane) {
    const QRect band = LaneBand(size, lane);
    const int label = std::min(band.height() / 4, HeaderRect(size).height());
    return band.adjusted(0, label, 0, 0);
}

int LaneObjectSide(int height) {
    return std::max(1, height * 3 / 4);
}

int LaneObjectX(QSize size, int lane, std::int64_t frame, int speed) {
    if (size.width() <= 0)
        return 0;
    return int(LaneDistance(lane, frame, speed) % size.width());
}

namespace {

// The lanes' object: a white square in a black rim with black bars of 1, 2 and 4 units across it, so
// both a dark and a light ground show its edges, and the bars show how far fine detail smears.
void DrawLaneObject(CQuillon& q, QPainter& dc, int x, int y, int side) {
    const int unit = std::max(1, side / 24);
    q.FillRectangle(dc, x, y, side, side, kOpaqueBlack);
    q.FillRectangle(dc, x + 2 * unit, y + 2 * unit, side - 4 * unit, side - 4 * unit, kOpaqueWhite);
    int bar = x + side / 2 - 5 * unit;
    for (const int width : {1, 2, 4}) {
        q.FillRectangle(dc, bar, y + 4 * unit, width * unit, side - 8 * unit, kOpaqueBlack);
        bar += (width + 2) * unit;
    }
}

} // namespace

void RenderMotionLanes(CRenderContext& context) {
    QPainter& dc = context.painter;
    CQuillon& q = context.quillon;
    const QSize size = context.client.size();
    if (size.isEmpty())
        return;
    const double rate = context.content.motionRate;
    const int speed = LaneSpeed(context.content, rate);
    const std::int64_t frame = context.content.motionFrame;
    DrawHeader(context, QString("Motion Lanes   %1   v = %2 px/frame   Up/Down: v %3 %4 px/frame   %5")
                            .arg(RateText(rate))
                            .arg(speed)
                            .arg(QChar(0x00B1))
                            .arg(kLaneSpeedStep)
                            .arg(SpaceText(context.content)));

    for (int lane = 0; lane < kLanes; ++lane) {
        const QRect track = LaneTrack(size, lane);
        const int step = lane == 3 ? speed : speed >> lane;
        const double updates = lane == 3 ? rate / 2 : rate;
        const QString moves =
            lane == 3 ? QString("%1 px every 2nd frame").arg(step) : QString("%1 px/frame").arg(step);
        const QRect band = LaneBand(size, lane);
        DrawText(q, dc, QRect(size.height() / 60, band.top(), size.width(), track.top() - band.top()),
                 QString("Lane %1: %2, %3 px/s, %4 updates/s")
                     .arg(lane + 1)
                     .arg(moves)
                     .arg(std::lround(double(LaneDistance(lane, 2, speed)) / 2 * rate))
                     .arg(NumberText(updates)),
                 kHeaderText);
        for (int g = 0; g < 3; ++g) {
            const int left = PartEdge(g, 3, track.width()), right = PartEdge(g + 1, 3, track.width());
            q.FillRectangle(dc, left, track.top(), right - left, track.height(), kGrounds[g]);
        }
        const int side = std::min(LaneObjectSide(track.height()), std::max(1, size.width() / 4));
        const int x = LaneObjectX(size, lane, frame, speed);
        const int y = track.top() + (track.height() - side) / 2;
        dc.save();
        dc.setClipRect(track, Qt::IntersectClip);
        DrawLaneObject(q, dc, x, y, side);
        // Past the right edge it comes in again at the left.
        if (x + side > size.width())
            DrawLaneObject(q, dc, x - size.width(), y, side);
        dc.restore();
    }
}

QString FrameSkipPace(const CUserContent& content) {
    const int hold = FrameSkipHold(content.frameSkipChoice);
    return hold ? QString("hold %1").arg(hold) : QStringLiteral("24-fps cadence");
}

} // namespace vistrel
