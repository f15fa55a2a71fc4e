// Legibility patterns: the legibility text tiled over the screen in small type (white on black or
// black on white) and listed in 34 sizes from 6 to 72 points.
#include "patterns/legibility.h"

#include "patterns/render_context.h"

#include "drawing/clipped_painter.h"
#include "drawing/quillon.h"
#include "drawing/text_clusters.h"
#include "drawing/text_helpers.h"
#include "drawing/worker_thread.h"
#include "patterns/text_face.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegion>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <climits>
#include <cmath>
#include <future>
#include <optional>
#include <vector>

namespace vistrel {

namespace {

struct CTileColors {
    QRgb background;
    QRgb text;
};

constexpr CTileColors kTileColors[] = {{0xFF000000, 0xFFFFFFFF}, {0xFFFFFFFF, 0xFF000000}};

constexpr int kTilePixelHeight = 12; // character height, without internal leading
constexpr int kFirstLadderSize = 6;
constexpr int kLastLadderSize = 72;
// Gap between the widest size label and the column the texts start in, in ems of the largest size.
constexpr double kLadderGapEms = 0.5;
// Ladder lines never wrap; they are laid out as if the line had no end.
constexpr double kUnboundedLine = 1e6;
// Pixels an outline may reach beyond its glyph's bounding box: its anti-aliased rim.
constexpr double kRim = 2;
// The largest pixel size whose glyphs the painter draws from rendered glyph images; larger ones it fills
// as outlines.
constexpr double kLargestGlyphImage = 64;

// Where cutting a text for a row `width` pixels wide starts looking.
int VisibleUnits(int width) {
    return width + 16;
}

// The most UTF-16 units of one line that are ever laid out on a row `width` pixels wide: however little
// its characters measure, no line costs more than a few times what the row can show.
qsizetype MostUnits(int width) {
    return 4 * qsizetype(VisibleUnits(width));
}

// What is drawn of `text` on a row `width` pixels wide, cut by measured width: `shape` of the first of
// the prefixes VisibleUnits(width), twice that, four times that, ... UTF-16 units long that reaches
// past the row's end, or of the whole text, with every character capped as CapClusters does. Characters
// without width (zero-width spaces, combining marks) do not push visible ones out, and at most about
// twice what a row shows is measured, never more than MostUnits(width). `cut`, when given, tells whether
// the text was cut.
template <class Metrics, class Shape>
QString CutToWidth(const QString& text, const Metrics& metrics, int width, Shape shape, bool* cut = nullptr) {
    for (qsizetype units = VisibleUnits(width);; units *= 2) {
        const QString head = WholeCharacterPrefix(text, std::min(units, MostUnits(width)));
        QString shown = CapClusters(shape(head));
        const bool whole = head.size() == text.size();
        if (whole || units >= MostUnits(width) || metrics.horizontalAdvance(shown) > width) {
            if (cut)
                *cut = !whole;
            return shown;
        }
    }
}

// Calls visit(i, box) for glyph i of `run` with the bounds of its outline where the run places it.
template <class Visit> void ForEachGlyphBox(const QGlyphRun& run, Visit visit) {
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const QRawFont font = run.rawFont();
    for (qsizetype i = 0; i < std::min(indexes.size(), positions.size()); ++i)
        visit(i, font.boundingRect(indexes[i]).translated(positions[i]));
}

// Draws the layout's glyphs in pieces whose pixels do not touch one another: a large glyph is filled as
// an outline, and filling a whole line's outlines at once costs far more than filling them a few at a
// time. No pixel is reached by two pieces, so each gets exactly what one fill of the line would give.
// Without `outlines`, runs whose glyphs are filled as outlines are left out.
void DrawInPieces(QPainter& dc, const QTextLayout& layout, QPointF origin, bool outlines = true) {
    struct CReach {
        double left;
        double right;
        qsizetype glyph;
    };
    for (int l = 0; l < layout.lineCount(); ++l) {
        for (const QGlyphRun& run : layout.lineAt(l).glyphRuns()) {
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            const QRawFont font = run.rawFont();
            if (!outlines && font.pixelSize() > kLargestGlyphImage)
                continue;
            // The columns each glyph may reach, left to right whatever order the glyphs come in.
            std::vector<CReach> reaches;
            ForEachGlyphBox(run, [&](qsizetype i, const QRectF& box) {
                reaches.push_back({std::floor(box.left() - kRim), std::ceil(box.right() + kRim), i});
            });
            std::sort(reaches.begin(), reaches.end(),
                      [](const CReach& a, const CReach& b) { return a.left < b.left; });
            QList<quint32> pieceIndexes;
            QList<QPointF> piecePositions;
            double right = 0;
            for (size_t k = 0; k <= reaches.size(); ++k) {
                if (!pieceIndexes.isEmpty() && (k == reaches.size() || reaches[k].left > right)) {
                    QGlyphRun piece;
                    piece.setRawFont(font);
                    piece.setGlyphIndexes(pieceIndexes);
                    piece.setPositions(piecePositions);
                    piece.setFlags(run.flags());
                    dc.drawGlyphRun(origin, piece);
                    pieceIndexes.clear();
                    piecePositions.clear();
                }
                if (k == reaches.size())
                    break;
                right = pieceIndexes.isEmpty() ? reaches[k].right : std::max(right, reaches[k].right);
                pieceIndexes.append(indexes[reaches[k].glyph]);
                piecePositions.append(positions[reaches[k].glyph]);
            }
        }
    }
}

void SetLadderPen(QPainter& dc) {
    dc.setRenderHint(QPainter::Antialiasing, true);
    dc.setRenderHint(QPainter::TextAntialiasing, true);
    dc.setPen(Qt::white);
}

// Which families the ladder's fonts draw with. For a character its own family lacks, the font system
// searches the fallback families anew for every size, and for a script it shapes only with a font's
// OpenType tables (Devanagari and other Indic scripts, Khmer, Syriac, ...) it loads and drops every
// family without them each time: seconds for the whole ladder. Found once, at one size, the families a
// text draws with are named for every size.
struct CLadderFace {
    // Empty for the family alone with the font system's own fallback.
    QStringList families;
    // False when no other family draws any of the text: the font system's search would end where it
    // began, with the family's own glyph for a missing character.
    bool merging = true;
};

// The ladder's font of `points`: anti-aliased without grid fitting.
QFont LadderFont(int points, const QPaintDevice* device, const CLadderFace& face = {}) {
    QFont font = CreateFontWithFallback(CTextFace::kFamily, points, FontStyleRegular, device);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferAntialias));
    font.setHintingPreference(QFont::PreferNoHinting);
    if (!face.families.isEmpty())
        font.setFamilies(face.families);
    if (!face.merging)
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    return font;
}

// The families `lines` draw with in the ladder on `device`, `width` pixels wide; nothing to name when
// the ladder's own family holds every character. The smallest size shows the most of every line.
CLadderFace FindLadderFace(const QStringList& lines, const QPaintDevice* device, int width) {
    const QFont font = LadderFont(kFirstLadderSize, device);
    const QFontMetricsF metrics(font, device);
    QStringList shown;
    for (const QString& line : lines)
        shown << CutToWidth(line, metrics, width, [](const QString& piece) { return piece; });
    const QRawFont own = QRawFont::fromFont(font);
    const QString text = shown.join(QChar::LineSeparator);
    if (!own.isValid())
        return {};
    bool whole = true;
    for (qsizetype i = 0; whole && i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        whole = code < 0x20 || own.supportsCharacter(code);
    }
    if (whole)
        return {};
    QTextLayout layout(text, font, device);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(kUnboundedLine);
    layout.endLayout();
    CLadderFace face;
    face.families << own.familyName();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        // Boxes for characters no family has come from no font file, and have no name to ask for.
        const QRawFont raw = run.rawFont();
        if (!raw.isValid() || raw.fontTable("cmap").isEmpty())
            continue;
        const QString family = raw.familyName();
        if (!family.isEmpty() && !face.families.contains(family))
            face.families << family;
    }
    face.merging = face.families.size() > 1;
    return face;
}

// A painter with the ladder's pen on an image too small to show any of it, for the entries another
// part draws.
struct CDiscardingPainter {
    CDiscardingPainter() { SetLadderPen(painter); }
    QImage image{1, 1, QImage::Format_RGB32};
    QPainter painter{&image};
};

// The first and last rows the layout's glyphs may reach when drawn at row y; top below bottom when
// there are none.
void InkRows(const QTextLayout& layout, int y, int* top, int* bottom) {
    *top = INT_MAX;
    *bottom = INT_MIN;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        ForEachGlyphBox(run, [&](qsizetype, const QRectF& box) {
            *top = std::min(*top, int(std::floor(y + box.top() - kRim)));
            *bottom = std::max(*bottom, int(std::ceil(y + box.bottom() + kRim)));
        });
    }
}

// Draws the size ladder, `part` of `parts`: entries whose pixels share rows form a group, the groups
// take turns between the parts, and the entries of this part are drawn on `dc`, every other one on
// `elsewhere`, a painter on an image too small to show any of it. Each part still goes through every
// entry in the same order, because the font engine carries state from one glyph to the next (the
// sub-pixel offset of the last glyph image it rendered moves the outlines of large glyphs drawn after
// it): only the same sequence of glyph images gives each entry the pixels of a single pass. Filling
// an outline changes nothing of that state, so the other parts' outlines are left out.
void DrawLadder(QPainter& dc, QPainter& elsewhere, const QStringList& textLines, const CLadderFace& face,
                int W, int H, int part, int parts) {
    // One tab stop for every line, just past the widest size label, so the texts start in one column.
    const QFont largest =
        CreateFontWithFallback(CTextFace::kFamily, kLastLadderSize, FontStyleRegular, dc.device());
    const double tabStop = std::ceil(
        QFontMetricsF(largest, dc.device()).horizontalAdvance(QString("%1pt").arg(kLastLadderSize)) +
        kLadderGapEms * CQuillon::PointsToPixels(kLastLadderSize));
    int y = 0;
    int lowest = INT_MIN; // the lowest row the entries so far may reach
    int group = -1;
    for (int size = kFirstLadderSize; size <= kLastLadderSize && y < H; size += 2) {
        const QFont font = LadderFont(size, dc.device(), face);
        const QFontMetricsF metrics(font, dc.device());
        // Lines below the bottom edge are never seen, and the entries after them start lower still.
        const int maxLines = int((H - y) / qMax(1.0, metrics.lineSpacing())) + 2;
        QStringList lines = textLines.mid(0, maxLines);
        const auto asItIs = [](const QString& piece) { return piece; };
        for (QString& line : lines)
            line = CutToWidth(line, metrics, W, asItIs);
        lines.first().prepend(QString("%1pt\t").arg(size));

        // Laid out from a point: no wrapping, no clipping; a line break in the text starts a new line.
        QTextLayout layout(lines.join(QChar::LineSeparator), font, dc.device());
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::NoWrap);
        option.setTabStopDistance(tabStop);
        layout.setTextOption(option);
        double height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(kUnboundedLine);
            line.setPosition(QPointF(0, height));
            // Unrounded, as the measured height of the whole entry is rounded down only once.
            height += line.ascent() + line.descent() + line.leading();
        }
        layout.endLayout();
        int top = 0;
        int bottom = 0;
        InkRows(layout, y, &top, &bottom);
        if (top > lowest)
            ++group;
        lowest = std::max(lowest, bottom);
        if (group % parts == part)
            DrawInPieces(dc, layout, QPointF(0, y));
        else
            DrawInPieces(elsewhere, layout, QPointF(0, y), false);
        // The next line starts where this one's measured height ends, rounded down to a whole pixel.
        y += int(height);
    }
}

// Runs `draw` on the worker thread with a painter of its own on the image `dc` paints on, set up as
// SetLadderPen does, and one on an image too small to show anything; `draw` must not touch the pixels
// `dc` paints, and the caller waits for the result before the painting ends. An invalid result when
// there is no second core or `dc` does not paint on an image: then nothing was drawn.
template <class Draw> std::future<void> DrawOnWorker(QPainter& dc, Draw draw) {
    QPaintDevice* device = dc.device();
    CWorkerThread* worker = CWorkerThread::Instance();
    if (!worker || !device || device->devType() != QInternal::Image)
        return {};
    const QImage& surface = *static_cast<const QImage*>(device);
    // The pixels the painter writes: bits() would first copy an image that has come to be shared.
    uchar* const bits = const_cast<uchar*>(surface.constBits());
    const QSize size = surface.size();
    const qsizetype bytesPerLine = surface.bytesPerLine();
    const QImage::Format format = surface.format();
    const int dotsPerMeterX = surface.dotsPerMeterX();
    const int dotsPerMeterY = surface.dotsPerMeterY();
    const double ratio = surface.devicePixelRatio();
    const std::optional<QRegion> clip =
        dc.hasClipping() ? std::optional<QRegion>(dc.clipRegion()) : std::nullopt;
    return worker->Run([=] {
        // A second image over the same pixels: an image takes one painter at a time.
        QImage view(bits, size.width(), size.height(), bytesPerLine, format);
        view.setDotsPerMeterX(dotsPerMeterX);
        view.setDotsPerMeterY(dotsPerMeterY);
        view.setDevicePixelRatio(ratio);
        QPainter painter(&view);
        if (clip)
            painter.setClipRegion(*clip);
        SetLadderPen(painter);
        CDiscardingPainter elsewhere;
        draw(painter, elsewhere.painter);
    });
}

} // namespace

CTileLayout MeasureTiles(const QString& text, const QFontMetrics& metrics, int width) {
    CTileLayout tiles;
    // Line breaks are drawn as spaces: the tiles show the whole text as one run of characters.
    const auto oneRun = [](const QString& part) {
        return SplitTextLines(part, int(part.size()) + 1, int(part.size())).join(' ');
    };
    bool cut = false;
    tiles.text = CutToWidth(text, metrics, width, oneRun, &cut);
    tiles.advance = tiles.text.isEmpty() ? 0 : metrics.horizontalAdvance(tiles.text);
    tiles.lineHeight = metrics.height();
    // A text cut to what one row can show is wider than the row: one copy per row.
    if (cut)
        tiles.advance = qMax(tiles.advance, width + 1);
    return tiles;
}

void RenderLegibilityTiles(CRenderContext& context) {
    QPainter& dc = context.painter;
    const int W = context.W();
    const int H = context.H();
    const CTileColors colors = kTileColors[context.parameter.variant == 1 ? 1 : 0];

    QFont font(CTextFace::kFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kTilePixelHeight);
    CQuillon::MakeFontExact(font);
    const QFontMetrics metrics(font, dc.device());
    const CTileLayout tiles = MeasureTiles(context.content.legibilityText, metrics, W);
    // Every row starts at x = 0 and holds the same copies, so one row is drawn and then repeated over
    // the whole surface. An empty text measures nothing: there is nothing to tile.
    QImage row;
    if (tiles.advance > 0 && tiles.lineHeight > 0)
        row = QImage(W, tiles.lineHeight, QImage::Format_RGB32);
    if (row.isNull()) {
        context.quillon.FillRectangle(dc, 0, 0, W, H, colors.background);
        return;
    }
    row.fill(colors.background);
    {
        QPainter rowPainter(&row);
        rowPainter.setFont(font);
        rowPainter.setPen(QColor::fromRgba(colors.text));
        rowPainter.setBackground(QColor::fromRgba(colors.background));
        rowPainter.setBackgroundMode(Qt::OpaqueMode);
        for (int x = 0; x <= W; x += tiles.advance)
            rowPainter.drawText(QPoint(x, metrics.ascent()), tiles.text);
    }
    FillRows(dc, row, 0, 0, H);
}

void RenderLegibilityLadder(CRenderContext& context) {
    CClippedPainter frame(context.painter, context.client);
    QPainter& dc = frame.Graphics();
    if (!dc.isActive())
        return;
    const int W = context.W();
    const int H = context.H();
    dc.fillRect(QRect(0, 0, W, H), Qt::black);
    SetLadderPen(dc);

    // Split once for every size, no more lines than the smallest size fits on the screen and no longer
    // than a row ever lays out: a huge text costs what the screen shows of it.
    const QFontMetricsF smallest(LadderFont(kFirstLadderSize, dc.device()), dc.device());
    const int maxLines = int(H / qMax(1.0, smallest.lineSpacing())) + 2;
    const QStringList lines = SplitTextLines(context.content.legibilityText, maxLines, int(MostUnits(W)));
    const CLadderFace face = FindLadderFace(lines, dc.device(), W);
    std::future<void> second = DrawOnWorker(dc, [lines, face, W, H](QPainter& painter, QPainter& elsewhere) {
        DrawLadder(painter, elsewhere, lines, face, W, H, 1, 2);
    });
    CDiscardingPainter elsewhere;
    DrawLadder(dc, elsewhere.painter, lines, face, W, H, 0, second.valid() ? 2 : 1);
    if (second.valid())
        second.wait();
}

} // namespace vistrel
