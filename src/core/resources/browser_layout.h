#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vistrel {

// Dialog units of the browser's 8-point font (base units 6 x 13) to pixels.
constexpr QRect BrowserDialogUnits(int x, int y, int w, int h) {
    return QRect(x * 6 / 4, y * 13 / 8, w * 6 / 4, h * 13 / 8);
}

// Where the browser window puts its controls, in pixels of its 640 x 490 skin. The skin picture is drawn
// around these places, so both take them from here.
struct CBrowserLayout {
    static constexpr QSize kWindow{640, 490};
    static constexpr QRect kTree = BrowserDialogUnits(32, 35, 132, 195);
    static constexpr QRect kList = BrowserDialogUnits(173, 35, 216, 195);

    static constexpr QSize kSmallButton{21, 21};
    static constexpr QPoint kMinimize{575, 11};
    static constexpr QPoint kClose{600, 11};
    static constexpr QPoint kSettings{550, 11};
    static constexpr QPoint kMakerLink{33, 420};
    static constexpr QSize kMakerLinkSize{63, 65};
    static constexpr QPoint kSisterLink{544, 420};
    static constexpr QSize kSisterLinkSize{64, 65};
};

} // namespace vistrel
