#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vistrel {

// What the user saw at a defective pixel.
enum class DefectKind { Dark, Bright, StuckRed, StuckGreen, StuckBlue, Other };
constexpr int kDefectKinds = 6;

// The kind's name in reports ("dark", "stuck red"...) and back; no kind for an unknown name.
QString DefectKindName(DefectKind kind);
std::optional<DefectKind> DefectKindFromName(const QString& name);

// One marked defect: where it is in device pixels, what it is, and the pattern it was found on.
struct CDefectMark {
    QPoint at;
    DefectKind kind = DefectKind::Other;
    int pattern = 0;
};

// The pixel-fault classes are those of ISO 9241-307 (formerly ISO 13406-2), which panel makers quote.
// Their fault types: always lit, never lit, a sub-pixel fault. A mark of kind Other counts as a
// sub-pixel fault, the type with the loosest limits, so it never flatters the panel.
enum class FaultType { AlwaysLit, NeverLit, SubPixel };
FaultType FaultTypeOf(DefectKind kind);

// The pixel-fault classes I to IV, best first; a panel worse than class IV meets none.
enum class PixelFaultClass { I, II, III, IV, None };
QString PixelFaultClassName(PixelFaultClass faultClass);

// The most faults a class allows per million pixels, per type and per kind of cluster.
struct CFaultLimits {
    PixelFaultClass faultClass;
    int alwaysLit;
    int neverLit;
    int subPixel;
    int litOrUnlitClusters; // clusters holding two or more always-lit or never-lit faults
    int subPixelClusters;   // clusters holding a sub-pixel fault
};
// clang-format off
inline constexpr CFaultLimits kFaultLimits[] = {
    {PixelFaultClass::I,   0,   0,   0, 0,  0},
    {PixelFaultClass::II,  2,   2,   5, 0,  2},
    {PixelFaultClass::III, 5,  15,  50, 0,  5},
    {PixelFaultClass::IV,  50, 150, 500, 5, 50},
};
// clang-format on

// The side of the square block within which two or more faults make a cluster.
constexpr int kClusterBlock = 5;

// The marks of one screen counted as the pixel-fault classes count them. A class's limits are scaled to
// the screen's pixel count and rounded down, so a panel meets a class only when it is within the limit
// the count allows in whole faults (a 1920x1080 panel in class II: 4 always-lit faults).
struct CDefectTally {
    std::array<int, kDefectKinds> perKind{};
    int alwaysLit = 0;
    int neverLit = 0;
    int subPixel = 0;
    int clusters = 0; // groups of two or more marks that fit in one 5x5 block, wherever it lies
    int litOrUnlitClusters = 0;
    int subPixelClusters = 0;
    double megapixels = 0;
    PixelFaultClass faultClass = PixelFaultClass::I;

    int Total() const { return alwaysLit + neverLit + subPixel; }
    // Marks of `kind` per million pixels of the screen.
    double PerMillion(DefectKind kind) const;
};

// Tallies `marks` on a screen of `deviceSize`; marks outside the screen are not counted. Marks on the
// same pixel count once, with the kind marked last.
CDefectTally TallyDefects(const std::vector<CDefectMark>& marks, QSize deviceSize);

// The limit a class allows for `perMillion` on a screen of `megapixels`, rounded down.
int ScaledLimit(int perMillion, double megapixels);

} // namespace vistrel
