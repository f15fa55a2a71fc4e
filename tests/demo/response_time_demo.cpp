// Opens the response-time dialog on its own, so an end-to-end test can drive it on a real X display.
// With --sync it ticks "Sync to display", and prints the sync status line when the dialog closes.
// With --maximise it asks to be maximised once shown, as the maximise button of Qt's own Wayland title
// bar does, and prints its size and every window state it then takes.
#include "demo_exit.h"
#include "dialogs/response_time_dlg.h"
#include "dialogs/sync_status_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>

using namespace vistrel;

namespace {

class CStatePrinter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            const auto* dialog = static_cast<QWidget*>(watched);
            std::printf("state %d %dx%d\n", int(dialog->windowState()), dialog->width(), dialog->height());
            std::fflush(stdout);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    auto* dialog = new CResponseTimeDlg;
    dialog->move(0, 0);
    if (app.arguments().contains("--sync")) {
        dialog->SyncBar()->SyncBox()->setChecked(true);
        QObject::connect(dialog, &QDialog::rejected, [dialog] {
            std::printf("status: %s\n", qPrintable(dialog->SyncBar()->StatusText()));
            std::fflush(stdout);
        });
    }
    dialog->show();
    CStatePrinter printer;
    if (app.arguments().contains("--maximise")) {
        QTimer::singleShot(0, dialog, [dialog, &printer] {
            std::printf("size %dx%d\n", dialog->width(), dialog->height());
            std::fflush(stdout);
            dialog->installEventFilter(&printer);
            dialog->windowHandle()->setWindowStates(Qt::WindowMaximized);
        });
    }
    // The dialog deletes itself on close; the last window closing ends the program.
    EndDemo(app.exec());
}
