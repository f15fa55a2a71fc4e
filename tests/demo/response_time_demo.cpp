// Opens the response-time dialog on its own, so an end-to-end test can drive it on a real X display.
#include "dialogs/response_time_dlg.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    auto* dialog = new CResponseTimeDlg;
    dialog->move(0, 0);
    dialog->show();
    // The dialog deletes itself on close; the last window closing ends the program.
    return app.exec();
}
