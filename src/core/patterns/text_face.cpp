#include "patterns/text_face.h"

#include "catalogue/pattern_table.h"

#include <QFont>
#include <QFontInfo>

#include <algorithm>
#include <iterator>

namespace vistrel {

namespace {

// The renderers that write with the face; a screen-ratio frame writes only when it has a name.
constexpr PatternRenderer kTextRenderers[] = {
    RenderMasterPattern, RenderColourBalance,   RenderBlendedColours,   RenderBlendedColoursVertical,
    RenderScreenRatio,   RenderLegibilityTiles, RenderLegibilityLadder, RenderMarqueeStill,
    RenderGamma,         RenderInversion,
};

std::function<QString()>& Resolver() {
    static std::function<QString()> resolver;
    return resolver;
}

} // namespace

QString CTextFace::ResolvedFamily() {
    if (Resolver())
        return Resolver()();
    return QFontInfo(QFont(QString::fromLatin1(kFamily))).family();
}

bool CTextFace::DrawsText(int pattern) {
    const CPatternRow* row = FindPatternRow(pattern);
    if (!row || std::find(std::begin(kTextRenderers), std::end(kTextRenderers), row->renderer) ==
                    std::end(kTextRenderers))
        return false;
    return row->renderer != RenderScreenRatio || (row->parameter.label && *row->parameter.label);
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
