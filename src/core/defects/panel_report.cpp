/*
 * Turns a panel report (a screen, its marked defects and the date) into JSON text, reads such JSON
 * back with a check of each field it uses, and renders the report as an HTML page that carries its
 * own styles and SVG map. Writing and page both start from the marks: TallyDefects counts them
 * afresh each time, so a stored tally is never the source of a verdict. Reading goes from bytes to
 * a JSON object to a local report, which replaces the caller's only after the last check has
 * passed. The map is drawn in two passes over groups of nearby marks: the rings claim their places
 * first, then the labels look for free room around them. Numbers on the map and in the table of
 * defects are both the mark's index plus one, which ties the two together.
 */
#include "defects/panel_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <QRectF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace vistrel {

namespace {

// The widest glyph of a map label (digits, comma, space, plus) in a common sans-serif face, in ems: a
// label's box is this wide per character.
constexpr double kLabelEm = 0.6;

// ReadReportObject looks up these same keys and types, so a key renamed here makes the reader
// refuse the reports this program writes.
QJsonObject ScreenJson(const CReportScreen& screen) {
    return {{"name", screen.name},
            {"maker", screen.maker},
            {"model", screen.model},
            {"serialNumber", screen.serialNumber},
            {"width", screen.deviceSize.width()},
            {"height", screen.deviceSize.height()},
            {"scaleFactor", screen.scaleFactor},
            {"refreshRate", screen.refreshRate}};
}

// For other readers of the file: ReadReportObject ignores this object. The kinds' names serve as
// keys, and kinds with no marks are written as 0 rather than left out.
QJsonObject TallyJson(const CDefectTally& tally) {
    QJsonObject perKind;
    QJsonObject perMillion;
    for (int i = 0; i < kDefectKinds; ++i) {
        const auto kind = static_cast<DefectKind>(i);
        perKind.insert(DefectKindName(kind), tally.perKind[i]);
        perMillion.insert(DefectKindName(kind), tally.PerMillion(kind));
    }
    return {{"perKind", perKind},
            {"perMillionPixels", perMillion},
            {"alwaysLit", tally.alwaysLit},
            {"neverLit", tally.neverLit},
            {"subPixel", tally.subPixel},
            {"clusters", tally.clusters},
            {"litOrUnlitClusters", tally.litOrUnlitClusters},
            {"subPixelClusters", tally.subPixelClusters},
            {"pixelFaultClass", PixelFaultClassName(tally.faultClass)},
            {"limitsRounded", "down"}};
}

// A whole number in [low, high] from a JSON value, which stores every number as a double.
bool ReadWhole(const QJsonValue& value, int low, int high, int* result) {
    if (!value.isDouble()) {
        return false;
    }
    const double number = value.toDouble();
    // The range test is written as a negation so that a NaN fails it too. It must come before the
    // cast, because converting a double outside int's range is undefined. 3.0 passes and 3.5 does
    // not, as floor(3.5) is 3.
    if (!(number >= low && number <= high) || number != std::floor(number)) {
        return false;
    }
    *result = static_cast<int>(number);
    return true;
}

// A missing key yields an undefined value, which is not a string, so missing and mistyped fields
// fail alike and leave `result` untouched. An empty string is accepted.
bool ReadText(const QJsonObject& object, const char* key, QString* result) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString()) {
        return false;
    }
    *result = value.toString();
    return true;
}

// Returns false so that a caller can store the reason and leave in one statement. `error` is
// written without a check and must point to a string.
bool Fail(QString* error, const QString& reason) {
    *error = reason;
    return false;
}

// Screen names and the like come from outside the program, so text of theirs has to pass through
// here before it goes into the page, or a "<" in a name would be read as markup.
QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The label text of a group of marks, numbered from 1: the first few numbers, then how many more ("4, 5, 6
// +9"); the table of defects lists them all.
QString GroupLabel(const std::vector<int>& members) {
    constexpr int kShown = 3;
    QStringList numbers;
    // `members` holds indices from 0 while the table counts from 1, hence the + 1. Twelve members
    // 3 to 14 give "4, 5, 6" here and "+9" below.
    for (size_t i = 0; i < members.size() && i < kShown; ++i)
        numbers << QString::number(members[i] + 1);
    QString text = numbers.join(QStringLiteral(", "));
    if (members.size() > kShown)
        text += QStringLiteral(" +%1").arg(members.size() - kShown);
    return text;
}

// Groups the marks whose rings would touch, so that marks a few pixels apart share one ring and one label
// rather than drawing over each other. Returns the groups, each its marks' indices in order.
std::vector<std::vector<int>> RingGroups(const std::vector<CDefectMark>& marks, double reach) {
    // A union-find forest: each mark starts as its own root, and joining two groups hangs one root
    // under the other. Marks thus share a group through a chain of neighbours, even when the two
    // ends are far apart.
    std::vector<int> parent(marks.size());
    std::iota(parent.begin(), parent.end(), 0);
    // Follows parents up to the root and points the nodes it passes at their grandparents, which
    // keeps the chains short for later calls.
    const auto root = [&](int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    // Cells are as wide as `reach`, so two marks closer than that differ by at most one cell on
    // either axis and the 3 x 3 search below finds each such pair. `reach` must be above zero; the
    // map passes at least 10.
    const auto cellOf = [&](QPoint at) {
        return std::make_pair(int(std::floor(at.x() / reach)), int(std::floor(at.y() / reach)));
    };
    std::map<std::pair<int, int>, std::vector<int>> cells;
    for (size_t i = 0; i < marks.size(); ++i)
        cells[cellOf(marks[i].at)].push_back(int(i));
    for (size_t i = 0; i < marks.size(); ++i) {
        const auto [cx, cy] = cellOf(marks[i].at);
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const auto cell = cells.find({cx + dx, cy + dy});
                if (cell == cells.end())
                    continue;
                for (int j : cell->second) {
                    // The distance between the marks themselves. Marks on the same pixel are at
                    // distance 0 and join, so a pixel marked twice shows both numbers; marks
                    // exactly `reach` apart stay separate.
                    const QPoint d = marks[j].at - marks[i].at;
                    if (std::hypot(d.x(), d.y()) < reach)
                        parent[root(j)] = root(int(i));
                }
            }
        }
    }
    // Indices are added in rising order, so the front of each list is its smallest one, which the
    // sort below relies on. The root can be any member, so the map's own order says nothing about
    // which mark came first.
    std::map<int, std::vector<int>> byRoot;
    for (size_t i = 0; i < marks.size(); ++i)
        byRoot[root(int(i))].push_back(int(i));
    std::vector<std::vector<int>> groups;
    for (auto& entry : byRoot)
        groups.push_back(std::move(entry.second));
    // In the order of their first marks, so the map reads like the table.
    std::sort(groups.begin(), groups.end(),
              [](const auto& a, const auto& b) { return a.front() < b.front(); });
    return groups;
}

// Boxes already on the map, found by the cells of a grid they cover, so that placing thousands of labels
// looks only at their neighbours.
class CTakenBoxes {
public:
    // The cell size affects speed, not the answer: small cells make a box cover many of them,
    // large ones hold many boxes to compare. It is divided by, so it must not be zero.
    explicit CTakenBoxes(double cell) : m_cell(cell) {}
    void Add(const QRectF& box) {
        m_boxes.push_back(box);
        // The box is listed under each cell it covers, so a later query finds it from whichever
        // cell the two share. The visitor returns true throughout to keep the walk from stopping
        // early.
        ForCells(box, [&](std::pair<int, int> cell) {
            m_cells[cell].push_back(int(m_boxes.size()) - 1);
            return true;
        });
    }
    // True when no stored box overlaps `box`; the walk ends at the first overlap. A box listed in
    // several cells may be tested more than once, which does not change the result. Boxes that
    // merely share an edge do not count as overlapping.
    bool Free(const QRectF& box) const {
        return ForCells(box, [&](std::pair<int, int> cell) {
            const auto found = m_cells.find(cell);
            return found == m_cells.end() || std::none_of(found->second.begin(), found->second.end(),
                                                          [&](int i) { return m_boxes[i].intersects(box); });
        });
    }

private:
    // Calls `visit` for each cell `box` covers while it returns true; false when one returned false.
    template <typename Visit> bool ForCells(const QRectF& box, Visit visit) const {
        // Floor rather than a plain cast, because a ring at the map's edge reaches into negative
        // coordinates: with cells of 168, -3 belongs to cell -1, while a cast would put it in cell
        // 0 with the boxes on the other side.
        const int left = int(std::floor(box.left() / m_cell));
        const int right = int(std::floor(box.right() / m_cell));
        const int top = int(std::floor(box.top() / m_cell));
        const int bottom = int(std::floor(box.bottom() / m_cell));
        for (int x = left; x <= right; ++x) {
            for (int y = top; y <= bottom; ++y) {
                if (!visit(std::make_pair(x, y)))
                    return false;
            }
        }
        return true;
    }

    double m_cell;
    std::vector<QRectF> m_boxes;
    // Positions in m_boxes rather than pointers, as the vector may move its elements when it
    // grows.
    std::map<std::pair<int, int>, std::vector<int>> m_cells;
};

// Where the label of a ring at `centre` with radius `ring` goes: beside it where nothing else is, further
// out (with a leader line) where the near places are taken, always on the map. `taken` holds the boxes
// of the rings and of the labels placed so far.
QRectF PlaceLabel(QPointF centre, double ring, QSizeF size, const QRectF& map, const CTakenBoxes& taken) {
    // Shifts a box back inside the map. The inner max keeps clamp's upper bound from falling below
    // its lower one, which would be undefined: a label 120 wide on a map 100 wide has an upper
    // bound of -20, raised to 0, so it starts at the left edge and runs over the right one.
    const auto onMap = [&](QRectF box) {
        box.moveLeft(std::clamp(box.left(), map.left(), std::max(map.left(), map.right() - box.width())));
        box.moveTop(std::clamp(box.top(), map.top(), std::max(map.top(), map.bottom() - box.height())));
        return box;
    };
    // Right, left, below, above, then the diagonals, at growing distances.
    static const QPointF directions[] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                         {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    const double gap = size.height() * 0.3;
    QRectF first;
    // Twelve distances in eight directions give at most 96 places to try per label, which bounds
    // the work on a crowded map.
    for (int step = 0; step < 12; ++step) {
        const double distance = ring + gap + step * size.height();
        for (const QPointF& direction : directions) {
            // The second shift, by half the label's size, puts the label's near side rather than
            // its centre at this distance. With a ring of 21 and text 42 high the gap is 12.6, so
            // the first try to the right starts 33.6 from the ring's centre and the next one 75.6.
            const QPointF near = centre + direction * distance;
            QRectF box(QPointF(0, 0), size);
            box.moveCenter(near +
                           QPointF(direction.x() * size.width() / 2, direction.y() * size.height() / 2));
            // Clamping can push a label back over its own ring or a neighbour's, so the test for
            // free room has to come after it.
            box = onMap(box);
            // Remembers the very first place tried. A label's box is never null, so later places
            // do not overwrite it.
            if (first.isNull())
                first = box;
            if (taken.Free(box))
                return box;
        }
    }
    // No place was free: the label goes to the first one, beside the ring, and overlaps something
    // there rather than being dropped.
    return first;
}

// The map of the panel: its outline at the screen's shape, a ring around each mark (one around marks too
// close for rings of their own) and its number beside it, drawn in the page's own SVG so that it prints.
// Numbers never lie over each other or over a ring while there is room on the map for them.
QString PanelMap(const CPanelReport& report) {
    // The viewBox spans the screen's device pixels, so marks are drawn at their own coordinates
    // and the browser does the scaling.
    const QSize size = report.screen.deviceSize;
    QString svg =
        QStringLiteral("<svg class=\"map\" viewBox=\"0 0 %1 %2\" xmlns=\"http://www.w3.org/2000/svg\" "
                       "role=\"img\" aria-label=\"Map of the panel\">"
                       "<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"#fff\" stroke=\"#000\" "
                       "stroke-width=\"%3\"/>")
            .arg(size.width())
            .arg(size.height())
            .arg(std::max(1, size.width() / 400));
    // Sized from the longer side so that rings look alike on the page whatever the resolution:
    // 1920 x 1080 gives 1920 / 90 = 21 and text 42 high. The floor of 4 keeps them visible on tiny
    // screens.
    const int radius = std::max(4, std::max(size.width(), size.height()) / 90);
    const double font = radius * 2;
    const QRectF map(0, 0, size.width(), size.height());
    // Four text heights per cell (168 on a 1920-wide screen), so a usual label of a few characters
    // covers only a few cells.
    CTakenBoxes taken(4 * font);
    struct CRing {
        QPointF centre;
        double radius;
        QString label;
    };
    std::vector<CRing> rings;
    // Two rings of this radius touch when their centres are 2 * radius apart; the 2 more keeps
    // rings that almost touch from being drawn separately. At radius 21 the reach is 44.
    for (const std::vector<int>& group : RingGroups(report.marks, 2.0 * radius + 2)) {
        QPoint low = report.marks[group.front()].at;
        QPoint high = low;
        for (int i : group) {
            const QPoint at = report.marks[i].at;
            low = QPoint(std::min(low.x(), at.x()), std::min(low.y(), at.y()));
            high = QPoint(std::max(high.x(), at.x()), std::max(high.y(), at.y()));
        }
        // A mark names a pixel by its corner, so half a pixel leads to its middle. Marks at x 10
        // and 13 give 11.5 + 0.5 = 12.
        const QPointF centre = QPointF(low + high) / 2 + QPointF(0.5, 0.5);
        // The corners of the group's bounding box lie half its diagonal from the centre, so adding
        // that half leaves at least `radius` around the outermost marks. From (10, 10) to (13, 14)
        // the diagonal is 5 and a radius of 21 becomes 23.5; a lone mark keeps 21.
        const double ring = radius + std::hypot(high.x() - low.x(), high.y() - low.y()) / 2;
        rings.push_back({centre, ring, GroupLabel(group)});
        // The square around the circle is reserved. All rings must be in before the first label is
        // placed, or a label could land where a later ring is drawn.
        taken.Add(QRectF(centre - QPointF(ring, ring), QSizeF(2 * ring, 2 * ring)));
    }
    const int stroke = std::max(1, radius / 4);
    for (const CRing& ring : rings) {
        svg += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"none\" stroke=\"#c00\" "
                              "stroke-width=\"%4\"/>")
                   .arg(ring.centre.x())
                   .arg(ring.centre.y())
                   .arg(ring.radius)
                   .arg(stroke);
    }
    for (const CRing& ring : rings) {
        // Wide enough for the label in any common sans-serif face: no glyph of it is wider than 0.6 em.
        const QSizeF box(ring.label.size() * font * kLabelEm, font);
        const QRectF label = PlaceLabel(ring.centre, ring.radius, box, map, taken);
        // Reserved at once so that the labels after this one keep clear of it; earlier groups
        // therefore get the nearer places.
        taken.Add(label);
        // A label set apart from its ring is tied to it by a thin line.
        const QPointF toLabel = label.center() - ring.centre;
        const double apart = std::hypot(toLabel.x(), toLabel.y());
        // A label in the first place to the right lies ring + 0.3 text heights + half its width
        // away and gets no line; one step further makes that 1.3 text heights and passes the
        // limit. Passing it also means `apart` is above zero for the division below.
        if (apart > ring.radius + box.width() / 2 + font) {
            // The line starts on the circle itself, found by scaling the way to the label down to
            // the ring's radius, so it does not cross the ring's inside and the marks there.
            const QPointF edge = ring.centre + toLabel * (ring.radius / apart);
            svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"#888\" "
                                  "stroke-width=\"%5\"/>")
                       .arg(edge.x())
                       .arg(edge.y())
                       .arg(label.center().x())
                       .arg(label.center().y())
                       .arg(std::max(1, stroke / 2));
        }
        // SVG text starts at x by default and is centred on y here, so the left edge and the
        // middle of the reserved box are the right anchor.
        svg +=
            QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" dominant-baseline=\"middle\">%4</text>")
                .arg(label.left())
                .arg(label.center().y())
                .arg(font)
                .arg(Escaped(ring.label));
    }
    return svg + QStringLiteral("</svg>");
}

// The verdict's figures: what was found of each fault type against the most each class allows on this
// panel.
QString LimitsTable(const CDefectTally& tally) {
    struct CRow {
        const char* name;
        int found;
        // A pointer to the member holding this row's limit, so that one loop can read the right
        // column from each class.
        int CFaultLimits::*limit;
    };
    const CRow rows[] = {
        {"Always-lit pixels (bright)", tally.alwaysLit, &CFaultLimits::alwaysLit},
        {"Never-lit pixels (dark)", tally.neverLit, &CFaultLimits::neverLit},
        {"Sub-pixel faults (stuck and other)", tally.subPixel, &CFaultLimits::subPixel},
        {"Clusters of always-lit or never-lit pixels", tally.litOrUnlitClusters,
         &CFaultLimits::litOrUnlitClusters},
        {"Clusters with a sub-pixel fault", tally.subPixelClusters, &CFaultLimits::subPixelClusters},
    };
    QString html = QStringLiteral("<table class=\"limits\"><tr><th>Fault type</th><th>Found</th>");
    for (const CFaultLimits& limits : kFaultLimits)
        html += QStringLiteral("<th>Class %1 allows</th>").arg(PixelFaultClassName(limits.faultClass));
    html += QStringLiteral("</tr>\n");
    for (const CRow& row : rows) {
        html += QStringLiteral("<tr><td>%1</td><td>%2</td>").arg(QLatin1String(row.name)).arg(row.found);
        for (const CFaultLimits& limits : kFaultLimits) {
            // The same scaling TallyDefects uses for the verdict, so the table and the verdict
            // cannot disagree. On 1920 x 1080 (2.0736 million pixels) class II allows 5 x 2.0736 =
            // 10.368, so 10 sub-pixel faults: an eleventh is marked as exceeded, while class III
            // still allows 103.
            const int allowed = ScaledLimit(limits.*row.limit, tally.megapixels);
            html += QStringLiteral("<td>%1%2</td>")
                        .arg(allowed)
                        .arg(row.found > allowed ? QStringLiteral(" (exceeded)") : QString());
        }
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

} // namespace

// Qt writes no offset for a plain local time, so the date is first turned into the same instant
// with a fixed offset.
QString ReportDateText(const QDateTime& date) {
    // With the offset it was made at ("Z" for UTC), so the time reads the same in any time zone.
    return date.toOffsetFromUtc(date.offsetFromUtc()).toString(Qt::ISODate);
}

// Marks are written as given, in order, including repeats on a pixel. The tally beside them counts
// a pixel once and leaves out marks off the screen, so its total can be lower than the length of
// the list.
QJsonObject ReportObject(const CPanelReport& report) {
    QJsonArray defects;
    for (const CDefectMark& mark : report.marks) {
        defects.append(QJsonObject{{"x", mark.at.x()},
                                   {"y", mark.at.y()},
                                   {"kind", DefectKindName(mark.kind)},
                                   {"pattern", mark.pattern}});
    }
    return {{"format", kReportFormat},
            {"version", kReportVersion},
            {"program", QJsonObject{{"name", "Vistrel"}, {"version", report.programVersion}}},
            {"date", ReportDateText(report.date)},
            {"screen", ScreenJson(report.screen)},
            {"defects", defects},
            {"tally", TallyJson(TallyDefects(report.marks, report.screen.deviceSize))}};
}

QByteArray ReportJson(const CPanelReport& report) {
    return QJsonDocument(ReportObject(report)).toJson(QJsonDocument::Indented);
}

bool ReadReportJson(const QByteArray& json, CPanelReport* report, QString* error) {
    // Checked before parsing, so an oversized file costs no parsing time or memory. The shift by
    // 20 turns bytes into megabytes for the message.
    if (json.size() > kMaxReportBytes) {
        return Fail(error, QStringLiteral("The report is larger than %1 MB.").arg(kMaxReportBytes >> 20));
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return Fail(error, QStringLiteral("The report is not valid JSON (%1 at byte %2).")
                               .arg(parseError.errorString())
                               .arg(parseError.offset));
    }
    // Valid JSON can also have an array at the top, which has no fields to look up.
    if (!document.isObject())
        return Fail(error, QStringLiteral("The file is not a Vistrel panel report."));
    return ReadReportObject(document.object(), report, error);
}

// Checks run in a fixed order and stop at the first fault, whose reason goes to `error`. On
// failure `report` keeps what it held, since everything is gathered in `read` until the end.
bool ReadReportObject(const QJsonObject& root, CPanelReport* report, QString* error) {
    // Comes first so that JSON from some other program is called just that, rather than a report
    // with a missing field.
    if (root.value("format").toString() != QLatin1String(kReportFormat)) {
        return Fail(error, QStringLiteral("The file is not a Vistrel panel report."));
    }
    int version = 0;
    // The range only keeps the number readable as an int; the comparison decides, and it refuses
    // older and newer versions alike.
    if (!ReadWhole(root.value("version"), 1, 1000000, &version) || version != kReportVersion) {
        return Fail(error, QStringLiteral("The report's version is not %1, the one this program reads.")
                               .arg(kReportVersion));
    }
    CPanelReport read;
    // A missing or mistyped object becomes an empty one here, so no separate check is needed: the
    // first lookup in it fails and names the field.
    const QJsonObject program = root.value("program").toObject();
    const QJsonObject screen = root.value("screen").toObject();
    QString date;
    int width = 0;
    int height = 0;
    // Each field that is missing or mistyped is named, as "screen.width".
    const auto badField = [&](const QString& field) {
        return Fail(
            error,
            QStringLiteral("The report's field \"%1\" is missing or not of the right form.").arg(field));
    };
    if (!ReadText(program, "version", &read.programVersion))
        return badField("program.version");
    if (!ReadText(root, "date", &date))
        return badField("date");
    // Pairs each key with the place its text goes. Empty texts pass, and the page shows them as
    // "-".
    for (const auto& [key, text] :
         {std::pair{"name", &read.screen.name}, std::pair{"maker", &read.screen.maker},
          std::pair{"model", &read.screen.model}, std::pair{"serialNumber", &read.screen.serialNumber}}) {
        if (!ReadText(screen, key, text))
            return badField(QStringLiteral("screen.") + key);
    }
    // At least 1, so that width - 1 below is a valid highest coordinate and the screen has an area
    // to scale limits by.
    if (!ReadWhole(screen.value("width"), 1, 1 << 20, &width))
        return badField("screen.width");
    if (!ReadWhole(screen.value("height"), 1, 1 << 20, &height))
        return badField("screen.height");
    for (const char* key : {"scaleFactor", "refreshRate"}) {
        if (!screen.value(QLatin1String(key)).isDouble())
            return badField(QStringLiteral("screen.") + key);
    }
    // Older reports give the local time without its offset; it is read as local time.
    read.date = QDateTime::fromString(date, Qt::ISODate);
    if (!read.date.isValid()) {
        return Fail(error, QStringLiteral("The report's field \"date\" is not an ISO 8601 date and time: %1")
                               .arg(date.left(64)));
    }
    read.screen.deviceSize = QSize(width, height);
    read.screen.scaleFactor = screen.value("scaleFactor").toDouble();
    read.screen.refreshRate = screen.value("refreshRate").toDouble();
    const QJsonValue defects = root.value("defects");
    // A missing list is an error, but an empty one is fine: it is the report of a panel without
    // marks.
    if (!defects.isArray()) {
        return Fail(error, QStringLiteral("The report has no list of defects."));
    }
    const QJsonArray list = defects.toArray();
    // Before the reserve, so that the file's own count cannot ask for more memory than the limit
    // allows.
    if (list.size() > kMaxReportMarks) {
        return Fail(error, QStringLiteral("The report lists more than %1 defects.").arg(kMaxReportMarks));
    }
    read.marks.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        // An entry that is not an object becomes an empty one and is refused at its "x".
        const QJsonObject defect = list.at(i).toObject();
        CDefectMark mark;
        int x = 0;
        int y = 0;
        // Looked up early but judged last, so a defect with a bad position and a bad kind is
        // reported for its position.
        const auto kind = DefectKindFromName(defect.value("kind").toString());
        // Counts defects from 1, as the page's table does.
        const auto badDefect = [&](const char* field, const QString& why) {
            return Fail(error, QStringLiteral("Defect %1 of the report: its field \"%2\" %3.")
                                   .arg(i + 1)
                                   .arg(QLatin1String(field), why));
        };
        // Holding x and y to the screen means TallyDefects drops no mark of a report read from a
        // file. Two marks on one pixel are still accepted, and the later one gives the kind.
        if (!ReadWhole(defect.value("x"), 0, width - 1, &x))
            return badDefect("x", QStringLiteral("is not a whole number from 0 to %1 (the screen is %2 wide)")
                                      .arg(width - 1)
                                      .arg(width));
        if (!ReadWhole(defect.value("y"), 0, height - 1, &y))
            return badDefect("y", QStringLiteral("is not a whole number from 0 to %1 (the screen is %2 high)")
                                      .arg(height - 1)
                                      .arg(height));
        // Only the form and range are checked here, not whether a pattern of that number exists.
        if (!ReadWhole(defect.value("pattern"), 0, 1 << 20, &mark.pattern))
            return badDefect("pattern", QStringLiteral("is not a pattern number"));
        if (!kind) {
            QStringList names;
            for (int k = 0; k < kDefectKinds; ++k)
                names << DefectKindName(DefectKind(k));
            // Tells a text that names no kind, quoted up to 40 characters to keep the message
            // short, from a field that is absent or of another type.
            const QJsonValue given = defect.value("kind");
            return badDefect("kind", QStringLiteral("is %1, not one of %2")
                                         .arg(given.isString() ? "\"" + given.toString().left(40) + "\""
                                                               : QStringLiteral("missing or not a text"),
                                              names.join(", ")));
        }
        mark.at = QPoint(x, y);
        mark.kind = *kind;
        read.marks.push_back(mark);
    }
    *report = std::move(read);
    return true;
}

// The "map" and "verdict" classes are set by PanelMap and ReportHtmlFragment and must keep the
// same names. The fragment does not carry these rules, so a page that embeds it has to add them
// itself.
QString ReportStyle() {
    return QStringLiteral(
        "body{font-family:sans-serif;color:#000;background:#fff;margin:2em;max-width:60em}"
        "table{border-collapse:collapse;margin:1em 0}th,td{border:1px solid #888;padding:.2em "
        ".6em;text-align:left}"
        ".map{width:100%;max-width:40em;height:auto;display:block;margin:1em 0}"
        ".verdict{font-size:1.4em;font-weight:bold}"
        "@media print{body{margin:0}.map{max-width:100%}}");
}

// Gives body content without the html and head around it. One tally feeds the verdict, the limits
// and the counts, while the map and the table of defects take the marks directly and so show
// repeated ones too.
QString ReportHtmlFragment(const CPanelReport& report, const CReportHtmlParts& parts) {
    const CDefectTally tally = TallyDefects(report.marks, report.screen.deviceSize);
    const CReportScreen& screen = report.screen;
    // Escapes the value but not the name, so names must be plain literals. Passing both to one arg
    // call fills the places in a single pass, so a "%2" inside a screen's name is not taken for a
    // place to fill.
    const auto fact = [](const QString& name, const QString& value) {
        return QStringLiteral("<tr><th>%1</th><td>%2</td></tr>")
            .arg(name, Escaped(value.isEmpty() ? "-" : value));
    };
    // HTML has headings h1 to h6 only, so a level of 0 becomes 1 and 9 becomes 6.
    const int level = std::clamp(parts.headingLevel, 1, 6);
    const auto heading = [level](const QString& text) {
        return QStringLiteral("<h%1>%2</h%1>").arg(level).arg(text);
    };
    QString html = QStringLiteral("<p class=\"verdict\">Pixel-fault class (ISO 9241-307): %1</p>\n")
                       .arg(tally.faultClass == PixelFaultClass::None
                                ? QStringLiteral("worse than class IV")
                                : QStringLiteral("class ") + PixelFaultClassName(tally.faultClass));
    html += QStringLiteral("<p>%1 faults on %2 million pixels, against the most each class of ISO 9241-307 "
                           "allows on this panel (its limits per million pixels, scaled to the panel and "
                           "rounded down); the best class whose every limit holds is the verdict.</p>\n")
                .arg(tally.Total())
                .arg(tally.megapixels, 0, 'f', 2) +
            LimitsTable(tally);
    // Lets a page that already describes the screen leave this table out; the sections after it
    // are added either way.
    if (parts.screen) {
        html += heading(QStringLiteral("Screen")) + QStringLiteral("<table>\n");
        html += fact("Name", screen.name) + fact("Maker", screen.maker) + fact("Model", screen.model) +
                fact("Serial number", screen.serialNumber) +
                fact("Device size", QStringLiteral("%1 x %2 pixels")
                                        .arg(screen.deviceSize.width())
                                        .arg(screen.deviceSize.height())) +
                fact("Scale factor", QString::number(screen.scaleFactor)) +
                fact("Refresh rate", QStringLiteral("%1 Hz").arg(screen.refreshRate, 0, 'f', 2)) +
                fact("Date", ReportDateText(report.date)) +
                fact("Program", QStringLiteral("Vistrel ") + report.programVersion);
        html += QStringLiteral("</table>\n");
    }
    html += heading(QStringLiteral("Map of the panel")) + QStringLiteral("\n") + PanelMap(report) +
            QStringLiteral("\n") + heading(QStringLiteral("Defects")) +
            QStringLiteral("<table><tr><th>#</th><th>x</th><th>y</th><th>Kind</th>"
                           "<th>Found on pattern</th></tr>\n");
    html += DefectMarkRows(report.marks);
    html += QStringLiteral("</table>\n") + heading(QStringLiteral("Tally")) +
            QStringLiteral("<table><tr><th>Kind</th><th>Count</th><th>Per million pixels</th></tr>\n");
    html += DefectTallyRows(tally);
    html += QStringLiteral("</table>\n<p>Clusters (two or more defects within one 5 x 5 block): %1. "
                           "Class limits are per million pixels, scaled to this panel's %2 million pixels "
                           "and rounded down; stuck sub-pixels and other defects count as sub-pixel "
                           "faults.</p>\n")
                .arg(tally.clusters)
                .arg(tally.megapixels, 0, 'f', 2);
    return html;
}

// Yields rows only; the caller writes the table and its header, whose five columns must keep this
// order. The number is the one GroupLabel puts on the map.
QString DefectMarkRows(const std::vector<CDefectMark>& marks) {
    QString rows;
    for (size_t i = 0; i < marks.size(); ++i) {
        const CDefectMark& mark = marks[i];
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>\n")
                    .arg(i + 1)
                    .arg(mark.at.x())
                    .arg(mark.at.y())
                    .arg(DefectKindName(mark.kind))
                    .arg(mark.pattern);
    }
    return rows;
}

// Kinds with no marks get a row too, so tables of different reports line up. Three dark pixels on
// 2.0736 million give 3 / 2.0736, shown as 1.45.
QString DefectTallyRows(const CDefectTally& tally) {
    QString rows;
    for (int i = 0; i < kDefectKinds; ++i) {
        const auto kind = static_cast<DefectKind>(i);
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                    .arg(DefectKindName(kind))
                    .arg(tally.perKind[i])
                    .arg(tally.PerMillion(kind), 0, 'f', 2);
    }
    return rows;
}

// The name is escaped once for both the title and the heading, and joined with + rather than arg,
// so a percent sign in it stays as it is.
QString ReportHtml(const CPanelReport& report) {
    const QString name = Escaped(report.screen.name);
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                          "<title>Vistrel panel report: ") +
           name + QStringLiteral("</title><style>") + ReportStyle() +
           QStringLiteral("</style></head><body>\n<h1>Panel report: ") + name + QStringLiteral("</h1>\n") +
           ReportHtmlFragment(report) + QStringLiteral("</body></html>\n");
}

// Replaces characters one for one, so "Panel 27/A" becomes "Panel_27_A" and a text of nothing but
// odd characters becomes underscores; the fallback is used only for an empty text and is neither
// filtered nor cut. As the result is plain ASCII, `length` also bounds its bytes.
QString FileNamePart(const QString& text, const QString& fallback, int length) {
    QString safe;
    for (const QChar c : text) {
        safe +=
            (c.isLetterOrNumber() && c.unicode() < 128) || c == '-' || c == '_' || c == '.' ? c : QChar('_');
    }
    return safe.isEmpty() ? fallback : safe.left(length);
}

// The time is in the date's own zone and stops at seconds, so two reports on screens of the same
// name within one second get the same base name. The caller adds the extension.
QString ReportBaseName(const QString& screenName, const QDateTime& date) {
    return QStringLiteral("vistrel-report-%1-%2")
        .arg(FileNamePart(screenName, QStringLiteral("screen"), 64), date.toString("yyyyMMdd-HHmmss"));
}

} // namespace vistrel
