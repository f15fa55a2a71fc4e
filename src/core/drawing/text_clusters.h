#pragma once

#include <QString>
#include <QStringView>

namespace vistrel {

// Of one character with its marks (a grapheme cluster) at most this many UTF-16 units are laid out: a
// letter under thousands of marks takes seconds to shape and shows no more than under a few dozen. The
// same holds for a run of invisible format characters.
constexpr int kClusterUnits = 32;

// `text` with every character cut to its first kClusterUnits units with its marks, and every run of
// format characters without width (zero-width spaces, joiners, direction marks) to its first
// kClusterUnits, never inside a surrogate pair; unchanged when nothing is that long.
QString CapClusters(QStringView text);

} // namespace vistrel
