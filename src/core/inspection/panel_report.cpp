/*
 * Writes a panel report as JSON or as a printable HTML page, reads the JSON back and makes a file
 * name for it. Both writers work out the tally afresh from the marks and the screen size, so the
 * marks are the only source of the counts and the class. The reader checks size, syntax, format,
 * version, screen and marks in that order, since the bounds of a mark come from the screen. It
 * gathers everything in a local report and hands that over only when all checks have passed.
 */
#include "inspection/panel_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace vistrel {

namespace {

// ReadReportJson looks these keys up by the same spelling, and rejects a report that lacks one of
// them.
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

// The loop relies on the DefectKind values running from 0 to kDefectKinds - 1, as they also index
// perKind. ReadReportJson takes nothing from this object: a changed tally in a file has no effect
// on the report read.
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
    // Written as a negated range so that NaN fails too. The range is checked before the cast,
    // which is undefined for a double that does not fit an int. With 0 to 1919, 1919.0 passes
    // while 1920 and 3.5 do not.
    if (!(number >= low && number <= high) || number != std::floor(number)) {
        return false;
    }
    *result = static_cast<int>(number);
    return true;
}

// An empty string is accepted; a missing key or a value of another type is not, and leaves
// `result` as it was.
bool ReadText(const QJsonObject& object, const char* key, QString* result) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString()) {
        return false;
    }
    *result = value.toString();
    return true;
}

// Returns false so that a check can report and leave in one statement; `error` must not be null.
bool Fail(QString* error, const QString& reason) {
    *error = reason;
    return false;
}

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The map of the panel: its outline at the screen's shape and a ring around each mark, drawn in the
// page's own SVG so that it prints.
QString PanelMap(const CPanelReport& report) {
    // The viewBox is in device pixels, so the marks' coordinates go in unscaled and the page's
    // style sheet sets the size shown.
    const QSize size = report.screen.deviceSize;
    QString svg =
        QStringLiteral("<svg class=\"map\" viewBox=\"0 0 %1 %2\" xmlns=\"http://www.w3.org/2000/svg\" "
                       "role=\"img\" aria-label=\"Map of the panel\">"
                       "<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"#fff\" stroke=\"#000\" "
                       "stroke-width=\"%3\"/>")
            .arg(size.width())
            .arg(size.height())
            .arg(std::max(1, size.width() / 400));
    // Sizes follow the longer side to stay visible once the map is scaled down. At 3840 x 2160 the
    // radius is 3840 / 90 = 42, the ring 42 / 4 = 10 wide and the number 84 high; at 320 x 240 the
    // quotient 3 is raised to 4.
    const int radius = std::max(4, std::max(size.width(), size.height()) / 90);
    for (size_t i = 0; i < report.marks.size(); ++i) {
        const CDefectMark& mark = report.marks[i];
        // The added 0.5 moves the ring from the pixel's corner to its centre. The number starts
        // 1.3 radii to the right, clear of the ring, and is the mark's row number in the defects
        // table.
        svg += QStringLiteral(
                   "<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"none\" stroke=\"#c00\" stroke-width=\"%4\"/>"
                   "<text x=\"%5\" y=\"%2\" font-size=\"%6\" dominant-baseline=\"middle\">%7</text>")
                   .arg(mark.at.x() + 0.5)
                   .arg(mark.at.y() + 0.5)
                   .arg(radius)
                   .arg(std::max(1, radius / 4))
                   .arg(mark.at.x() + 0.5 + radius * 1.3)
                   .arg(radius * 2)
                   .arg(i + 1);
    }
    return svg + QStringLiteral("</svg>");
}

} // namespace

// Kinds are stored by name, not by enum value, so DefectKindFromName has to know each name that
// DefectKindName gives. The ISO date has whole seconds only, so milliseconds are lost on the way
// through a file.
QByteArray ReportJson(const CPanelReport& report) {
    QJsonArray defects;
    for (const CDefectMark& mark : report.marks) {
        defects.append(QJsonObject{{"x", mark.at.x()},
                                   {"y", mark.at.y()},
                                   {"kind", DefectKindName(mark.kind)},
                                   {"pattern", mark.pattern}});
    }
    // QJsonObject keeps its keys sorted, so the order of the members in the file is not the order
    // here.
    const QJsonObject root{{"format", kReportFormat},
                           {"version", kReportVersion},
                           {"program", QJsonObject{{"name", "Vistrel"}, {"version", report.programVersion}}},
                           {"date", report.date.toString(Qt::ISODate)},
                           {"screen", ScreenJson(report.screen)},
                           {"defects", defects},
                           {"tally", TallyJson(TallyDefects(report.marks, report.screen.deviceSize))}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// On failure `error` holds a sentence for the user and `report` is left untouched.
bool ReadReportJson(const QByteArray& json, CPanelReport* report, QString* error) {
    // Checked before parsing, so that an oversized file never becomes a document in memory. The
    // shift turns bytes into whole megabytes: 8388608 >> 20 is 8.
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
    // For a document that is an array this gives an empty object, so it may be called before
    // isObject() is tested.
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value("format").toString() != QLatin1String(kReportFormat)) {
        return Fail(error, QStringLiteral("The file is not a Vistrel panel report."));
    }
    int version = 0;
    // The version must match exactly: older and newer reports are both refused. The upper bound
    // only keeps the number within an int.
    if (!ReadWhole(root.value("version"), 1, 1000000, &version) || version != kReportVersion) {
        return Fail(error, QStringLiteral("The report's version is not %1, the one this program reads.")
                               .arg(kReportVersion));
    }
    CPanelReport read;
    const QJsonObject program = root.value("program").toObject();
    const QJsonObject screen = root.value("screen").toObject();
    QString date;
    int width = 0;
    int height = 0;
    // A missing or mistyped "program" or "screen" has become an empty object, so its first lookup
    // fails here. Width and height are at least 1, which keeps the coordinate ranges below from
    // being empty.
    if (!ReadText(program, "version", &read.programVersion) || !ReadText(root, "date", &date) ||
        !ReadText(screen, "name", &read.screen.name) || !ReadText(screen, "maker", &read.screen.maker) ||
        !ReadText(screen, "model", &read.screen.model) ||
        !ReadText(screen, "serialNumber", &read.screen.serialNumber) ||
        !ReadWhole(screen.value("width"), 1, 1 << 20, &width) ||
        !ReadWhole(screen.value("height"), 1, 1 << 20, &height) || !screen.value("scaleFactor").isDouble() ||
        !screen.value("refreshRate").isDouble()) {
        return Fail(error,
                    QStringLiteral("The report lacks the screen's facts or has them in the wrong form."));
    }
    read.date = QDateTime::fromString(date, Qt::ISODate);
    read.screen.deviceSize = QSize(width, height);
    read.screen.scaleFactor = screen.value("scaleFactor").toDouble();
    read.screen.refreshRate = screen.value("refreshRate").toDouble();
    const QJsonValue defects = root.value("defects");
    if (!defects.isArray()) {
        return Fail(error, QStringLiteral("The report has no list of defects."));
    }
    const QJsonArray list = defects.toArray();
    // Comes before the reserve, so that the file cannot make it ask for more than kMaxReportMarks
    // entries.
    if (list.size() > kMaxReportMarks) {
        return Fail(error, QStringLiteral("The report lists more than %1 defects.").arg(kMaxReportMarks));
    }
    read.marks.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject defect = list.at(i).toObject();
        CDefectMark mark;
        int x = 0;
        int y = 0;
        // Empty when the name is unknown; it is tested with the coordinates below, before it is
        // dereferenced.
        const auto kind = DefectKindFromName(defect.value("kind").toString());
        // Coordinates count from 0: on a 1920 x 1080 screen x ends at 1919 and y at 1079. One bad
        // mark rejects the whole report, and the message counts from 1 as the page's table does.
        if (!ReadWhole(defect.value("x"), 0, width - 1, &x) ||
            !ReadWhole(defect.value("y"), 0, height - 1, &y) ||
            !ReadWhole(defect.value("pattern"), 0, 1 << 20, &mark.pattern) || !kind) {
            return Fail(error, QStringLiteral("Defect %1 of the report is not a defect on the %2x%3 screen.")
                                   .arg(i + 1)
                                   .arg(width)
                                   .arg(height));
        }
        mark.at = QPoint(x, y);
        mark.kind = *kind;
        read.marks.push_back(mark);
    }
    *report = std::move(read);
    return true;
}

QString ReportHtml(const CPanelReport& report) {
    const CDefectTally tally = TallyDefects(report.marks, report.screen.deviceSize);
    const CReportScreen& screen = report.screen;
    // Escapes the value but not the name, so names must be plain literals. Both go into one arg()
    // call, which replaces them in a single pass: a screen called "%2" is not taken for a place
    // marker.
    const auto fact = [](const QString& name, const QString& value) {
        return QStringLiteral("<tr><th>%1</th><td>%2</td></tr>")
            .arg(name, Escaped(value.isEmpty() ? "-" : value));
    };
    // The style sheet is inside the page, so the page needs no other file. Its percent signs
    // survive arg() because no digit follows them; one followed by a digit would be read as a
    // place marker.
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<title>Vistrel panel report: %1</title><style>"
                       "body{font-family:sans-serif;color:#000;background:#fff;margin:2em;max-width:60em}"
                       "table{border-collapse:collapse;margin:1em 0}th,td{border:1px solid #888;padding:.2em "
                       ".6em;text-align:left}"
                       ".map{width:100%;max-width:40em;height:auto;display:block;margin:1em 0}"
                       ".verdict{font-size:1.4em;font-weight:bold}"
                       "@media print{body{margin:0}.map{max-width:100%}}"
                       "</style></head><body>\n<h1>Panel report: %1</h1>\n")
            .arg(Escaped(screen.name));
    // PixelFaultClass::None means that the panel meets no class, not that it has no faults, hence
    // the wording.
    html += QStringLiteral("<p class=\"verdict\">Pixel-fault class: %1</p>\n")
                .arg(tally.faultClass == PixelFaultClass::None
                         ? QStringLiteral("worse than class IV")
                         : QStringLiteral("class ") + PixelFaultClassName(tally.faultClass));
    html += QStringLiteral("<h2>Screen</h2><table>\n");
    html +=
        fact("Name", screen.name) + fact("Maker", screen.maker) + fact("Model", screen.model) +
        fact("Serial number", screen.serialNumber) +
        fact(
            "Device size",
            QStringLiteral("%1 x %2 pixels").arg(screen.deviceSize.width()).arg(screen.deviceSize.height())) +
        fact("Scale factor", QString::number(screen.scaleFactor)) +
        fact("Refresh rate", QStringLiteral("%1 Hz").arg(screen.refreshRate, 0, 'f', 2)) +
        fact("Date", report.date.toString(Qt::ISODate)) +
        fact("Program", QStringLiteral("Vistrel ") + report.programVersion);
    html += QStringLiteral("</table>\n<h2>Map of the panel</h2>\n") + PanelMap(report) +
            QStringLiteral("\n<h2>Defects</h2><table><tr><th>#</th><th>x</th><th>y</th><th>Kind</th>"
                           "<th>Found on pattern</th></tr>\n");
    // Same order and numbering as in PanelMap, so that row 3 is the ring labelled 3; sorting one
    // without the other would break the match.
    for (size_t i = 0; i < report.marks.size(); ++i) {
        const CDefectMark& mark = report.marks[i];
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>\n")
                    .arg(i + 1)
                    .arg(mark.at.x())
                    .arg(mark.at.y())
                    .arg(DefectKindName(mark.kind))
                    .arg(mark.pattern);
    }
    html += QStringLiteral("</table>\n<h2>Tally</h2><table><tr><th>Kind</th><th>Count</th>"
                           "<th>Per million pixels</th></tr>\n");
    // Kinds without a defect get a row too, with a count of 0.
    for (int i = 0; i < kDefectKinds; ++i) {
        const auto kind = static_cast<DefectKind>(i);
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                    .arg(DefectKindName(kind))
                    .arg(tally.perKind[i])
                    .arg(tally.PerMillion(kind), 0, 'f', 2);
    }
    html += QStringLiteral("</table>\n<p>Clusters (two or more defects within one 5 x 5 block): %1. "
                           "Class limits are per million pixels, scaled to this panel's %2 million pixels "
                           "and rounded down; stuck sub-pixels and other defects count as sub-pixel "
                           "faults.</p>\n</body></html>\n")
                .arg(tally.clusters)
                .arg(tally.megapixels, 0, 'f', 2);
    return html;
}

QString ReportBaseName(const QString& screenName, const QDateTime& date) {
    QString safe;
    for (const QChar c : screenName) {
        // Works on UTF-16 units: "HDMI-1 (left)" becomes "HDMI-1__left_", and a character stored
        // as a surrogate pair becomes two underscores. The limit of 128 is needed because
        // isLetterOrNumber() also accepts accented and non-Latin letters.
        safe +=
            (c.isLetterOrNumber() && c.unicode() < 128) || c == '-' || c == '_' || c == '.' ? c : QChar('_');
    }
    // Only an empty name gets here; one made up of replaced characters stays a row of underscores.
    if (safe.isEmpty()) {
        safe.prepend("screen");
    }
    // The name is pure ASCII by now, so cutting it at 64 cannot split a character. The date is
    // written without colons, which Windows forbids in file names, and two reports of one screen
    // within the same second get the same name.
    return QStringLiteral("vistrel-report-%1-%2").arg(safe.left(64), date.toString("yyyyMMdd-HHmmss"));
}

} // namespace vistrel
