#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace vistrel {

// The one font of the program's windows and dialogs: the 8-point dialog font (11 pixels), in the first
// of these families that the system has.
inline QFont DialogFont() {
    QFont font;
    font.setFamilies(QStringList{"Tahoma", "Arial", "Liberation Sans", "DejaVu Sans"});
    font.setPixelSize(11);
    return font;
}

// Turns the dialog units of a dialog template into pixels with fixed base units: 6x13 pixels for
// 8-point templates, 7x15 for 9-point ones. Edges are mapped one by one and rounded to the nearest
// pixel, so neighbouring controls keep their spacing.
class CDialogUnits {
public:
    constexpr CDialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}
    static constexpr CDialogUnits EightPoint() { return CDialogUnits(6, 13); }
    static constexpr CDialogUnits NinePoint() { return CDialogUnits(7, 15); }

    constexpr int X(int units) const { return Scale(units, m_baseX, 4); }
    constexpr int Y(int units) const { return Scale(units, m_baseY, 8); }
    constexpr QSize Size(int width, int height) const { return QSize(X(width), Y(height)); }
    constexpr QRect Rect(int left, int top, int width, int height) const {
        return QRect(QPoint(X(left), Y(top)), QPoint(X(left + width) - 1, Y(top + height) - 1));
    }

private:
    static constexpr int Scale(int units, int base, int divisor) {
        const int scaled = units * base;
        return scaled >= 0 ? (scaled + divisor / 2) / divisor : -((-scaled + divisor / 2) / divisor);
    }

    int m_baseX;
    int m_baseY;
};

} // namespace vistrel
