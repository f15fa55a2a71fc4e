/*
 * Tells which font family the text gets and words a warning when it is neither of the two
 * expected. MissingFaceNote judges by ResolvedFamily, which prefers a function held in one shared
 * static and otherwise asks Qt's font matching.
 */
#include "patterns/text_face.h"

#include <QFont>
#include <QFontInfo>

namespace vistrel {

namespace {

std::function<QString()>& Resolver() {
    static std::function<QString()> resolver;
    return resolver;
}

} // namespace

QString CTextFace::ResolvedFamily() {
    // Asked afresh on each call, so a resolver set later takes effect at once.
    if (Resolver())
        return Resolver()();
    return QFontInfo(QFont(QString::fromLatin1(kFamily))).family();
}

QString CTextFace::MissingFaceNote() {
    const QString family = ResolvedFamily();
    if (family == QLatin1String(kFamily) || family == QLatin1String(kTwin))
        return {};
    const QString drawn = family.isEmpty() ? QStringLiteral("Text finds no font")
                                           : QString("Text is drawn in %1, not in %2 or %3")
                                                 .arg(family, QLatin1String(kFamily), QLatin1String(kTwin));
    return drawn + QString(": install the package %1 for exact text").arg(QLatin1String(kPackage));
}

void CTextFace::SetResolver(std::function<QString()> resolver) {
    Resolver() = std::move(resolver);
}

} // namespace vistrel
