#pragma once

#include "display/window_keys.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QPainter;
class QRect;
class QScreen;

namespace vistrel {

class CFrameClock;

// The keys of the full-screen pattern window, and the two panels it can show over a pattern: the info
// panel (what is shown where) and the help panel (every key). The panels are drawn over the window
// only, never into the pattern's surface, so they appear in no render.
class CDisplayOverlay {
public:
    using CKey = CWindowKey;
    // Every key and mouse button of the window, in the order the help lists them.
    static constexpr auto& kKeys = kWindowKeys;
    static constexpr int kKeyCount = kWindowKeyCount;

    // The keys as indented lines for --help.
    static QString KeysHelpText();
    // Pattern number and title (with a note when its text is not drawn in the face it asks for), screen
    // name, device resolution, scale, nominal refresh rate, colour depth, and the refresh rate `measured`
    // from the display's frames (null where nothing measures it), then the `monitor` lines
    // (CScreenList::MonitorLines, which reads files: the caller reads them once per showing, not per paint).
    // With the format of the window's own surface, also how many bits per colour it holds.
    static QStringList InfoLines(int pattern, const QScreen* screen, const CFrameClock* measured,
                                 const QStringList& monitor, QImage::Format surface = QImage::Format_Invalid);
    // "Window surface: 8 bits per colour" or "... 10 bits ...", for a window surface of `format` on
    // platform `platform`, saying so where the platform's windows cannot have more.
    static QString SurfaceDepthText(QImage::Format format, const QString& platform);
    static QString MeasuredRateText(const CFrameClock* measured);
    // The keys, then the choices of `pattern` (none outside the table) with their keys.
    static QStringList HelpLines(int pattern = -1);

    // Draws the info panel at the top-left corner and the help panel in the middle of `area`, in device
    // pixels; `scale` sizes the text like the desktop's. Both return the box they covered.
    static QRect DrawInfo(QPainter& painter, const QRect& area, const QStringList& lines, double scale);
    static QRect DrawHelp(QPainter& painter, const QRect& area, const QStringList& lines, double scale);
    // The box DrawInfo covers, without drawing it.
    static QRect InfoBox(const QRect& area, const QStringList& lines, double scale);
    // Where `text`, the start of line `line` of a panel drawn as `box`, stands: for a mark after it.
    static QRect PanelTextRect(const QRect& box, int line, const QString& text, double scale);
    // Draws a status panel (the pixel hunt's) at the bottom-left corner of `area`, its lines wrapped to
    // stay within it.
    static QRect DrawStatus(QPainter& painter, const QRect& area, const QStringList& lines, double scale);
    // Draws a one-line note (a choice just changed) in the widest band of `area` outside `keepOut`, the
    // part a meter measures, its text made smaller to fit there; over the foot of `area` where no band is
    // left.
    static QRect DrawNote(QPainter& painter, const QRect& area, const QString& text, double scale,
                          const QRect& keepOut);
};

} // namespace vistrel
