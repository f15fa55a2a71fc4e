// Opens a moving pattern as the command line does, after the photosensitivity notice, so an end-to-end
// test can watch the screen of a display server it cannot type into (weston's headless one). Frame Skip
// unless --pattern N is given. It prints "notice shown" once the notice is on screen and "window shown"
// once the pattern's window is; a line "ok" or "cancel" on its input answers the notice so, and the
// program ends when its windows are closed.
#include "browser/pattern_launch.h"
#include "demo_exit.h"
#include "dialogs/photosensitivity_notice.h"
#include "fullscreen/demonstration_dlg.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <cstdio>

using namespace vistrel;

namespace {

QMessageBox* FindNotice() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->windowTitle() == CPhotosensitivityNotice::kTitle)
            return box;
    }
    return nullptr;
}

bool IsExposed(const QWidget* widget) {
    return widget && widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed();
}

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int at = int(app.arguments().indexOf("--pattern"));
    const int pattern = at > 0 && at + 1 < app.arguments().size() ? app.arguments().at(at + 1).toInt() : 140;
    CSettingsStore settings;
    settings.SetDefaultsWhenEmpty(true);
    // A Cancel closes the window, which deletes itself.
    const QPointer<CDemonstrationDlg> window = new CDemonstrationDlg(&settings);
    LaunchPattern(window, pattern, false, nullptr, &settings);

    // What shows, told once each.
    bool noticeTold = false;
    bool windowTold = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!noticeTold && IsExposed(FindNotice())) {
            noticeTold = true;
            Say("notice shown");
        }
        if (!windowTold && IsExposed(window)) {
            windowTold = true;
            Say("window shown");
        }
    });
    watch.start(20);

    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 1;
    QSocketNotifier lines(0, QSocketNotifier::Read);
    QObject::connect(&lines, &QSocketNotifier::activated, [&] {
        const QByteArray line = input.readLine().trimmed();
        QMessageBox* notice = FindNotice();
        if (line.isEmpty() && input.atEnd())
            lines.setEnabled(false);
        if (!notice)
            return;
        if (line == "ok")
            notice->button(QMessageBox::Ok)->click();
        else if (line == "cancel")
            notice->button(QMessageBox::Cancel)->click();
    });
    EndDemo(app.exec());
}
