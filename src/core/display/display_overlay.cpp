/*
 * Builds the text of the window's panels and paints them as boxes sized to their lines. The text
 * methods return strings or lists of lines, which the caller hands to the drawing methods; nothing
 * is kept between calls. All painting ends in DrawPanel, which measures the lines, asks a callback
 * where a box of that size goes, and draws it. One scale sets font, padding and margins alike, so
 * a box or text position computed without drawing matches the panel only when given the same lines
 * and scale.
 */
#include "display/display_overlay.h"

#include "catalogue/family_choice.h"
#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "display/panel_face.h"
#include "display/screen_list.h"
#include "patterns/color_depth.h"
#include "patterns/text_face.h"
#include "timing/frame_clock.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vistrel {

namespace {

constexpr double kTextPixels = 16; // at scale 1
constexpr double kMargin = 16;

QString PatternTitle(int pattern) {
    const CatalogueEntry* entry = nullptr;
    if (const PatternCategory* category = CPatternCatalogue::CategoryOfPattern(pattern, &entry)) {
        const QString title = QString::fromUtf8(entry->title);
        const QString label = QString::fromUtf8(category->label);
        // An entry titled like its category would read "X: X", so its description stands in for
        // the title.
        return title == label ? label + ": " + QString::fromUtf8(entry->description) : label + ": " + title;
    }
    return CPatternCatalogue::IsSlideInterlude(pattern) ? QStringLiteral("Slide interlude") : QString();
}

// The panels' face, sized like the desktop's text.
QFont PanelFont(double scale) {
    QFont font(QString::fromLatin1(kPanelFamily));
    // Never under 8 pixels: a scale of 0.25 would give 4. DrawNote tests against the same floor
    // before it shrinks its text.
    font.setPixelSize(std::max(8, int(std::lround(kTextPixels * scale))));
    return font;
}

int PanelPadding(double scale) {
    return int(std::lround(kMargin * scale / 2));
}

// `line` broken into lines no wider than `width`: at spaces, else after a path's separators, else between
// characters; no text is dropped.
QStringList WrapLine(const QString& line, const QFontMetrics& metrics, int width) {
    // A width of zero or less returns the line whole; going on would put each character on a line
    // of its own.
    if (width <= 0 || metrics.horizontalAdvance(line) <= width)
        return {line};
    QStringList lines;
    QString current;
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
    // Pieces end after a space or a separator, so that joined again they give the line back.
    QStringList pieces;
    QString piece;
    for (const QChar c : line) {
        piece += c;
        if (c == ' ' || c == '/' || c == '\\') {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces << piece;
    for (const QString& next : pieces) {
        // The piece is measured without its trailing space, since that space is trimmed if the
        // line ends here; a word that just fits is not pushed down for it.
        if (fits(current + next.trimmed())) {
            current += next;
            continue;
        }
        if (!current.trimmed().isEmpty())
            lines << current.trimmed();
        current.clear();
        // A piece wider than the panel on its own is cut between characters.
        for (const QChar c : next) {
            // A line takes at least one character even when that alone is wider than the panel, so
            // no empty line comes out. What is left of the piece stays in `current`, and the next
            // piece may join it.
            if (!current.isEmpty() && !fits(current + c)) {
                lines << current;
                current.clear();
            }
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        lines << current.trimmed();
    return lines;
}

QSize PanelSize(const QStringList& lines, const QFontMetrics& metrics, int padding) {
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // Two lines with a spacing of 19 and a padding of 8 make a box 2 * 19 + 2 * 8 = 54 high.
    return QSize(width + 2 * padding, int(lines.size()) * metrics.lineSpacing() + 2 * padding);
}

// Shared by DrawInfo and InfoBox, so that the box foretold and the box drawn start at the same
// point.
QPoint InfoCorner(const QRect& area, double scale) {
    const int margin = int(std::lround(kMargin * scale));
    return area.topLeft() + QPoint(margin, margin);
}

// An opaque dark box with white text, `lines` one under the other, placed by `place` from its size: a
// fine pattern showing through would blur the text. With `maxWidth`, lines wrap to keep the box that
// narrow. Returns the box it drew.
QRect DrawPanel(QPainter& painter, QStringList lines, double scale, const std::function<QPoint(QSize)>& place,
                int maxWidth = 0) {
    const QFont font = PanelFont(scale);
    const QFontMetrics metrics(font);
    const int padding = PanelPadding(scale);
    // Wrapping comes before measuring, because `place` needs the final size. The padding on both
    // sides is taken off first, so that the whole box, not just its text, keeps within `maxWidth`.
    if (maxWidth > 0) {
        QStringList wrapped;
        for (const QString& line : lines)
            wrapped << WrapLine(line, metrics, maxWidth - 2 * padding);
        lines = wrapped;
    }
    const QSize size = PanelSize(lines, metrics, padding);
    const QRect box(place(size), size);

    painter.save();
    painter.fillRect(box, Qt::black);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // A one-pixel outline reaches one pixel past its rectangle at the right and bottom; drawn one
    // smaller, it stays inside the box that is returned.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setFont(font);
    painter.setPen(Qt::white);
    // drawText takes the baseline, so the first line starts one ascent below the padding.
    int y = box.top() + padding + metrics.ascent();
    for (const QString& line : lines) {
        painter.drawText(box.left() + padding, y, line);
        y += metrics.lineSpacing();
    }
    painter.restore();
    return box;
}

} // namespace

QString CDisplayOverlay::KeysHelpText() {
    return WindowKeysHelpText();
}

QString CDisplayOverlay::MeasuredRateText(const CFrameClock* clock) {
    if (!clock || !clock->IsDisplayTimed())
        return QStringLiteral("Measured refresh: not available, this platform gives no display timing");
    if (!clock->IsMeasured())
        return QStringLiteral("Measured refresh: measuring...");
    return QString("Measured refresh %1 Hz, %2, %3 dropped")
        .arg(clock->RefreshRate(), 0, 'f', 2)
        .arg(clock->IsSynced() ? QStringLiteral("synced") : QStringLiteral("not steady"))
        .arg(clock->DroppedFrames());
}

QString CDisplayOverlay::SurfaceDepthText(QImage::Format format, const QString& platform) {
    // Asked first, so that the Wayland wording appears only for a surface that does not hold
    // ten-bit levels.
    if (HoldsTenBitLevels(format))
        return QStringLiteral("Window surface: 10 bits per colour");
    // Qt's Wayland windows draw into 8-bit shared memory whatever the output could show.
    if (platform == QLatin1String("wayland"))
        return QStringLiteral("Window surface: 8 bits per colour (Qt %1 gives Wayland windows no more)")
            .arg(QLatin1String(qVersion()));
    return QStringLiteral("Window surface: 8 bits per colour");
}

QStringList CDisplayOverlay::InfoLines(int pattern, const QScreen* screen, const CFrameClock* measured,
                                       const QStringList& monitor, QImage::Format surface) {
    QStringList lines{QString("Pattern %1: %2").arg(pattern).arg(PatternTitle(pattern))};
    if (PatternDrawsText(pattern)) {
        if (const QString note = CTextFace::MissingFaceNote(); !note.isEmpty())
            lines << note;
    }
    if (screen) {
        const QSize device = CScreenList::DeviceSize(screen);
        const QString maker = CScreenList::MakerAndModel(screen);
        // A maker of "-" stands for none, and is left out together with its comma.
        lines << QString("Screen \"%1\"%2").arg(screen->name(), maker == "-" ? QString() : ", " + maker)
              << QString("%1 x %2 device pixels, scale %3")
                     .arg(device.width())
                     .arg(device.height())
                     .arg(CScreenList::ScaleText(screen))
              << QString("Refresh %1 (nominal), colour depth %2 bits")
                     .arg(CScreenList::RefreshText(screen))
                     .arg(screen->depth());
    }
    if (surface != QImage::Format_Invalid)
        lines << SurfaceDepthText(surface, QGuiApplication::platformName());
    lines << MeasuredRateText(measured) << monitor;
    return lines;
}

QStringList CDisplayOverlay::HelpLines(int pattern) {
    return WindowHelpLines(pattern);
}

QRect CDisplayOverlay::DrawInfo(QPainter& painter, const QRect& area, const QStringList& lines,
                                double scale) {
    return DrawPanel(painter, lines, scale, [&](QSize) { return InfoCorner(area, scale); });
}

QRect CDisplayOverlay::InfoBox(const QRect& area, const QStringList& lines, double scale) {
    // This holds because DrawInfo passes no `maxWidth`: its lines are never wrapped, and their
    // size can be measured as they are.
    return QRect(InfoCorner(area, scale),
                 PanelSize(lines, QFontMetrics(PanelFont(scale)), PanelPadding(scale)));
}

QRect CDisplayOverlay::PanelTextRect(const QRect& box, int line, const QString& text, double scale) {
    const QFontMetrics metrics(PanelFont(scale));
    const int padding = PanelPadding(scale);
    // The rectangle spans the line from its top, not its baseline, and its right edge is where
    // `text` ends. `line` counts lines as drawn, so a wrapped panel would need the wrapped index.
    return QRect(box.left() + padding, box.top() + padding + line * metrics.lineSpacing(),
                 metrics.horizontalAdvance(text), metrics.lineSpacing());
}

QRect CDisplayOverlay::DrawHelp(QPainter& painter, const QRect& area, const QStringList& lines,
                                double scale) {
    return DrawPanel(painter, lines, scale, [&](QSize size) {
        // A panel larger than the area gets a negative offset and runs over equally on opposite
        // sides.
        return area.topLeft() +
               QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    });
}

QRect CDisplayOverlay::DrawStatus(QPainter& painter, const QRect& area, const QStringList& lines,
                                  double scale) {
    const int margin = int(std::lround(kMargin * scale));
    // Long lines (a note naming a deep path) wrap within the screen rather than run off its edge.
    return DrawPanel(
        painter, lines, scale,
        [&](QSize size) { return QPoint(area.left() + margin, area.bottom() + 1 - margin - size.height()); },
        area.width() - 2 * margin);
}

QRect CDisplayOverlay::DrawNote(QPainter& painter, const QRect& area, const QString& text, double scale,
                                const QRect& keepOut) {
    // Clipped to the area so that no band gets a negative size; when the two do not meet, the
    // whole area is the band.
    const QRect out = keepOut & area;
    // The bands beside the measured part: below, above, right and left of it.
    const QRect bands[] = {
        QRect(area.left(), out.bottom() + 1, area.width(), area.bottom() - out.bottom()),
        QRect(area.left(), area.top(), area.width(), out.top() - area.top()),
        QRect(out.right() + 1, area.top(), area.right() - out.right(), area.height()),
        QRect(area.left(), area.top(), out.left() - area.left(), area.height()),
    };
    QRect band = out.isEmpty() ? area : QRect();
    for (const QRect& b : bands) {
        // The tallest band wins, and on a tie the earlier one: below before above, right before
        // left. A band narrower than a quarter of the area is passed over. With 960 x 540 measured
        // in the middle of 1920 x 1080, the bands below and above are 270 high, those at the sides
        // 480 wide and 1080 high, so the right one is taken.
        if (!out.isEmpty() && b.height() > band.height() && b.width() >= area.width() / 4)
            band = b;
    }
    // A panel one line high is about twice its text's height.
    const double full = 2.25 * kTextPixels * scale;
    double fitted = scale;
    // At scale 1 `full` is 36; a band 24 high gives 24 / 36 of the scale, which makes the text
    // about 11 pixels.
    if (!band.isEmpty() && band.height() < full)
        fitted = scale * band.height() / full;
    // Text under 8 pixels is given up on: at scale 1 a band 18 high still serves, one 17 high does
    // not. The note then goes back to full size in a strip along the foot, even over the measured
    // part.
    if (band.isEmpty() || fitted * kTextPixels < 8) {
        band =
            QRect(area.left(), area.bottom() + 1 - int(std::ceil(full)), area.width(), int(std::ceil(full)));
        fitted = scale;
    }
    return DrawPanel(painter, {text}, fitted, [&](QSize size) {
        return QPoint(band.left() + (band.width() - size.width()) / 2,
                      band.top() + (band.height() - size.height()) / 2);
    });
}

} // namespace vistrel
