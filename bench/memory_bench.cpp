// Peak resident memory of the program at 3840x2160, each case in a fresh process for a fresh user:
// - `vistrel --render all --size 3840x2160` (goal: under 200 MB);
// - the browser window plus one display window full screen on a 3840x2160 screen, after the pattern's
//   first paint and, for a pattern in a cycle group, once the group's next pattern is prepared (goal:
//   under 160 MB).
// The screen is an offscreen one of that size, so the numbers do not depend on the desktop at hand.
#include "browser/pattern_browser_dlg.h"
#include "catalogue/pattern_catalogue.h"
#include "fullscreen/demonstration_dlg.h"
#include "pattern_app.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <vector>

using namespace vistrel;

extern char** environ;

namespace {

const char* const kChild = "--child";
const QSize kScreen(3840, 2160);
QString g_self;

// Runs `arguments` to its end with the environment set up in main; its peak resident memory in MB, or
// a negative value when it could not run or failed.
double RunForPeakMegabytes(const std::vector<QByteArray>& arguments) {
    std::vector<char*> argv;
    for (const QByteArray& a : arguments)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

void BM_RenderAllPeakMemory(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        QTemporaryDir out;
        peak = RunForPeakMegabytes({VISTREL_PROGRAM, "--render", "all", "--size", "3840x2160", "--output",
                                    out.path().toLocal8Bit()});
        if (peak < 0) {
            state.SkipWithError("vistrel --render all failed");
            break;
        }
    }
    state.counters["peak_rss_MB"] = peak;
}
BENCHMARK(BM_RenderAllPeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BrowserAndPatternPeakMemory(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        QTemporaryDir user;
        peak = RunForPeakMegabytes({g_self.toLocal8Bit(), kChild, QByteArray::number(state.range(0)),
                                    user.filePath("Vistrel.conf").toLocal8Bit(), user.path().toLocal8Bit()});
        if (peak < 0) {
            state.SkipWithError("the child did not paint the pattern");
            break;
        }
    }
    state.counters["peak_rss_MB"] = peak;
}
// The master pattern, a slide, the size ladder and the marquee, which keeps its own pictures.
BENCHMARK(BM_BrowserAndPatternPeakMemory)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Arg(0)
    ->Arg(6)
    ->Arg(124)
    ->Arg(126);

// Starts the program up to the painted browser, opens pattern `argv[2]` and ends after its first paint
// and the preparation of the next pattern of its group.
int RunChild(int argc, char* argv[]) {
    QApplication app(argc, argv);
    CPatternApp patternApp(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    patternApp.SetMessageHandler([](const QString&) {});
    if (!patternApp.InitInstance())
        return 1;
    CPatternBrowserDlg* browser = patternApp.MainWindow();
    QElapsedTimer waited;
    waited.start();
    while (browser->PaintCount() == 0 && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    browser->OpenDisplayWindow(std::atoi(argv[2]));
    while ((!browser->DisplayWindow() || browser->DisplayWindow()->Surface().size() != kScreen) &&
           waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QApplication::processEvents();
    CDemonstrationDlg* display = browser->DisplayWindow();
    if (!display || display->Surface().size() != kScreen)
        return 1;
    // The next pattern of the group is prepared once the paint is over.
    const auto next = CPatternCatalogue::NextInCycle(display->Pattern());
    while (next && display->Preparer().Finish() != *next && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return !next || display->Preparer().Finish() == *next ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 5 && std::strcmp(argv[1], kChild) == 0)
        return RunChild(argc, argv);
    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    QTemporaryDir work;
    // Children get an offscreen screen of 3840x2160, a fresh user and no settings of yours.
    QFile screens(work.filePath("screens.json"));
    if (!screens.open(QIODevice::WriteOnly) ||
        screens.write(QString(R"({"screens": [{"name": "4K", "x": 0, "y": 0, "width": %1, "height": %2,)"
                              R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                          .arg(kScreen.width())
                          .arg(kScreen.height())
                          .toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write the screen configuration\n");
        return 1;
    }
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    qputenv("HOME", work.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", work.filePath("config").toLocal8Bit());
    const QString runtime = work.filePath("runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
