#include "defects/defect_tally.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace vistrel {

namespace {

const char* const kKindNames[kDefectKinds] = {"dark",        "bright",     "stuck red",
                                              "stuck green", "stuck blue", "other"};

// Groups marks (one per pixel, all on the screen) that share a 5x5 block: two marks do when neither
// coordinate differs by more than 4, and a group grows through its members. Returns each mark's group.
std::vector<int> GroupMarks(const std::vector<CDefectMark>& marks) {
    std::vector<int> parent(marks.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int i) {
        while (parent[i] != i) {
            i = parent[i] = parent[parent[i]];
        }
        return i;
    };
    // Marks sit one per pixel, so a 5x5 cell of the screen holds at most 25 and each mark meets only
    // the marks of its own and the eight neighbouring cells, however the marks lie.
    std::map<std::pair<int, int>, std::vector<int>> cells;
    const auto cellOf = [](QPoint at) {
        return std::make_pair(at.x() / kClusterBlock, at.y() / kClusterBlock);
    };
    for (size_t i = 0; i < marks.size(); ++i) {
        cells[cellOf(marks[i].at)].push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < marks.size(); ++i) {
        const QPoint a = marks[i].at;
        const auto [cx, cy] = cellOf(a);
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const auto cell = cells.find({cx + dx, cy + dy});
                if (cell == cells.end()) {
                    continue;
                }
                for (int j : cell->second) {
                    const QPoint b = marks[j].at;
                    if (std::abs(b.x() - a.x()) < kClusterBlock && std::abs(b.y() - a.y()) < kClusterBlock) {
                        parent[root(j)] = root(static_cast<int>(i));
                    }
                }
            }
        }
    }
    std::vector<int> group(marks.size());
    for (size_t i = 0; i < marks.size(); ++i) {
        group[i] = root(static_cast<int>(i));
    }
    return group;
}

} // namespace

QString DefectKindName(DefectKind kind) {
    return QString::fromLatin1(kKindNames[static_cast<int>(kind)]);
}

std::optional<DefectKind> DefectKindFromName(const QString& name) {
    for (int i = 0; i < kDefectKinds; ++i) {
        if (name == QLatin1String(kKindNames[i])) {
            return static_cast<DefectKind>(i);
        }
    }
    return std::nullopt;
}

FaultType FaultTypeOf(DefectKind kind) {
    switch (kind) {
    case DefectKind::Bright:
        return FaultType::AlwaysLit;
    case DefectKind::Dark:
        return FaultType::NeverLit;
    default:
        return FaultType::SubPixel;
    }
}

QString PixelFaultClassName(PixelFaultClass faultClass) {
    static const char* const names[] = {"I", "II", "III", "IV", "none"};
    return QString::fromLatin1(names[static_cast<int>(faultClass)]);
}

double CDefectTally::PerMillion(DefectKind kind) const {
    return megapixels > 0 ? perKind[static_cast<int>(kind)] / megapixels : 0;
}

int ScaledLimit(int perMillion, double megapixels) {
    // A hair of tolerance keeps exact products (2 x 2.5 MP) from rounding below themselves.
    return static_cast<int>(std::floor(perMillion * megapixels + 1e-9));
}

CDefectTally TallyDefects(const std::vector<CDefectMark>& marks, QSize deviceSize) {
    CDefectTally tally;
    tally.megapixels = double(std::max(0, deviceSize.width())) * std::max(0, deviceSize.height()) / 1e6;
    // One mark per pixel, the last one marked.
    std::map<std::pair<int, int>, CDefectMark> byPixel;
    const QRect screen(QPoint(0, 0), deviceSize);
    for (const CDefectMark& mark : marks) {
        if (screen.contains(mark.at)) {
            byPixel[{mark.at.x(), mark.at.y()}] = mark;
        }
    }
    std::vector<CDefectMark> counted;
    counted.reserve(byPixel.size());
    for (const auto& entry : byPixel) {
        counted.push_back(entry.second);
    }
    for (const CDefectMark& mark : counted) {
        ++tally.perKind[static_cast<int>(mark.kind)];
        switch (FaultTypeOf(mark.kind)) {
        case FaultType::AlwaysLit:
            ++tally.alwaysLit;
            break;
        case FaultType::NeverLit:
            ++tally.neverLit;
            break;
        case FaultType::SubPixel:
            ++tally.subPixel;
            break;
        }
    }
    // Per group: its size, its always-lit or never-lit faults, its sub-pixel faults.
    struct CGroup {
        int size = 0;
        int litOrUnlit = 0;
        int subPixel = 0;
    };
    std::map<int, CGroup> groups;
    const std::vector<int> group = GroupMarks(counted);
    for (size_t i = 0; i < counted.size(); ++i) {
        CGroup& g = groups[group[i]];
        ++g.size;
        ++(FaultTypeOf(counted[i].kind) == FaultType::SubPixel ? g.subPixel : g.litOrUnlit);
    }
    for (const auto& entry : groups) {
        const CGroup& g = entry.second;
        if (g.size < 2) {
            continue;
        }
        ++tally.clusters;
        tally.litOrUnlitClusters += g.litOrUnlit >= 2 ? 1 : 0;
        tally.subPixelClusters += g.subPixel >= 1 ? 1 : 0;
    }
    tally.faultClass = PixelFaultClass::None;
    for (const CFaultLimits& limits : kFaultLimits) {
        const auto within = [&](int count, int perMillion) {
            return count <= ScaledLimit(perMillion, tally.megapixels);
        };
        if (within(tally.alwaysLit, limits.alwaysLit) && within(tally.neverLit, limits.neverLit) &&
            within(tally.subPixel, limits.subPixel) &&
            within(tally.litOrUnlitClusters, limits.litOrUnlitClusters) &&
            within(tally.subPixelClusters, limits.subPixelClusters)) {
            tally.faultClass = limits.faultClass;
            break;
        }
    }
    return tally;
}

} // namespace vistrel
