#include "drawing/text_helpers.h"

#include <QPaintDevice>
#include <QStringView>

#include <algorithm>

namespace vistrel {

QFont CreateFontWithFallback(const QString& family, double points, FontStyle style,
                             const QPaintDevice* device) {
    // The font system matches `family` through its substitutes ("Arial" finds a metric-compatible
    // face where Arial is missing); a family it cannot match at all falls back to the style hint's
    // generic sans-serif family.
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    if (family.trimmed().isEmpty())
        font.setFamily(font.defaultFamily());
    // Points are taken at 96 dots per inch whatever the device's own resolution.
    const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
    font.setPointSizeF(qMax(0.1, CQuillon::PointsToPixels(points) * 72.0 / dpi));
    font.setBold(style & FontStyleBold);
    font.setItalic(style & FontStyleItalic);
    CQuillon::MakeFontExact(font);
    return font;
}

QStringList SplitTextLines(const QString& text, int maxLines, int maxUnitsPerLine) {
    QStringList lines;
    maxLines = qMax(1, maxLines);
    qsizetype start = 0;
    qsizetype lineFeed = -1; // the first LF at or after `start`, once found
    for (;;) {
        // The first line break after `start`, found by the string's own fast search, so that a text of one
        // huge line is scanned at memory speed, and each character looked at about once.
        if (lineFeed < start) {
            lineFeed = text.indexOf('\n', start);
            if (lineFeed < 0)
                lineFeed = text.size();
        }
        qsizetype end = lineFeed;
        if (const qsizetype cr = QStringView(text).first(end).indexOf('\r', start); cr >= 0)
            end = cr;
        QString line = text.mid(start, qMin(end - start, qMax(0, maxUnitsPerLine) + 1));
        lines << WholeCharacterPrefix(line, maxUnitsPerLine);
        if (end >= text.size() || lines.size() >= maxLines)
            break;
        // "\r\n" is one line break.
        start = end + (text.at(end) == '\r' && end + 1 < text.size() && text.at(end + 1) == '\n' ? 2 : 1);
    }
    return lines;
}

QString WholeCharacterPrefix(const QString& text, qsizetype units) {
    if (text.size() <= units)
        return text;
    qsizetype n = qMax<qsizetype>(0, units);
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

bool ParseWholeNumber(QStringView text, int max, int* value) {
    // Digits only: toInt() would also take a sign, spaces around the number and other scripts' digits.
    if (text.isEmpty() ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
        return false;
    // Leading zeros change no number, however many: only the digits after them count towards the range.
    while (text.size() > 1 && text.front() == '0')
        text = text.sliced(1);
    if (text.size() > 9)
        return false;
    const int number = text.toInt();
    if (number > max)
        return false;
    *value = number;
    return true;
}

} // namespace vistrel
