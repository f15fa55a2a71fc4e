// End-to-end latency of stepping through patterns: on a private 3840x2160 X server, vistrel shows the
// first pattern of a cycle group full screen; the benchmark presses Enter (through the XTEST extension,
// as a keyboard would) and times, with a steady clock, how long it takes until the next pattern's
// pixels are on the screen. It does so for every pattern of the group, several rounds, and prints the
// median and the worst per pattern and over all steps.
//
//   vistrel_latency_bench [--group N] [--rounds R]
//       N: any pattern of the cycle group to step through (default 122, the legibility group);
//       R: how many times the whole group is stepped through (default 5).
//
// What the screen should show comes from the program itself (`vistrel --render N`, for the same fresh
// user), so the benchmark knows each pattern's exact pixels. For each step it watches one small probe,
// the 32x32 tile where the two patterns differ most, read from the root window as often as the server
// answers, and stops the clock when the probe holds exactly the next pattern's pixels. Before the first
// step the whole screen must equal the render, which also shows that the probes can be trusted.
#include "catalogue/pattern_catalogue.h"
#include "xvfb_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>
#include <vector>

// The X headers come last: they define macros (None, Status, KeyPress, ...) that Qt's headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace vistrel;

namespace {

using Clock = std::chrono::steady_clock;

const QSize kScreen(3840, 2160);
constexpr int kProbe = 32;
constexpr int kStartTimeoutMs = 60000;
constexpr int kStepTimeoutMs = 10000;
// The program is left alone this long after a step's pixels appeared, so that it is idle when the
// next key comes, as it is for a person looking at the pattern.
constexpr auto kSettle = std::chrono::milliseconds(300);

struct CProbe {
    QRect rect;
    QImage expected; // the next pattern's pixels in `rect`
};

// The kProbe x kProbe tile where `from` and `to` differ in the most pixels; empty when they are equal.
QRect FindProbe(const QImage& from, const QImage& to) {
    const int columns = to.width() / kProbe;
    const int rows = to.height() / kProbe;
    std::vector<int> counts(size_t(columns) * rows, 0);
    for (int y = 0; y < rows * kProbe; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(to.constScanLine(y));
        for (int x = 0; x < columns * kProbe; ++x)
            counts[size_t(y / kProbe) * columns + x / kProbe] += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF);
    }
    const auto best = std::max_element(counts.begin(), counts.end());
    if (best == counts.end() || *best == 0)
        return QRect();
    const int tile = int(best - counts.begin());
    return QRect((tile % columns) * kProbe, (tile / columns) * kProbe, kProbe, kProbe);
}

// The root window's pixels through an X connection of the benchmark's own.
class CScreenReader {
public:
    explicit CScreenReader(Display* display) : m_display(display) {}

    // True when every pixel of `rect` on the screen equals `expected` (of rect's size).
    bool Shows(const QRect& rect, const QImage& expected) const {
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), rect.x(), rect.y(),
                                  unsigned(rect.width()), unsigned(rect.height()), AllPlanes, ZPixmap);
        if (!image)
            return false;
        bool same = true;
        for (int y = 0; same && y < rect.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            for (int x = 0; same && x < rect.width(); ++x)
                same = (XGetPixel(image, x, y) & 0xFFFFFF) == (line[x] & 0xFFFFFF);
        }
        XDestroyImage(image);
        return same;
    }

private:
    Display* m_display;
};

// Waits until `done` holds, asking as fast as the server answers; the time it took, or a negative
// value when `timeoutMs` passed first.
template <class Done> double WaitMs(Clock::time_point start, int timeoutMs, Done done) {
    for (;;) {
        if (done())
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (Clock::now() - start > std::chrono::milliseconds(timeoutMs))
            return -1;
        // Leaves the cores to the program between two reads.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintLine(const char* label, const std::vector<double>& times) {
    std::printf("%-12s %9.1f ms %9.1f ms %6zu\n", label, Median(times),
                *std::max_element(times.begin(), times.end()), times.size());
}

int Fail(const QString& why) {
    std::fprintf(stderr, "vistrel_latency_bench: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int start = 122;
    int rounds = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        bool ok = i + 1 < args.size() && (args[i] == "--group" || args[i] == "--rounds");
        if (ok) {
            const int value = args[i + 1].toInt(&ok);
            (args[i] == "--group" ? start : rounds) = value;
            ++i;
        }
        if (!ok || rounds < 1)
            return Fail("usage: vistrel_latency_bench [--group N] [--rounds R]");
    }
    // The group in the order Enter steps through it, from `start` on.
    std::vector<int> group{start};
    for (auto next = CPatternCatalogue::NextInCycle(start); next && *next != start;
         next = CPatternCatalogue::NextInCycle(*next))
        group.push_back(*next);
    if (group.size() < 2)
        return Fail(QString("pattern %1 is in no cycle group").arg(start));

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QDir(home.path()).mkdir("runtime");
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    std::map<int, QImage> renders;
    for (int pattern : group) {
        QProcess render;
        render.setProcessEnvironment(env);
        const QString file = home.filePath(QString("%1.png").arg(pattern));
        render.start(VISTREL_PROGRAM,
                     {"--render", QString::number(pattern), "--size",
                      QString("%1x%2").arg(kScreen.width()).arg(kScreen.height()), "--output", file});
        if (!render.waitForFinished(kStartTimeoutMs) || render.exitCode() != 0)
            return Fail(QString("vistrel --render %1 failed").arg(pattern));
        renders[pattern] = QImage(file).convertToFormat(QImage::Format_RGB32);
    }
    std::map<int, CProbe> probes; // by the pattern the step arrives at
    for (size_t i = 0; i < group.size(); ++i) {
        const int from = group[i];
        const int to = group[(i + 1) % group.size()];
        const QRect rect = FindProbe(renders[from], renders[to]);
        if (rect.isEmpty())
            return Fail(QString("patterns %1 and %2 look the same").arg(from).arg(to));
        probes[to] = {rect, renders[to].copy(rect)};
    }

    CXvfbSession x(kScreen);
    if (!x.Missing().isEmpty())
        return Fail(x.Missing());
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(qPrintable(x.Display())),
                                                              XCloseDisplay);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!display || !XTestQueryExtension(display.get(), &event, &error, &major, &minor))
        return Fail("the X server has no XTEST extension");
    const KeyCode enter = XKeysymToKeycode(display.get(), XK_Return);
    const CScreenReader screen(display.get());

    QProcess vistrel;
    QProcessEnvironment shown = x.Environment(home.path());
    shown.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    vistrel.setProcessEnvironment(shown);
    vistrel.setProcessChannelMode(QProcess::ForwardedChannels);
    vistrel.start(VISTREL_PROGRAM, {"--pattern", QString::number(group.front())});
    const QRect whole(QPoint(0, 0), kScreen);
    if (WaitMs(Clock::now(), kStartTimeoutMs, [&] { return screen.Shows(whole, renders[group.front()]); }) <
        0) {
        vistrel.kill();
        vistrel.waitForFinished();
        return Fail(QString("the screen never showed pattern %1 as --render draws it").arg(group.front()));
    }
    // The pointer rests in the middle of the window, which then has the keyboard.
    XWarpPointer(display.get(), 0, DefaultRootWindow(display.get()), 0, 0, 0, 0, kScreen.width() / 2,
                 kScreen.height() / 2);
    XSync(display.get(), False);
    std::this_thread::sleep_for(kSettle);

    std::map<int, std::vector<double>> times;
    std::vector<double> all;
    int failed = 0;
    for (int round = 0; round < rounds && !failed; ++round) {
        for (size_t i = 0; i < group.size(); ++i) {
            const int to = group[(i + 1) % group.size()];
            const CProbe& probe = probes[to];
            const Clock::time_point pressed = Clock::now();
            XTestFakeKeyEvent(display.get(), enter, True, CurrentTime);
            XTestFakeKeyEvent(display.get(), enter, False, CurrentTime);
            XFlush(display.get());
            const double ms =
                WaitMs(pressed, kStepTimeoutMs, [&] { return screen.Shows(probe.rect, probe.expected); });
            if (ms < 0) {
                failed = to;
                break;
            }
            times[to].push_back(ms);
            all.push_back(ms);
            std::this_thread::sleep_for(kSettle);
        }
    }
    vistrel.terminate();
    if (!vistrel.waitForFinished(5000)) {
        vistrel.kill();
        vistrel.waitForFinished();
    }
    if (failed)
        return Fail(
            QString("pattern %1 did not appear within %2 s of Enter").arg(failed).arg(kStepTimeoutMs / 1000));

    std::printf("Enter to the next pattern's pixels on a %dx%d screen, %d rounds:\n", kScreen.width(),
                kScreen.height(), rounds);
    std::printf("%-12s %12s %12s %6s\n", "", "median", "worst", "steps");
    for (int pattern : group)
        PrintLine(qPrintable(QString("pattern %1").arg(pattern)), times[pattern]);
    PrintLine("all", all);
    return 0;
}
