/*
 * Picks one of two presenters at run time: on xcb X Present is taken unless the environment
 * variable or its own check rules it out, and the reason then ends up in the backing store
 * presenter's note.
 */
#include "present/presenter_factory.h"

#include "present/backing_store_presenter.h"
#ifdef VISTREL_X11_PRESENT
#include "present/x11_present_presenter.h"
#endif

#include <QGuiApplication>

namespace vistrel {

CPresenter* CreatePresenter(QWidget* widget) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return new CBackingStorePresenter(widget);
    QString why;
    // Tested before IsAvailable, so turning X Present off also skips the connection that check
    // opens.
    if (qEnvironmentVariable("VISTREL_PRESENTER") == QLatin1String("backing-store"))
        why = QStringLiteral("turned off by VISTREL_PRESENTER");
#ifdef VISTREL_X11_PRESENT
    else if (CX11PresentPresenter::IsAvailable(&why))
        return new CX11PresentPresenter(widget);
#else
    else
        why = QStringLiteral("built without it");
#endif
    auto* presenter = new CBackingStorePresenter(widget);
    presenter->SetNote(QStringLiteral("Presenter: window system copy (X Present unavailable: %1)").arg(why));
    return presenter;
}

} // namespace vistrel
