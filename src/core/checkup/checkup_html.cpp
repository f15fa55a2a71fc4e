/*
 * Renders one checkup three ways: a self-contained HTML page, an HTML document for printing, and a
 * plain-text summary. The two HTML forms share CheckupBody, which strings together the verdict,
 * monitor, form and step parts; they differ in how photos are linked, in thumbnail size and in how
 * the pixel faults are listed. Values pass through Row and OrDash on their way into a table, which
 * is where they are escaped, so the functions that supply them return plain text. Verdicts,
 * tallies and signal checks are computed from the checkup on each call, with nothing cached
 * between renderings.
 */
#include "checkup/checkup_report.h"

#include "checkup/signal_checks.h"

#include <QStringList>

#include <cmath>

namespace vistrel {

namespace {

// Expects plain text and returns HTML. Text that is already escaped must not be passed in, or its
// ampersands would be escaped a second time.
QString OrDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("-") : text.toHtmlEscaped();
}

QString Row(const QString& label, const QString& value) {
    return QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n").arg(label.toHtmlEscaped(), OrDash(value));
}

// Minutes are not carried into hours, and seconds are padded to two digits: 125 gives "2 min 05 s"
// and 3725 gives "62 min 05 s".
QString Minutes(qint64 seconds) {
    return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar('0'));
}

// No patterns gives an empty string, which Row then shows as a dash.
QString PatternList(const std::vector<int>& patterns) {
    QStringList numbers;
    for (int pattern : patterns)
        numbers << QString::number(pattern);
    return numbers.join(QStringLiteral(", "));
}

// Names the CSS class of a step's result. CheckupHtml adds a colour for pass, minor and fail; the
// remaining results share "other", which gets none there. Renaming a class here means changing
// that style too.
QString ResultClass(StepResult result) {
    switch (result) {
    case StepResult::Pass:
        return QStringLiteral("pass");
    case StepResult::Minor:
        return QStringLiteral("minor");
    case StepResult::Fail:
        return QStringLiteral("fail");
    default:
        return QStringLiteral("other");
    }
}

// PixelFaultClass::None is the tally's answer when the faults exceed every class, not when there
// are no faults, so it is spelled out instead of being named.
QString FaultClassText(const CDefectTally& tally) {
    return tally.faultClass == PixelFaultClass::None
               ? QStringLiteral("worse than class IV")
               : QStringLiteral("class ") + PixelFaultClassName(tally.faultClass);
}

// The parts of a page both renderings share, each as an HTML table or paragraphs.
QString VerdictPart(const CCheckup& checkup) {
    const CheckupVerdict verdict = VerdictOf(checkup);
    QString html = QStringLiteral("<p class=\"verdict\">Verdict: %1</p>\n").arg(CheckupVerdictName(verdict));
    int judged = 0;
    QStringList failed;
    QStringList minor;
    for (int i = 0; i < kCheckupStepCount; ++i) {
        const StepResult result = checkup.steps[i].result;
        // Whatever is not None counts as judged, so the number can be larger than the passes,
        // minor faults and failures together.
        judged += result != StepResult::None ? 1 : 0;
        if (result == StepResult::Fail)
            failed << QLatin1String(kCheckupSteps[i].title);
        else if (result == StepResult::Minor)
            minor << QLatin1String(kCheckupSteps[i].title);
    }
    // This paragraph is built in pieces and stays open until the pixel-fault class closes it
    // below. With failures and minor faults it reads "... steps judged; failed: A, B; minor
    // faults: C. Pixel-fault class ...", and an empty list drops out along with its separator.
    html += QStringLiteral("<p>%1 of %2 steps judged").arg(judged).arg(kCheckupStepCount);
    if (!failed.isEmpty())
        html += QStringLiteral("; failed: ") + failed.join(QStringLiteral(", ")).toHtmlEscaped();
    if (!minor.isEmpty())
        html += QStringLiteral("; minor faults: ") + minor.join(QStringLiteral(", ")).toHtmlEscaped();
    const CDefectTally tally = TallyDefects(checkup.marks, checkup.screen.deviceSize);
    html += QStringLiteral(". Pixel-fault class (ISO 9241-307): %1.</p>\n").arg(FaultClassText(tally));
    html += QStringLiteral("<table>\n") + Row(QStringLiteral("Started"), ReportDateText(checkup.started)) +
            Row(QStringLiteral("Last changed"), ReportDateText(checkup.date)) +
            Row(QStringLiteral("Program"), QStringLiteral("Vistrel ") + checkup.programVersion) +
            QStringLiteral("</table>\n");
    return html;
}

QString FormPart(const CCheckup& checkup) {
    const CCheckupForm& form = checkup.form;
    return QStringLiteral("<table>\n") + Row(QStringLiteral("Panel type"), PanelTypeName(form.panelType)) +
           Row(QStringLiteral("Room"), RoomLightName(form.room)) +
           Row(QStringLiteral("Connection"), ConnectionName(form.connection)) +
           Row(QStringLiteral("Picture mode"), form.pictureMode) +
           Row(QStringLiteral("Brightness"), form.brightness) +
           Row(QStringLiteral("Order number"), form.orderNumber) +
           Row(QStringLiteral("Serial number"), form.serialNumber) + QStringLiteral("</table>\n");
}

QString MonitorPart(const CCheckup& checkup) {
    QString html = QStringLiteral("<table>\n");
    for (const auto& [label, value] : MonitorFacts(checkup.screen))
        html += Row(label, value);
    return html + QStringLiteral("</table>\n");
}

// The index, counted from 0, picks both the step's fixed description and its record, so the two
// arrays must stay in the same order. The heading and photos come from every step alike, while the
// step's tool decides which measured rows are added.
QString StepPart(const CCheckup& checkup, int index, PhotoLinks links, int thumbnail) {
    const CCheckupStep& step = kCheckupSteps[index];
    const CStepRecord& record = checkup.steps[index];
    QString html = QStringLiteral("<h3>%1. %2: <span class=\"%3\">%4</span></h3>\n")
                       .arg(step.number)
                       .arg(QString::fromLatin1(step.title).toHtmlEscaped(), ResultClass(record.result),
                            StepResultName(record.result));
    html += QStringLiteral("<table>\n");
    html += Row(QStringLiteral("Patterns shown"), PatternList(record.patternsShown));
    if (step.tool == StepTool::SignalFacts) {
        // The checks are run again on the stored screen and signal facts, so the table follows the
        // current rules of SignalChecks.
        for (const CSignalCheck& check : SignalChecks(checkup.screen, checkup.signal)) {
            html += Row(check.label, check.warning.isEmpty()
                                         ? check.found
                                         : check.found + QStringLiteral(". Warning: ") + check.warning);
        }
    }
    if (step.tool == StepTool::Motion) {
        // The two measures mark "not measured" differently. A rate must be above 0 to count, but 0
        // dropped frames is a real and good result, so only a negative count means there was no
        // measurement.
        const CMotionMeasure& motion = checkup.motion;
        html += Row(QStringLiteral("Measured refresh rate"),
                    motion.measuredRate > 0 ? QStringLiteral("%1 Hz").arg(motion.measuredRate, 0, 'f', 2)
                                            : QStringLiteral("not measured"));
        html += Row(QStringLiteral("Dropped frames"), motion.droppedFrames >= 0
                                                          ? QString::number(motion.droppedFrames)
                                                          : QStringLiteral("not measured"));
    }
    if (step.tool == StepTool::PixelHunt) {
        // The count is the number of marks, while the class also depends on the screen's size in
        // pixels, hence deviceSize.
        const CDefectTally tally = TallyDefects(checkup.marks, checkup.screen.deviceSize);
        html += Row(QStringLiteral("Pixel faults marked"), QString::number(checkup.marks.size()));
        html += Row(QStringLiteral("Pixel-fault class (ISO 9241-307)"), FaultClassText(tally));
    }
    // Walks the answers the step can have, not those recorded, so the rows keep a fixed order and
    // an unanswered one still appears with a dash.
    for (const CStepAnswer* answer : StepAnswers(step)) {
        const auto found = record.answers.find(QLatin1String(answer->key));
        html += Row(QLatin1String(answer->label), found == record.answers.end() ? QString() : found->second);
    }
    html += Row(QStringLiteral("Note"), record.note);
    html += Row(QStringLiteral("Time spent"), Minutes(record.secondsSpent));
    html += QStringLiteral("</table>\n");
    if (!record.photos.empty()) {
        html += QStringLiteral("<p class=\"photos\">");
        for (size_t i = 0; i < record.photos.size(); ++i) {
            const CCheckupPhoto& photo = record.photos[i];
            // A data URI carries the photo inside the page, which then needs no other file.
            // Otherwise only a name is written, and whatever renders the document must supply the
            // image under that same PhotoResource name.
            const QString source =
                links == PhotoLinks::DataUri
                    ? QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(photo.jpeg.toBase64())
                    : PhotoResource(step.number, int(i));
            // Fits the photo into a square of `thumbnail` pixels, limiting height as well as
            // width: in a 240 square, 1600 x 1200 is shown as 240 x 180 and 1200 x 1600 as 180 x
            // 240. A smaller photo is enlarged to fit. Only the shown size changes; the JPEG data
            // goes in whole.
            const QSize shown = photo.size.scaled(thumbnail, thumbnail, Qt::KeepAspectRatio);
            // The file name is filled in last, since a later arg call would replace any "%1" found
            // in it. Escaping also covers double quotes, which would otherwise end the alt
            // attribute.
            html += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4\"> ")
                        .arg(source)
                        .arg(shown.width())
                        .arg(shown.height())
                        .arg(photo.fileName.toHtmlEscaped());
        }
        html += QStringLiteral("</p>\n");
    }
    return html;
}

// The verdict, the monitor, the form and the steps, as the page and the printed document both show
// them; the steps' photos as `links`, at most `photoSize` pixels wide.
QString CheckupBody(const CCheckup& checkup, PhotoLinks links, int photoSize) {
    QString html = VerdictPart(checkup);
    html += QStringLiteral("<h2>Monitor</h2>\n") + MonitorPart(checkup);
    html += QStringLiteral("<h2>Form</h2>\n") + FormPart(checkup);
    html += QStringLiteral("<h2>Steps</h2>\n");
    for (int i = 0; i < kCheckupStepCount; ++i)
        html += StepPart(checkup, i, links, photoSize);
    return html;
}

} // namespace

// Returns label and value pairs in display order, as plain text that the caller escapes. An
// unknown value stays in the list as an empty string instead of being left out, so a reader can
// see that it was looked for.
std::vector<std::pair<QString, QString>> MonitorFacts(const CScreenFacts& facts) {
    std::vector<std::pair<QString, QString>> lines{
        {QStringLiteral("Maker"), facts.Maker()},
        {QStringLiteral("Model"), facts.Model()},
        {QStringLiteral("Serial number"), facts.SerialNumber()},
        {QStringLiteral("Output"), facts.name},
        {QStringLiteral("Mode in use"),
         QStringLiteral("%1 x %2 pixels").arg(facts.deviceSize.width()).arg(facts.deviceSize.height())},
        {QStringLiteral("Scale factor"), QString::number(facts.scaleFactor, 'g', 4)},
        {QStringLiteral("Nominal refresh rate"),
         facts.refreshRate > 0 ? QStringLiteral("%1 Hz").arg(facts.refreshRate, 0, 'f', 2) : QString()},
        {QStringLiteral("Colour depth"),
         facts.depth > 0
             ? QStringLiteral("%1 bits per pixel, %2 per colour").arg(facts.depth).arg(facts.BitsPerColor())
             : QString()},
    };
    // Without an EDID block there is nothing more to list. One row gives the reason, or "not read"
    // if none was noted, and the early return keeps the dereference below valid.
    if (!facts.edid) {
        lines.emplace_back(QStringLiteral("EDID"),
                           facts.edidNote.isEmpty() ? QStringLiteral("not read") : facts.edidNote);
        return lines;
    }
    const CEdid& edid = *facts.edid;
    lines.emplace_back(QStringLiteral("EDID maker id"), edid.maker);
    // Four hexadecimal digits with leading zeros, so a product code of 161 reads "00a1".
    lines.emplace_back(QStringLiteral("EDID product code"),
                       QStringLiteral("%1").arg(edid.productCode, 4, 16, QChar('0')));
    // A serial number of 0 is how EDID says that none is given, so it is shown as empty instead of
    // as a number.
    lines.emplace_back(QStringLiteral("EDID monitor name"), edid.name);
    lines.emplace_back(QStringLiteral("EDID serial number"),
                       edid.serialNumber ? QString::number(edid.serialNumber) : QString());
    lines.emplace_back(QStringLiteral("EDID serial text"), edid.serialText);
    // In EDID a week of 255 means that the year is a model year, not the year of manufacture.
    // Weeks 1 to 54 are shown with the year; any other value, 0 among them, leaves the year alone.
    lines.emplace_back(QStringLiteral("Made"),
                       edid.week == 255 ? QStringLiteral("model year %1").arg(edid.year)
                       : edid.week >= 1 && edid.week <= 54
                           ? QStringLiteral("week %1 of %2").arg(edid.week).arg(edid.year)
                           : QString::number(edid.year));
    lines.emplace_back(QStringLiteral("EDID version"),
                       QStringLiteral("%1.%2").arg(edid.version).arg(edid.revision));
    // QSize::isEmpty is true when either side is 0 or less, so half a mode is not printed.
    lines.emplace_back(QStringLiteral("Native mode"), edid.nativeSize.isEmpty()
                                                          ? QString()
                                                          : QStringLiteral("%1 x %2 at %3 Hz")
                                                                .arg(edid.nativeSize.width())
                                                                .arg(edid.nativeSize.height())
                                                                .arg(edid.nativeRefresh, 0, 'f', 2));
    QString physical;
    if (!edid.physicalSizeMm.isEmpty()) {
        // The diagonal by Pythagoras, from millimetres to inches: 598 x 336 mm gives about 685.9
        // mm, and divided by 25.4 that is 27.0 inches. Without a physical size the row stays
        // empty.
        const double inches = std::hypot(edid.physicalSizeMm.width(), edid.physicalSizeMm.height()) / 25.4;
        physical = QStringLiteral("%1 x %2 mm (%3 inch diagonal)")
                       .arg(edid.physicalSizeMm.width())
                       .arg(edid.physicalSizeMm.height())
                       .arg(inches, 0, 'f', 1);
    }
    lines.emplace_back(QStringLiteral("Physical size"), physical);
    lines.emplace_back(QStringLiteral("Bits per colour (EDID)"),
                       edid.bitsPerColor > 0 ? QString::number(edid.bitsPerColor) : QString());
    // The upper limit decides whether the range is known; a lower limit of 0 is still printed.
    lines.emplace_back(QStringLiteral("Vertical refresh range"),
                       edid.maxVerticalHz > 0
                           ? QStringLiteral("%1 to %2 Hz").arg(edid.minVerticalHz).arg(edid.maxVerticalHz)
                           : QString());
    return lines;
}

// The name ties an image tag to its picture, so whoever supplies the pictures must call this with
// the same numbers. StepPart passes the step's own number and the photo's index from 0: the first
// photo of step 3 is "vistrel-photo-3-0".
QString PhotoResource(int step, int photo) {
    return QStringLiteral("vistrel-photo-%1-%2").arg(step).arg(photo);
}

QString CheckupHtml(const CCheckup& checkup) {
    const QString title =
        QStringLiteral("%1 %2").arg(checkup.screen.Maker(), checkup.screen.Model()).trimmed();
    // The title is filled into each literal separately, and ReportStyle is joined on between them,
    // so no arg call ever runs over the style sheet and a percent sign in it would be left alone.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                                  "<title>Vistrel monitor checkup: %1</title><style>")
                       .arg(OrDash(title)) +
                   ReportStyle() +
                   QStringLiteral(".pass{color:#060}.minor{color:#850}.fail{color:#b00}"
                                  ".photos img{border:1px solid #888;margin:.2em}"
                                  "h3{margin-top:1.5em}"
                                  "</style></head><body>\n<h1>Monitor checkup: %1</h1>\n")
                       .arg(OrDash(title));
    // Photos are embedded, which keeps the page a single file that can be moved or sent by itself.
    html += CheckupBody(checkup, PhotoLinks::DataUri, 240);
    html += QStringLiteral("<h2>Pixels</h2>\n") +
            ReportHtmlFragment(checkup.PanelReport(), CReportHtmlParts{3, false});
    return html + QStringLiteral("</body></html>\n");
}

// The variant for printing. It carries its own short style instead of ReportStyle, and it refers
// to the photos and the pixel map by resource name, so it shows them only where the renderer
// provides those resources.
QString CheckupDocumentHtml(const CCheckup& checkup) {
    const QString title =
        QStringLiteral("%1 %2").arg(checkup.screen.Maker(), checkup.screen.Model()).trimmed();
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><style>"
                                  "th,td{padding:2px 6px;text-align:left}.verdict{font-size:x-large;"
                                  "font-weight:bold}</style></head><body>\n<h1>Monitor checkup: %1</h1>\n")
                       .arg(OrDash(title));
    html += CheckupBody(checkup, PhotoLinks::Resource, 160);
    const CDefectTally tally = TallyDefects(checkup.marks, checkup.screen.deviceSize);
    html += QStringLiteral("<h2>Pixels</h2>\n<p>Pixel-fault class (ISO 9241-307): %1. %2 faults on %3 "
                           "million pixels; clusters: %4.</p>\n")
                .arg(FaultClassText(tally))
                .arg(tally.Total())
                .arg(tally.megapixels, 0, 'f', 2)
                .arg(tally.clusters);
    // The map keeps the screen's proportions within 480 x 480: a 2560 x 1440 screen gives 480 x
    // 270.
    const QSize map = checkup.screen.deviceSize.scaled(480, 480, Qt::KeepAspectRatio);
    html += QStringLiteral("<p><img src=\"%1\" width=\"%2\" height=\"%3\"></p>\n")
                .arg(QLatin1String(kMapResource))
                .arg(map.width())
                .arg(map.height());
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\"><tr><th>Kind</th><th>Count</th>"
                           "<th>Per million pixels</th></tr>\n");
    // The rows come without their table, so the column headings written here must match the order
    // of cells that DefectTallyRows and DefectMarkRows produce.
    html += DefectTallyRows(tally);
    html += QStringLiteral("</table>\n<table border=\"1\" cellspacing=\"0\"><tr><th>#</th><th>x</th>"
                           "<th>y</th><th>Kind</th><th>Found on pattern</th></tr>\n");
    html += DefectMarkRows(checkup.marks);
    return html + QStringLiteral("</table>\n</body></html>\n");
}

// Plain text, so nothing is escaped. Each step takes one line, with its answers in brackets and
// its note after a dash.
QString CheckupSummaryText(const CCheckup& checkup) {
    const CScreenFacts& facts = checkup.screen;
    const CDefectTally tally = TallyDefects(checkup.marks, facts.deviceSize);
    QStringList lines;
    lines << QStringLiteral("Vistrel monitor checkup: %1").arg(CheckupVerdictName(VerdictOf(checkup)));
    lines << QStringLiteral("Monitor: %1 %2, serial %3, %4x%5")
                 .arg(facts.Maker(), facts.Model(),
                      checkup.form.serialNumber.isEmpty() ? QStringLiteral("-") : checkup.form.serialNumber)
                 .arg(facts.deviceSize.width())
                 .arg(facts.deviceSize.height());
    if (!checkup.form.orderNumber.isEmpty())
        lines << QStringLiteral("Order: %1").arg(checkup.form.orderNumber);
    lines << QStringLiteral("Panel %1, room %2, connection %3")
                 .arg(PanelTypeName(checkup.form.panelType), RoomLightName(checkup.form.room),
                      ConnectionName(checkup.form.connection));
    lines << QStringLiteral("Date: %1").arg(ReportDateText(checkup.date));
    for (int i = 0; i < kCheckupStepCount; ++i) {
        const CCheckupStep& step = kCheckupSteps[i];
        const CStepRecord& record = checkup.steps[i];
        QString line = QStringLiteral("%1. %2: %3")
                           .arg(step.number)
                           .arg(QLatin1String(step.title), StepResultName(record.result));
        QStringList answers;
        // Unlike the HTML tables, the summary leaves out answers that were not given, to keep the
        // line short.
        for (const CStepAnswer* answer : StepAnswers(step)) {
            const auto found = record.answers.find(QLatin1String(answer->key));
            if (found != record.answers.end())
                answers << QStringLiteral("%1 %2").arg(QLatin1String(answer->label), found->second);
        }
        // The pixel result joins the answers, so this step has a bracket even if no question was
        // answered. Two entries "A 1" and "B 2" come out as " (A 1; B 2)".
        if (step.tool == StepTool::PixelHunt)
            answers << QStringLiteral("%1 pixel faults, class %2 (ISO 9241-307)")
                           .arg(checkup.marks.size())
                           .arg(tally.faultClass == PixelFaultClass::None
                                    ? QStringLiteral("worse than IV")
                                    : PixelFaultClassName(tally.faultClass));
        if (!answers.isEmpty())
            line += QStringLiteral(" (") + answers.join(QStringLiteral("; ")) + ')';
        // simplified turns line breaks and runs of spaces into single spaces; a note of several
        // lines would otherwise break the rule of one line per step.
        if (!record.note.isEmpty())
            line += QStringLiteral(" - ") + record.note.simplified();
        lines << line;
    }
    return lines.join('\n') + '\n';
}

} // namespace vistrel
