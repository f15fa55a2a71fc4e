#include "patterns/text_face.h"

#include "patterns/blended_colors.h"
#include "patterns/chroma_check.h"
#include "patterns/color_balance_patches.h"
#include "patterns/color_depth.h"
#include "patterns/image_retention.h"
#include "patterns/legibility.h"
#include "patterns/level_steps.h"
#include "patterns/marquee.h"
#include "patterns/master_pattern.h"
#include "patterns/motion_tests.h"
#include "patterns/overscan_ruler.h"
#include "patterns/panel_inspection.h"
#include "patterns/range_marker.h"
#include "patterns/screen_ratio.h"
#include "patterns/subpixel_layout.h"

#include <QFont>
#include <QFontInfo>

#include <algorithm>
#include <iterator>

namespace vistrel {

namespace {

// The renderers that write with the face; a screen-ratio frame writes only when it has a name.
constexpr PatternRenderer kTextRenderers[] = {
    RenderMasterPattern, RenderColorBalance,    RenderBlendedColors,    RenderBlendedColorsVertical,
    RenderScreenRatio,   RenderLegibilityTiles, RenderLegibilityLadder, RenderMarqueeStill,
    RenderGamma,         RenderInversion,       RenderDepthRamps,       RenderFrameSkip,
    RenderMotionLanes,   RenderChromaCheck,     RenderLevelSteps,       RenderRangeMarker,
    RenderOverscanRuler, RenderSubpixelLayout,  RenderImageRetention,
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

bool CTextFace::DrawsText(PatternRenderer renderer, const CPatternParameter& parameter) {
    if (std::find(std::begin(kTextRenderers), std::end(kTextRenderers), renderer) == std::end(kTextRenderers))
        return false;
    return renderer != RenderScreenRatio || (parameter.label && *parameter.label);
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
