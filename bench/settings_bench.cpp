// One text change saved with a settings file of 400 MB (the program's entries and a section of filler
// entries): how long the window's thread is taken by the save (the call, and its processor time until
// the file is written), how long its event loop goes without turning meanwhile next to as long a time
// without a save (on a busy machine other processes make pauses too), and the process's peak resident
// memory against the file's size.
// Each case runs in a fresh process that reads the file, then saves:
// - "save": as the settings dialog saves, on the store's thread (goal: the window's thread never works on
//   it for more than 100 ms between two turns of its event loop; peak memory within twice the file);
// - "write": written on the window's thread and waited for, as start-up writes the defaults (memory
//   goal as above).
// Times are also given as ratios to one copy of the file's bytes in memory, timed in the same run.
#include "settings/settings_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace vistrel;

namespace {

const char* const kChild = "--child";
constexpr qint64 kFileSize = qint64(400) << 20;
constexpr double kGoalMs = 100;

// Resident memory of this process at its peak, in kilobytes.
long PeakKilobytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

bool MakeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray head =
        "[Version]\nVer=3.00.01\n\n[Path]\nLegibility1=THE OLD TEXT\nMarquee=MOVING\n\n[Filler]\n";
    if (file.write(head) != head.size())
        return false;
    QByteArray chunk;
    for (int i = 0; chunk.size() < (1 << 20); ++i)
        chunk += "entry" + QByteArray::number(i) + "=" + QByteArray(90, 'x') + "\n";
    for (qint64 written = head.size(); written < kFileSize; written += chunk.size()) {
        if (file.write(chunk) != chunk.size())
            return false;
    }
    return file.flush();
}

// Milliseconds of processor time this thread has used.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct CPauses {
    double wall = 0; // the longest time between two turns of the event loop
    double work = 0; // the most processor time the thread used between two turns
};

// The event loop's longest pauses while `busy` holds, ticking every 5 ms.
template <class Busy> CPauses LongestPauses(Busy busy) {
    QElapsedTimer sinceTick;
    double cpuAtTick = ThreadMilliseconds();
    CPauses longest;
    const auto tick = [&] {
        const double cpu = ThreadMilliseconds();
        longest.wall = std::max(longest.wall, sinceTick.nsecsElapsed() / 1e6);
        longest.work = std::max(longest.work, cpu - cpuAtTick);
        sinceTick.restart();
        cpuAtTick = cpu;
    };
    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        tick();
        if (!busy())
            loop.quit();
    });
    ticker.start();
    sinceTick.start();
    if (busy())
        loop.exec();
    tick();
    return longest;
}

// Reads the file, saves one change and prints "saved CALL_MS THREAD_MS PAUSE_MS IDLE_PAUSE_MS TOTAL_MS
// PEAK_KB": how long the call took, the processor time of the window's thread until the save ended,
// the event loop's longest pause meanwhile, its longest pause in as long a time without a save, the
// time until the save ended and the peak resident memory.
int RunChild(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool onThread = std::strcmp(argv[2], "save") == 0;
    const QString path = QString::fromLocal8Bit(argv[3]);
    CSettingsStore store{path};
    const QString old = store.ReadString("Path", "Legibility1");
    if (old.isEmpty())
        return 1;
    const QString text = old == "THE NEW TEXT" ? "THE OLD TEXT" : "THE NEW TEXT";
    bool failed = false;
    QObject::connect(&store, &CSettingsStore::SaveFailed, [&failed] { failed = true; });
    QElapsedTimer total;
    double call = 0;
    const double cpuBefore = ThreadMilliseconds();
    bool asked = false;
    bool started = false;
    const CPauses pause = LongestPauses([&] {
        if (!started) {
            started = true;
            total.start();
            asked = onThread ? store.SaveStrings("Path", {{"Legibility1", text}})
                             : store.WriteStrings("Path", {{"Legibility1", text}});
            call = total.nsecsElapsed() / 1e6;
        }
        return store.IsSaving();
    });
    const double all = total.nsecsElapsed() / 1e6;
    const double cpu = ThreadMilliseconds() - cpuBefore;
    // The same time without a save, at most 20 s: the pauses the machine's other work makes.
    QElapsedTimer idle;
    idle.start();
    const CPauses idlePause = LongestPauses([&] { return idle.elapsed() < std::min(all, 20000.0); });
    if (!asked || failed || CSettingsStore(path).ReadString("Path", "Legibility1") != text)
        return 1;
    std::printf("saved %.3f %.3f %.3f %.3f %.3f %.3f %ld\n", call, cpu, pause.work, pause.wall,
                idlePause.wall, all, PeakKilobytes());
    return 0;
}

// Milliseconds for one copy of `size` bytes in memory.
double TimeCopy(qint64 size) {
    std::vector<char> from(size_t(size), 'x');
    std::vector<char> to(static_cast<size_t>(size));
    std::memcpy(to.data(), from.data(), to.size()); // the pages are the process's before timing
    QElapsedTimer timer;
    timer.start();
    std::memcpy(to.data(), from.data(), to.size());
    const double ms = timer.nsecsElapsed() / 1e6;
    return ms + (to[size_t(size) - 1] == 'y' ? 1 : 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kChild) == 0)
        return RunChild(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const double copy = TimeCopy(kFileSize);
    std::printf("Reference: one copy of %lld MB in memory: %.1f ms\n", kFileSize >> 20, copy);
    bool met = true;
    for (const char* mode : {"save", "write"}) {
        const QString path = dir.filePath(QString(mode) + ".conf");
        if (!MakeFile(path)) {
            std::fprintf(stderr, "cannot make the settings file in %s\n", qPrintable(dir.path()));
            return 1;
        }
        const double fileMb = QFile(path).size() / 1048576.0;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {kChild, mode, path});
        const bool finished = child.waitForFinished(600000);
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        QFile::remove(path);
        if (!finished || child.exitCode() != 0 || fields.size() != 8 || fields[0] != "saved") {
            std::fprintf(stderr, "the %s case failed\n", mode);
            return 1;
        }
        const double call = fields[1].toDouble();
        const double cpu = fields[2].toDouble();
        const double work = fields[3].toDouble();
        const double pause = fields[4].toDouble();
        const double idlePause = fields[5].toDouble();
        const double all = fields[6].toDouble();
        const double peakMb = fields[7].toDouble() / 1024;
        const bool timeMet = std::strcmp(mode, "write") == 0 || (call <= kGoalMs && work <= kGoalMs);
        const bool memoryMet = peakMb <= 2 * fileMb;
        met = met && timeMet && memoryMet;
        std::printf(
            "%s, file %.0f MB:\n"
            "  the call takes the window's thread     %9.1f ms (%6.2fx)\n"
            "  its longest work between two turns     %9.1f ms (%6.2fx) %s\n"
            "  its processor time until saved         %9.1f ms (%6.2fx)\n"
            "  longest event loop pause               %9.1f ms (%6.2fx); as long without a save: %.1f ms\n"
            "  saved after                            %9.1f ms (%6.2fx)\n"
            "  peak resident memory                   %9.0f MB = %.2fx the file %s\n",
            mode, fileMb, call, call / copy, work, work / copy, timeMet ? "" : "OVER", cpu, cpu / copy, pause,
            pause / copy, idlePause, all, all / copy, peakMb, peakMb / fileMb, memoryMet ? "" : "OVER");
    }
    std::printf("Goal %s.\n", met ? "met" : "NOT met");
    return 0;
}
