/*
 * Describes the connected screens for listings and finds the one a user or a window means. The
 * text functions read a QScreen directly, while MonitorLines and IdentifyLines go through
 * GatherScreenFacts to reach the EDID too. An index is a position in QGuiApplication::screens() at
 * the time of the call, so it may mean another screen once one is added or removed.
 */
#include "display/screen_list.h"

#include "display/edid.h"
#include "display/screen_facts.h"
#include "drawing/text_helpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <qpa/qplatformscreen.h>

#include <algorithm>
#include <cmath>

namespace vistrel {

namespace {

QString ShortNumber(double value) {
    // Rounds to two decimals, and the 'g' format drops trailing zeros: 59.9505 becomes "59.95" and
    // 60 stays "60".
    return QString::number(std::round(value * 100) / 100, 'g', 6);
}

QString ScreenNames() {
    QStringList names;
    const auto screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i)
        names << QString("%1 \"%2\"").arg(i).arg(screens[i]->name());
    return names.isEmpty() ? QStringLiteral("there are none") : "the screens are " + names.join(", ");
}

} // namespace

QSize CScreenList::DeviceSize(const QScreen* screen) {
    if (!screen)
        return {};
    // The platform's geometry is in its own pixels: device pixels where Qt scales (X11, Windows),
    // device-independent ones where the platform scales itself (Wayland, macOS) by a ratio that keeps
    // the product whole.
    const QPlatformScreen* platform = screen->handle();
    if (!platform)
        return (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
    // A platform geometry of 1920x1080 with a platform ratio of 2 gives 3840x2160. The ratio must
    // be the platform's own, as the QScreen's also includes Qt's scaling.
    return (QSizeF(platform->geometry().size()) * platform->devicePixelRatio()).toSize();
}

QString CScreenList::ScaleText(const QScreen* screen) {
    return screen ? ShortNumber(screen->devicePixelRatio()) : QString();
}

QString CScreenList::RefreshText(const QScreen* screen) {
    return screen ? ShortNumber(screen->refreshRate()) + " Hz" : QString();
}

QString CScreenList::MakerAndModel(const QScreen* screen) {
    if (!screen)
        return {};
    const QString maker = screen->manufacturer().trimmed();
    QString model = screen->model().trimmed();
    // Some platforms repeat the maker at the start of the model.
    if (!maker.isEmpty() && model.startsWith(maker))
        model = model.mid(maker.size()).trimmed();
    // The outer trim removes the space that join leaves when maker or model is empty.
    const QString both = QStringList{maker, model}.join(' ').trimmed();
    return both.isEmpty() ? QStringLiteral("-") : both;
}

// One line of tab-separated columns, with "-" for an empty name so that the column is not blank.
// `screen` must not be null, since its name is read directly.
QString CScreenList::Describe(int index, const QScreen* screen) {
    const QSize device = DeviceSize(screen);
    return QString("%1\t%2\t%3\t%4x%5\tscale %6\t%7")
        .arg(index)
        .arg(screen->name().isEmpty() ? QStringLiteral("-") : screen->name())
        .arg(MakerAndModel(screen))
        .arg(device.width())
        .arg(device.height())
        .arg(ScaleText(screen))
        .arg(RefreshText(screen));
}

QStringList CScreenList::MonitorLines(const QScreen* screen, const QString& drmRoot) {
    const CScreenFacts facts = GatherScreenFacts(screen, drmRoot);
    if (facts.edid)
        return DescribeEdid(*facts.edid, facts.deviceSize);
    // Off Linux nothing is read, and nothing is said.
    return facts.edidNote.isEmpty() ? QStringList() : QStringList{facts.edidNote};
}

QStringList CScreenList::IdentifyLines(int index, const QScreen* screen, const QString& drmRoot) {
    QStringList lines{QString::number(index)};
    if (!screen)
        return lines;
    if (!screen->name().isEmpty())
        lines << screen->name();
    const CScreenFacts facts = GatherScreenFacts(screen, drmRoot);
    // The platform's strings go through MakerAndModel, which drops a repeated maker; its "-" for
    // nothing known is left out below.
    const QString maker = facts.edid ? facts.Maker() + ' ' + facts.Model() : MakerAndModel(screen);
    if (maker != QLatin1String("-"))
        lines << maker;
    return lines;
}

QScreen* CScreenList::FindScreen(const QString& choice, QString* error) {
    const auto screens = QGuiApplication::screens();
    // A name wins over an index: a platform may call a screen "1". Separate X screens can share a name,
    // and then only an index tells them apart.
    QList<QScreen*> named;
    for (QScreen* screen : screens) {
        if (screen->name() == choice)
            named << screen;
    }
    // The name must match exactly, case included, unlike the looser comparison SameConnector
    // makes.
    if (named.size() == 1)
        return named.first();
    if (named.size() > 1) {
        if (error)
            *error = QString("%1 screens are named '%2', choose one by its index; %3")
                         .arg(named.size())
                         .arg(choice, ScreenNames());
        return nullptr;
    }
    int index = -1;
    // The limit is the last index in the list, and the lookup relies on an accepted number lying
    // within it.
    if (ParseWholeNumber(choice, int(screens.size()) - 1, &index))
        return screens[index];
    if (error)
        *error = QString("there is no screen '%1'; %2").arg(choice, ScreenNames());
    return nullptr;
}

QScreen* CScreenList::NextScreen(const QScreen* screen) {
    const auto screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return nullptr;
    // A null or unlisted screen gives index -1, so the next is the first one. With three screens
    // the last wraps round: (2 + 1) % 3 = 0.
    const int index = screens.indexOf(const_cast<QScreen*>(screen));
    return screens[(index + 1) % screens.size()];
}

QScreen* CScreenList::ScreenStoodOn(const QRect& frameGeometry, QScreen* reported) {
    // Wayland does not tell a window its place on the desktop, so the frame's position says
    // nothing there.
    if (QGuiApplication::platformName().startsWith("wayland"))
        return reported;
    // The centre decides for a window that spans two screens; when it lies on none, the reported
    // screen is kept.
    QScreen* holding = QGuiApplication::screenAt(frameGeometry.center());
    return holding ? holding : reported;
}

} // namespace vistrel
