#include "drawing/text_clusters.h"

#include <QTextBoundaryFinder>

namespace vistrel {

namespace {

// The first `units` of `piece`, one fewer when that would split a surrogate pair.
QStringView Head(QStringView piece, qsizetype units) {
    if (piece.size() <= units)
        return piece;
    return piece.first(piece.at(units - 1).isHighSurrogate() ? units - 1 : units);
}

} // namespace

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
            capped += Head(cluster, kClusterUnits);
        start = end;
    }
    return capped;
}

} // namespace vistrel
