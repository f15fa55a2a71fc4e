#pragma once

#include "drawing/quillon.h"

#include <QFont>
#include <QString>
#include <QStringList>

class QPaintDevice;

namespace vistrel {

// The text helpers the text-drawing patterns share.

// A font of `family` at `points` (taken at 96 dpi on `device`), falling back to the generic sans-serif
// family when the font system cannot match `family`.
QFont CreateFontWithFallback(const QString& family, double points, FontStyle style,
                             const QPaintDevice* device);
// A prefix of `text` of at most `units` UTF-16 units that does not end in half a character.
QString WholeCharacterPrefix(const QString& text, qsizetype units);
// The lines of `text` (broken at CR, LF or CR LF), at most `maxLines` of them (at least one), each cut
// to at most `maxUnitsPerLine` UTF-16 units without splitting a character.
QStringList SplitTextLines(const QString& text, int maxLines, int maxUnitsPerLine);
// A number of decimal digits only (no sign, space or other character) up to `max`, with any number of
// leading zeros; false leaves `value`. The command line, the screen choice and the choices' --set values
// are read with it.
bool ParseWholeNumber(QStringView text, int max, int* value);

} // namespace vistrel
