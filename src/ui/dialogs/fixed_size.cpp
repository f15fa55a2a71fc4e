#include "dialogs/fixed_size.h"

#include <QEvent>
#include <QWidget>

namespace vistrel {

namespace {

constexpr Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;

class CFixedSizeKeeper : public QObject {
public:
    explicit CFixedSizeKeeper(QWidget* dialog) : QObject(dialog) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QWidget*>(watched);
        if (dialog && event->type() == QEvent::WindowStateChange && (dialog->windowState() & kLarger)) {
            // Undone at once: left for a later turn of the event loop, the window could commit a frame of
            // its fixed size in the maximised state, which a Wayland compositor ends the connection for.
            dialog->setWindowState(dialog->windowState() & ~kLarger);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void KeepFixedSize(QWidget* dialog) {
    new CFixedSizeKeeper(dialog);
}

} // namespace vistrel
