// Measures start-up: from starting a process that runs the program's start-up code to the first paint of
// the browser window, and the memory the process then holds. Each run is a fresh process for a fresh user.
// Uses the display in DISPLAY when there is one, else the offscreen platform.
#include "browser/pattern_browser_dlg.h"
#include "pattern_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

using namespace vistrel;

namespace {

const char* const kChild = "--child";

// Resident memory of this process in kilobytes: now and at its peak.
long Status(const char* key) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// The program's start-up up to the first paint of the browser; prints "painted RSS PEAK" and ends.
int RunChild(int argc, char* argv[]) {
    QApplication app(argc, argv);
    CPatternApp patternApp(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    patternApp.SetMessageHandler([](const QString&) {});
    if (!patternApp.InitInstance())
        return 1;
    while (patternApp.MainWindow()->PaintCount() == 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    std::printf("painted %ld %ld\n", Status("VmRSS:"), Status("VmHWM:"));
    std::fflush(stdout);
    return 0;
}

QString g_self;

void BM_StartUpToPaintedBrowser(benchmark::State& state) {
    double rss = 0;
    double peak = 0;
    for (auto _ : state) {
        QTemporaryDir user;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        child.start(g_self, {kChild, user.filePath("Vistrel.conf"), user.path()});
        QByteArray line;
        while (!line.contains('\n') && child.waitForReadyRead(10000))
            line += child.readAllStandardOutput();
        const double seconds = timer.nsecsElapsed() / 1e9;
        child.waitForFinished(10000);
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() != 3 || fields[0] != "painted") {
            state.SkipWithError("the child did not paint the browser");
            break;
        }
        rss = fields[1].toDouble() / 1024;
        peak = fields[2].toDouble() / 1024;
        state.SetIterationTime(seconds);
    }
    state.counters["rss_MB"] = rss;
    state.counters["peak_rss_MB"] = peak;
}
BENCHMARK(BM_StartUpToPaintedBrowser)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && std::strcmp(argv[1], kChild) == 0)
        return RunChild(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nPlatform: %s\n", qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
                                        ? "xcb (DISPLAY)"
                                        : qgetenv("QT_QPA_PLATFORM").constData());
    return 0;
}
