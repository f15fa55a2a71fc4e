// Opens the response-time dialog on its own, so an end-to-end test can drive it on a real X display.
// With --sync it ticks "Sync to display", and prints the sync status line when the dialog closes.
#include "dialogs/response_time_dlg.h"
#include "dialogs/sync_status_bar.h"

#include <QApplication>
#include <QCheckBox>

#include <cstdio>

using namespace vistrel;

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
    // The dialog deletes itself on close; the last window closing ends the program.
    return app.exec();
}
