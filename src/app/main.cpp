/*
 * Turns the command line into one mode, runs it and returns the exit status. For modes that need a
 * display, the environment is settled and checked before any Qt application object exists, because
 * Qt picks its platform while building that object. The switch finishes the self-contained modes.
 * The checkup, patch and pattern modes leave it and share one application, an optional screen and
 * a settings object that lives in main until the event loop ends.
 */
#include "browser/pattern_launch.h"
#include "catalogue/pattern_catalogue.h"
#include "cli/command_line.h"
#include "dialogs/response_time_dlg.h"
#include "display/screen_list.h"
#include "display_check.h"
#include "fullscreen/all_screens.h"
#include "fullscreen/checkup_session.h"
#include "fullscreen/demonstration_dlg.h"
#include "pattern_app.h"
#include "settings/settings_store.h"
#include "show/patch_generator.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

using namespace vistrel;

int main(int argc, char* argv[]) {
    const CCommandLine command = ParseArguments(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!command.error.isEmpty()) {
        err << "vistrel: " << command.error << " (see vistrel --help)\n";
        return kBadArgumentsStatus;
    }
    // Ties the windows to the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(VISTREL_APP_ID);
    using Mode = CCommandLine::Mode;
    // Listing the screens opens no window but still counts as needing a display, since the
    // platform is what reports them.
    const bool needsDisplay = command.mode != Mode::Help && command.mode != Mode::Version &&
                              command.mode != Mode::List && command.mode != Mode::Render &&
                              command.mode != Mode::Compare;
    if (needsDisplay) {
        // This goes before FindDisplayProblem, which reads the same variable. With DISPLAY unset
        // and WAYLAND_DISPLAY naming a compositor that answers, QT_QPA_PLATFORM becomes "wayland",
        // and the check then tries that platform alone, as Qt will.
        if (const QByteArray platform = ImpliedPlatform(); !platform.isEmpty())
            qputenv("QT_QPA_PLATFORM", platform);
        const QString problem = FindDisplayProblem();
        if (!problem.isEmpty()) {
            err << "vistrel: " << problem << '\n';
            return 1;
        }
    }

    switch (command.mode) {
    case CCommandLine::Mode::Help:
        out << UsageText();
        return 0;
    // Run takes the single-instance lock. The other modes do not go through it here, so they can
    // start beside an open browser.
    case CCommandLine::Mode::Browser: {
        QApplication app(argc, argv);
        CPatternApp::SetUpApplication();
        CPatternApp patternApp;
        return patternApp.Run();
    }
    case CCommandLine::Mode::Version:
        out << VersionText();
        return 0;
    case CCommandLine::Mode::List:
        PrintPatternList(out);
        return 0;
    case CCommandLine::Mode::Render: {
        // Rendering needs no display, and its only messages are its own.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Installed before the application is built, so messages from its start are filtered too.
        // Debug, info and warning messages are dropped.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "vistrel: %s\n", qPrintable(message));
        });
        QGuiApplication app(argc, argv);
        return RunRenderCommand(command, err);
    }
    case CCommandLine::Mode::Compare: {
        // Comparing needs no display either.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return RunCompareCommand(command, err);
    }
    case CCommandLine::Mode::ListScreens: {
        QGuiApplication app(argc, argv);
        const auto screens = QGuiApplication::screens();
        for (int i = 0; i < screens.size(); ++i) {
            out << CScreenList::Describe(i, screens[i]) << '\n';
            for (const QString& line : CScreenList::MonitorLines(screens[i]))
                out << '\t' << line << '\n';
        }
        return 0;
    }
    case CCommandLine::Mode::ResponseTime: {
        QApplication app(argc, argv);
        CPatternApp::SetUpApplication();
        // The dialog deletes itself when closed, and the last window closing ends the program.
        CSettingsStore settings;
        LaunchResponseTimeTest(new CResponseTimeDlg, &settings);
        return app.exec();
    }
    // These modes share the set-up after the switch. Naming them instead of using a default lets
    // the compiler warn when a new mode is not handled.
    case CCommandLine::Mode::Checkup:
    case CCommandLine::Mode::PatchClient:
    case CCommandLine::Mode::PatchServer:
    case CCommandLine::Mode::Pattern:
    case CCommandLine::Mode::SlideShow:
        break;
    }

    QApplication app(argc, argv);
    CPatternApp::SetUpApplication();
    // Null means that no screen was asked for and is passed on as such. A screen that was asked
    // for but not found ends the program instead of falling back to another.
    QScreen* screen = nullptr;
    if (!command.screen.isEmpty()) {
        QString error;
        screen = CScreenList::FindScreen(command.screen, &error);
        if (!screen) {
            err << "vistrel: " << error << '\n';
            return kBadArgumentsStatus;
        }
    }
    // As a render does, the window shows the defaults of empty settings and never writes them.
    CSettingsStore settings;
    settings.SetDefaultsWhenEmpty(true);
    if (command.mode == CCommandLine::Mode::Checkup) {
        // The checkup's window is the last to close, and that ends the program.
        QString error;
        // Only Resume can fill the error text. A checkup that does not start and leaves no text
        // ends quietly with status 0; one with a text prints it and ends with 1.
        const bool started =
            command.checkupFile.isEmpty()
                ? CCheckupSession::Start(nullptr, screen, &settings)
                : CCheckupSession::Resume(nullptr, command.checkupFile, screen, &settings, &error);
        if (!started) {
            if (!error.isEmpty())
                err << "vistrel: " << error << '\n';
            return error.isEmpty() ? 0 : 1;
        }
        return app.exec();
    }
    auto* window = new CDemonstrationDlg(&settings);
    // The text may hold several lines, and each gets its own prefix: "a\nb" prints as "vistrel: a"
    // and "vistrel: b".
    QObject::connect(window, &CDemonstrationDlg::PicturesNotDrawn, [](const QString& lines) {
        for (const QString& line : lines.split('\n'))
            QTextStream(stderr) << "vistrel: " << line << '\n';
    });
    if (command.mode == CCommandLine::Mode::PatchClient || command.mode == CCommandLine::Mode::PatchServer) {
        window->SetPatchMode();
        auto* generator = new CPatchGenerator(command.patch, window->Session(), window);
        generator->SetEcho([](const QString& line) { QTextStream(stderr) << "vistrel: " << line << '\n'; });
        QString error;
        // The generator needs a size in device pixels even when no screen was asked for, so the
        // primary screen stands in; with no screen at all it gets an empty QSize.
        QScreen* shown = screen ? screen : QGuiApplication::primaryScreen();
        if (!generator->Start(shown ? CScreenList::DeviceSize(shown) : QSize(), &error)) {
            err << "vistrel: " << error << '\n';
            delete window;
            return kBadArgumentsStatus;
        }
        // Where the generator waits, for scripts and peers started after it.
        out << generator->Source().StatusText() << '\n';
        // The stream is buffered and exec does not return until the program ends, so without the
        // flush a waiting script would not see the line.
        out.flush();
        window->ShowFullScreen(screen);
        return app.exec();
    }
    // The other screens' windows come once this one shows, after the photosensitivity notice if any.
    LaunchPattern(window, command.pattern, command.mode == CCommandLine::Mode::SlideShow, screen, &settings,
                  [window, &settings, all = command.allScreens] {
                      // This can run after LaunchPattern has returned, so the flag is copied into
                      // the lambda. The settings can stay a reference because they outlive exec.
                      if (all)
                          CAllScreens::Spread(window, &settings);
                  });
    return app.exec();
}
