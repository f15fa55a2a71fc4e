#include "present/presenter_factory.h"

#include "present/backing_store_presenter.h"
#include "present/x11_present_presenter.h"

#include <QGuiApplication>

namespace vistrel {

CPresenter* CreatePresenter(QWidget* widget, QString* note) {
    if (note)
        note->clear();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return new CBackingStorePresenter(widget);
    QString why;
    if (qEnvironmentVariable("VISTREL_PRESENTER") == QLatin1String("backing-store"))
        why = QStringLiteral("turned off by VISTREL_PRESENTER");
    else if (CX11PresentPresenter::IsAvailable(&why))
        return new CX11PresentPresenter(widget);
    if (note)
        *note = QStringLiteral("Presenter: window system copy (X Present unavailable: %1)").arg(why);
    return new CBackingStorePresenter(widget);
}

} // namespace vistrel
