#include "drawing/text_clusters.h"

#include <QTextBoundaryFinder>

namespace vistrel {

QStringView WholePrefix(QStringView text, qsizetype units) {
    if (text.size() <= units)
        return text;
    const qsizetype n = qMax<qsizetype>(0, units);
    return text.first(n > 0 && text.at(n - 1).isHighSurrogate() ? n - 1 : n);
}

QString CapClusters(QStringView text) {
    QString capped;
    capped.reserve(text.size());
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    qsizetype start = 0;
    qsizetype formatRun = 0; // format characters in a row up to `start`
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
        const QStringView cluster = text.sliced(start, end - start);
        formatRun =
            cluster.size() == 1 && cluster.at(0).category() == QChar::Other_Format ? formatRun + 1 : 0;
        if (formatRun <= kClusterUnits)
            capped += WholePrefix(cluster, kClusterUnits);
        start = end;
    }
    return capped;
}

} // namespace vistrel
