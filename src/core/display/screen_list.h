#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

class QScreen;

namespace vistrel {

// The screens as the platform reports them: their size in device pixels, how they are named and listed,
// and how the user chooses one.
class CScreenList {
public:
    // The screen's size in device pixels, from the platform's own geometry. The logical size times the
    // scale factor can be a pixel off when the factor is fractional (1366 / 1.5 rounds to 911 logical
    // pixels, 1367 device pixels).
    static QSize DeviceSize(const QScreen* screen);
    // The screen's scale factor as "1", "1.25", "1.5" ...
    static QString ScaleText(const QScreen* screen);
    // The nominal refresh rate as "60 Hz", "59.95 Hz".
    static QString RefreshText(const QScreen* screen);
    // Maker and model where the platform knows them, else "-".
    static QString MakerAndModel(const QScreen* screen);
    // One line of --list-screens: index, name, maker and model, device resolution, scale, refresh.
    static QString Describe(int index, const QScreen* screen);
    // What the monitor on the screen's connector says of itself (its EDID, read from the kernel's DRM
    // folders under `drmRoot`), or one line saying why that is not known; nothing off Linux.
    static QStringList MonitorLines(const QScreen* screen,
                                    const QString& drmRoot = QStringLiteral("/sys/class/drm"));
    // What identifies the screen of index `index` to the user: its index, its name, and its maker and
    // model as its EDID gives them (read under `drmRoot`), else as the platform does; a line is left out
    // where nothing is known.
    static QStringList IdentifyLines(int index, const QScreen* screen,
                                     const QString& drmRoot = QStringLiteral("/sys/class/drm"));
    // The screen that `choice` names, by index or by the platform's name; null with `error` set to one
    // line naming the screens that exist when none matches or the name is shared.
    static QScreen* FindScreen(const QString& choice, QString* error);
    // The screen after `screen` in the platform's order, wrapping; `screen` itself when it is the only one.
    static QScreen* NextScreen(const QScreen* screen);
    // The screen a window stands on: the one holding the centre of its frame where the platform
    // places windows itself, else the one the platform reports (on Wayland a client cannot know its
    // own position).
    static QScreen* ScreenStoodOn(const QRect& frameGeometry, QScreen* reported);
};

} // namespace vistrel
