/*
 * Builds a standalone HTML page that sets two checkups side by side, as A and B, and marks the
 * rows where they differ. CompareHtml appends one CompareRow after another, so escaping, the dash
 * for an empty value and the highlighting are settled in one place. The steps are walked through
 * the shared kCheckupSteps table, which is why the same index means the same step on both sides.
 * Verdicts and pixel tallies are worked out afresh from the two checkups, which are only read.
 */
#include "checkup/checkup_report.h"

#include <QStringList>

namespace vistrel {

namespace {

QString CompareCell(const QString& text) {
    return QStringLiteral("<td>%1</td>").arg(text.isEmpty() ? QStringLiteral("-") : text.toHtmlEscaped());
}

// Compares the raw texts, before escaping and before an empty one turns into a dash. All four
// values go into one arg call, which fills the markers in a single pass, so a note holding "%3" is
// printed as typed.
QString CompareRow(const QString& label, const QString& a, const QString& b) {
    // Rows where the two differ stand out.
    return QStringLiteral("<tr%1><th>%2</th>%3%4</tr>\n")
        .arg(a == b ? QString() : QStringLiteral(" class=\"differs\""), label.toHtmlEscaped(), CompareCell(a),
             CompareCell(b));
}

// An answer that was not given comes back as a null string. QString treats that as equal to an
// empty one, so a row unanswered on both sides is not marked.
QString Answer(const CStepRecord& record, const char* key) {
    const auto found = record.answers.find(QLatin1String(key));
    return found == record.answers.end() ? QString() : found->second;
}

QString ClassText(const CDefectTally& tally) {
    return tally.faultClass == PixelFaultClass::None ? QStringLiteral("worse than IV")
                                                     : PixelFaultClassName(tally.faultClass);
}

} // namespace

QString CompareHtml(const CCheckup& a, const QString& nameA, const CCheckup& b, const QString& nameB) {
    // Trimmed because an empty maker or model would leave a stray space; with both empty the
    // result is empty and the cell shows a dash.
    const auto monitor = [](const CCheckup& checkup) {
        return QStringLiteral("%1 %2").arg(checkup.screen.Maker(), checkup.screen.Model()).trimmed();
    };
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<title>Vistrel checkups compared</title><style>") +
        ReportStyle() +
        QStringLiteral(".differs td{background:#fff3cd}</style></head><body>\n<h1>Checkups compared</h1>\n"
                       "<table>\n<tr><th></th><th>A</th><th>B</th></tr>\n");
    html += CompareRow(QStringLiteral("File"), nameA, nameB);
    html += CompareRow(QStringLiteral("Verdict"), CheckupVerdictName(VerdictOf(a)),
                       CheckupVerdictName(VerdictOf(b)));
    html += CompareRow(QStringLiteral("Monitor"), monitor(a), monitor(b));
    html += CompareRow(QStringLiteral("Serial number"), a.form.serialNumber, b.form.serialNumber);
    html += CompareRow(QStringLiteral("Order number"), a.form.orderNumber, b.form.orderNumber);
    html += CompareRow(QStringLiteral("Date"), ReportDateText(a.date), ReportDateText(b.date));
    html += CompareRow(
        QStringLiteral("Mode in use"),
        QStringLiteral("%1x%2").arg(a.screen.deviceSize.width()).arg(a.screen.deviceSize.height()),
        QStringLiteral("%1x%2").arg(b.screen.deviceSize.width()).arg(b.screen.deviceSize.height()));
    html += CompareRow(QStringLiteral("Panel type"), PanelTypeName(a.form.panelType),
                       PanelTypeName(b.form.panelType));
    html += CompareRow(QStringLiteral("Connection"), ConnectionName(a.form.connection),
                       ConnectionName(b.form.connection));
    html += QStringLiteral("</table>\n<h2>Steps</h2>\n<table>\n<tr><th>Step</th><th>A</th><th>B</th></tr>\n");
    for (int i = 0; i < kCheckupStepCount; ++i) {
        const CCheckupStep& step = kCheckupSteps[i];
        const CStepRecord& ra = a.steps[i];
        const CStepRecord& rb = b.steps[i];
        html += CompareRow(QStringLiteral("%1. %2").arg(step.number).arg(QLatin1String(step.title)),
                           StepResultName(ra.result), StepResultName(rb.result));
        for (const CStepAnswer* answer : StepAnswers(step))
            html += CompareRow(QStringLiteral("%1. %2").arg(step.number).arg(QLatin1String(answer->label)),
                               Answer(ra, answer->key), Answer(rb, answer->key));
        // Answers get a row even when neither side has one, but a note row appears only if at
        // least one side wrote something.
        if (!ra.note.isEmpty() || !rb.note.isEmpty())
            html += CompareRow(QStringLiteral("%1. Note").arg(step.number), ra.note, rb.note);
    }
    const CDefectTally ta = TallyDefects(a.marks, a.screen.deviceSize);
    const CDefectTally tb = TallyDefects(b.marks, b.screen.deviceSize);
    html += QStringLiteral("</table>\n<h2>Pixels</h2>\n<table>\n<tr><th></th><th>A</th><th>B</th></tr>\n");
    html += CompareRow(QStringLiteral("Pixel-fault class (ISO 9241-307)"), ClassText(ta), ClassText(tb));
    // The loop index is cast to DefectKind and also indexes perKind, so the kinds must run from 0
    // to kDefectKinds - 1 without a gap.
    for (int k = 0; k < kDefectKinds; ++k) {
        html += CompareRow(DefectKindName(DefectKind(k)), QString::number(ta.perKind[k]),
                           QString::number(tb.perKind[k]));
    }
    html +=
        CompareRow(QStringLiteral("Clusters"), QString::number(ta.clusters), QString::number(tb.clusters));
    return html + QStringLiteral("</table>\n</body></html>\n");
}

} // namespace vistrel
