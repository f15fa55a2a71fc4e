// End-to-end latency of stepping through patterns: on a private 3840x2160 X server, vistrel shows the
// first pattern of a cycle group full screen; the benchmark presses Enter (through the XTEST extension,
// as a keyboard would) and times, with a steady clock, how long it takes until the next pattern's
// pixels are on the screen. It does so for every pattern of the group, several rounds, and prints the
// median and the worst per pattern and over all steps, in ms and as a ratio to a 3840x2160 fill timed in
// the same run.
//
//   vistrel_latency_bench [--group N|all] [--rounds R] [--program PATH] [--help]
//       N: any pattern of the cycle group to step through (default 122, the legibility group); all:
//          every cycle group in turn, one line each, then a summary line over every step; and how long
//          the program takes to end after its last window closes (Esc, a right click, SIGTERM, the
//          response-time test's Esc, the browser closed);
//       R: how many times each group is stepped through (default 5);
//       PATH: the vistrel program to measure (default the one built beside the benchmark), to compare
//          builds with the same benchmark.
//
// What the screen should show comes from the program itself (`vistrel --render N`, for the same fresh
// user), so the benchmark knows each pattern's exact pixels. For each step it watches one small probe,
// the 32x32 tile where the two patterns differ most, read from the root window as often as the server
// answers, and stops the clock when the probe holds exactly the next pattern's pixels. Before the first
// step the whole screen must equal the render, which also shows that the probes can be trusted.
//
// It also times what any step costs at least, in the same units: one copy of a
// full-screen frame in memory (a finished frame into the image the X server reads) and the X server's
// own copy of a full-screen shared-memory image into a window (as Qt's backing store flushes one).
#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_table.h"
#include "settings/motion_settings.h"
#include "settings/settings_store.h"
#include "xvfb_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <vector>

// The X headers come last: they define macros (None, Status, KeyPress, ...) that Qt's headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <sys/ipc.h>
#include <sys/shm.h>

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

double Worst(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// One fill of a 3840x2160 surface, the unit the goals are set in: the median of several, timed here.
double FillMs() {
    QImage surface(kScreen, QImage::Format_RGB32);
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        const Clock::time_point start = Clock::now();
        surface.fill(QColor(0x7F, 0x7F, 0x7F));
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return Median(times);
}

// One copy of a full-screen frame into another, warm image: the median of several, in ms.
double CopyMs() {
    QImage from(kScreen, QImage::Format_RGB32);
    QImage to(kScreen, QImage::Format_RGB32);
    from.fill(QColor(0x7F, 0x7F, 0x7F));
    to.fill(Qt::black);
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        const Clock::time_point start = Clock::now();
        std::memcpy(to.bits(), from.constBits(), size_t(from.sizeInBytes()));
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return Median(times);
}

// The X server's copy of a full-screen shared-memory image into a shown window of that size, less a
// bare round trip: the median of several, in ms; negative when shared memory is not to be had.
double ServerCopyMs(const QString& displayName) {
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(qPrintable(displayName)),
                                                              XCloseDisplay);
    Display* x = display.get();
    if (!x || !XShmQueryExtension(x))
        return -1;
    const int screen = DefaultScreen(x);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window window =
        XCreateWindow(x, RootWindow(x, screen), 0, 0, unsigned(kScreen.width()), unsigned(kScreen.height()),
                      0, CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(x, window);
    XShmSegmentInfo segment{};
    XImage* image = XShmCreateImage(x, DefaultVisual(x, screen), unsigned(DefaultDepth(x, screen)), ZPixmap,
                                    nullptr, &segment, unsigned(kScreen.width()), unsigned(kScreen.height()));
    const size_t bytes = image ? size_t(image->bytes_per_line) * size_t(image->height) : 0;
    segment.shmid = image ? shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600) : -1;
    segment.shmaddr = segment.shmid < 0 ? nullptr : static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    if (segment.shmaddr == reinterpret_cast<char*>(-1))
        segment.shmaddr = nullptr;
    if (segment.shmid >= 0)
        shmctl(segment.shmid, IPC_RMID, nullptr); // goes with the last detach
    double ms = -1;
    if (segment.shmaddr && XShmAttach(x, &segment)) {
        image->data = segment.shmaddr;
        std::memset(image->data, 0x7F, bytes);
        const GC gc = XCreateGC(x, window, 0, nullptr);
        XSync(x, False);
        std::vector<double> puts;
        std::vector<double> trips;
        for (int i = 0; i < 9; ++i) {
            Clock::time_point start = Clock::now();
            XShmPutImage(x, window, gc, image, 0, 0, 0, 0, unsigned(kScreen.width()),
                         unsigned(kScreen.height()), False);
            XSync(x, False);
            puts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            start = Clock::now();
            XSync(x, False);
            trips.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        ms = Median(puts) - Median(trips);
        XFreeGC(x, gc);
        XShmDetach(x, &segment);
        XSync(x, False);
    }
    if (image) {
        image->data = nullptr;
        XDestroyImage(image);
    }
    if (segment.shmaddr)
        shmdt(segment.shmaddr);
    XDestroyWindow(x, window);
    XSync(x, False);
    return ms;
}

int Fail(const QString& why) {
    std::fprintf(stderr, "vistrel_latency_bench: %s\n", qPrintable(why));
    return 1;
}

// A cycle group in the order Enter steps through it, from `start` on; empty when it is in none.
std::vector<int> GroupFrom(int start) {
    std::vector<int> group{start};
    for (auto next = CPatternCatalogue::NextInCycle(start); next && *next != start;
         next = CPatternCatalogue::NextInCycle(*next))
        group.push_back(*next);
    return group.size() < 2 ? std::vector<int>() : group;
}

// Whether `group` moves: no still render of it stands on the screen for a probe to find.
bool IsMovingGroup(const std::vector<int>& group) {
    return std::any_of(group.begin(), group.end(), [](int pattern) { return IsMovingPattern(pattern); });
}

// Every cycle group, by its first number.
std::vector<std::vector<int>> AllGroups() {
    std::vector<std::vector<int>> groups;
    std::set<int> seen;
    for (int p = 0; p <= kLastPattern; ++p) {
        if (seen.count(p))
            continue;
        std::vector<int> group = GroupFrom(p);
        seen.insert(group.begin(), group.end());
        if (!group.empty())
            groups.push_back(std::move(group));
    }
    return groups;
}

// A fresh user of the program's own, and the renders of that user's patterns.
class CUser {
public:
    CUser() {
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("HOME", m_home.path());
        m_env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        m_env.insert("XDG_RUNTIME_DIR", m_home.filePath("runtime"));
        m_env.insert("QT_QPA_PLATFORM", "offscreen");
        QDir(m_home.path()).mkdir("runtime");
        QFile::setPermissions(m_home.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString Home() const { return m_home.path(); }
    QString Runtime() const { return m_home.filePath("runtime"); }
    QString SettingsFile() const { return m_home.filePath("config/Corvalyx/Vistrel.conf"); }

    // `vistrel --render` of `patterns` (every one when empty) at the screen's size; false when it failed.
    bool Render(const QString& program, const std::vector<int>& patterns, std::map<int, QImage>& renders) {
        const QString size = QString("%1x%2").arg(kScreen.width()).arg(kScreen.height());
        const auto run = [&](const QString& what, const QString& output) {
            QProcess render;
            render.setProcessEnvironment(m_env);
            render.start(program, {"--render", what, "--size", size, "--output", output});
            return render.waitForFinished(10 * kStartTimeoutMs) &&
                   render.exitStatus() == QProcess::NormalExit && render.exitCode() == 0;
        };
        if (patterns.empty() && !run("all", m_home.filePath("renders")))
            return false;
        for (int p = 0; p <= kLastPattern; ++p) {
            const bool wanted = patterns.empty() || std::count(patterns.begin(), patterns.end(), p);
            if (!wanted)
                continue;
            QString file = m_home.filePath(QString("renders/%1.png").arg(p, 3, 10, QChar('0')));
            if (!patterns.empty()) {
                file = m_home.filePath(QString("%1.png").arg(p));
                if (!run(QString::number(p), file))
                    return false;
            }
            renders[p] = QImage(file).convertToFormat(QImage::Format_RGB32);
        }
        return true;
    }

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_env;
};

// The program on the benchmark's X server, with the keyboard and mouse the benchmark works.
class CSession {
public:
    explicit CSession(CXvfbSession& x)
        : m_x(x), m_display(XOpenDisplay(qPrintable(x.Display())), XCloseDisplay) {}

    bool HasInput() {
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        return m_display && XTestQueryExtension(m_display.get(), &event, &error, &major, &minor);
    }
    Display* X() const { return m_display.get(); }
    CScreenReader Screen() const { return CScreenReader(m_display.get()); }

    void Start(const QString& program, const CUser& user, const QStringList& arguments) {
        QProcessEnvironment shown = m_x.Environment(user.Home());
        shown.insert("XDG_RUNTIME_DIR", user.Runtime());
        m_program.setProcessEnvironment(shown);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start(program, arguments);
        m_program.waitForStarted(kStartTimeoutMs);
    }
    // The pointer rests in the middle of the screen, over a full-screen window that then has the keyboard.
    void RestPointer() {
        XWarpPointer(X(), 0, DefaultRootWindow(X()), 0, 0, 0, 0, kScreen.width() / 2, kScreen.height() / 2);
        XSync(X(), False);
    }
    void Press(KeySym key) {
        const KeyCode code = XKeysymToKeycode(X(), key);
        XTestFakeKeyEvent(X(), code, True, CurrentTime);
        XTestFakeKeyEvent(X(), code, False, CurrentTime);
        XFlush(X());
    }
    void Click(unsigned button) {
        XTestFakeButtonEvent(X(), button, True, CurrentTime);
        XTestFakeButtonEvent(X(), button, False, CurrentTime);
        XFlush(X());
    }
    // The shown top-level window named `title`; 0 when there is none.
    Window FindWindow(const char* title) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(X(), DefaultRootWindow(X()), &root, &parent, &children, &count))
            return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes{};
            char* name = nullptr;
            if (XGetWindowAttributes(X(), children[i], &attributes) && attributes.map_state == IsViewable &&
                XFetchName(X(), children[i], &name) && name) {
                if (QByteArray(name) == title)
                    found = children[i];
                XFree(name);
            }
        }
        if (children)
            XFree(children);
        return found;
    }
    // Asks `window` to close, as a window manager's close button does.
    void CloseWindow(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(X(), "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(X(), "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(X(), window, False, NoEventMask, &event);
        XFlush(X());
    }
    void Terminate() { ::kill(pid_t(m_program.processId()), SIGTERM); }
    // Milliseconds from `since` to the program's end; negative when it did not end within 5 s.
    double WaitForEnd(Clock::time_point since) {
        if (!m_program.waitForFinished(5000))
            return -1;
        return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
    }
    void Stop() {
        if (m_program.state() == QProcess::NotRunning)
            return;
        m_program.kill();
        m_program.waitForFinished();
    }
    ~CSession() { Stop(); }

private:
    CXvfbSession& m_x;
    std::unique_ptr<Display, int (*)(Display*)> m_display;
    QProcess m_program;
};

// The ways the last window closes, each timed to the program's end.
enum class Close { Esc, RightClick, Terminate };
const char* const kCloseNames[] = {"Esc", "right click", "SIGTERM"};

struct CGroupRun {
    std::map<int, std::vector<double>> times; // by the pattern the step arrives at
    std::vector<double> all;
    double exitMs = -1;
};

// Steps `rounds` times through `group` in a fresh program, then closes its window the `close` way.
std::optional<CGroupRun> RunGroup(CXvfbSession& x, const QString& program, const CUser& user,
                                  const std::vector<int>& group, std::map<int, QImage>& renders, int rounds,
                                  Close close, QString* error) {
    std::map<int, CProbe> probes;
    for (size_t i = 0; i < group.size(); ++i) {
        const int from = group[i];
        const int to = group[(i + 1) % group.size()];
        const QRect rect = FindProbe(renders[from], renders[to]);
        if (rect.isEmpty()) {
            *error = QString("patterns %1 and %2 look the same").arg(from).arg(to);
            return std::nullopt;
        }
        probes[to] = {rect, renders[to].copy(rect)};
    }
    CSession session(x);
    if (!session.HasInput()) {
        *error = "the X server has no XTEST extension";
        return std::nullopt;
    }
    const CScreenReader screen = session.Screen();
    session.Start(program, user, {"--pattern", QString::number(group.front())});
    const QRect whole(QPoint(0, 0), kScreen);
    if (WaitMs(Clock::now(), kStartTimeoutMs, [&] { return screen.Shows(whole, renders[group.front()]); }) <
        0) {
        *error = QString("the screen never showed pattern %1 as --render draws it").arg(group.front());
        return std::nullopt;
    }
    session.RestPointer();
    std::this_thread::sleep_for(kSettle);

    CGroupRun run;
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < group.size(); ++i) {
            const int to = group[(i + 1) % group.size()];
            const CProbe& probe = probes[to];
            const Clock::time_point pressed = Clock::now();
            session.Press(XK_Return);
            const double ms =
                WaitMs(pressed, kStepTimeoutMs, [&] { return screen.Shows(probe.rect, probe.expected); });
            if (ms < 0) {
                *error = QString("pattern %1 did not appear within %2 s of Enter")
                             .arg(to)
                             .arg(kStepTimeoutMs / 1000);
                return std::nullopt;
            }
            run.times[to].push_back(ms);
            run.all.push_back(ms);
            std::this_thread::sleep_for(kSettle);
        }
    }
    const Clock::time_point closed = Clock::now();
    if (close == Close::Esc)
        session.Press(XK_Escape);
    else if (close == Close::RightClick)
        session.Click(3);
    else
        session.Terminate();
    run.exitMs = session.WaitForEnd(closed);
    return run;
}

// The program's end after the response-time test's Esc or the browser's closing, in a fresh program.
double TimeOtherExit(CXvfbSession& x, const QString& program, bool responseTime) {
    CUser user;
    // No notice over the test: Esc goes to the test itself.
    CSettingsStore settings(user.SettingsFile());
    CMotionSettings::DismissNotice(&settings);
    CSession session(x);
    const char* const title = responseTime ? "Response Time" : "Vistrel V" VISTREL_VERSION;
    session.Start(program, user, responseTime ? QStringList{"--response-time"} : QStringList{});
    Window window = 0;
    if (WaitMs(Clock::now(), kStartTimeoutMs, [&] { return (window = session.FindWindow(title)) != 0; }) < 0)
        return -1;
    std::this_thread::sleep_for(kSettle);
    const Clock::time_point closed = Clock::now();
    if (responseTime) {
        session.RestPointer();
        session.Press(XK_Escape);
    } else {
        session.CloseWindow(window);
    }
    return session.WaitForEnd(closed);
}

QString GroupName(const std::vector<int>& group) {
    return QString("%1-%2").arg(group.front()).arg(*std::max_element(group.begin(), group.end()));
}

void PrintRow(const QString& label, const std::vector<double>& times, double fill) {
    std::printf("%-12s %9.1f ms %9.1f ms %7.2f %7.2f %6zu\n", qPrintable(label), Median(times), Worst(times),
                Median(times) / fill, Worst(times) / fill, times.size());
}

void PrintHeader() {
    std::printf("%-12s %12s %12s %7s %7s %6s\n", "", "median", "worst", "fills", "fills", "steps");
}

void PrintFloor(double copyMs, double serverMs, double fill) {
    std::printf("any step at least: a full-screen copy %.2f ms (%.2f fills)", copyMs, copyMs / fill);
    if (serverMs < 0)
        std::printf("; the X server's copy not timed: no shared memory\n");
    else
        std::printf(" and the X server's copy of it to the window %.2f ms (%.2f fills)\n", serverMs,
                    serverMs / fill);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const char* const usage = "usage: vistrel_latency_bench [--group N|all] [--rounds R] [--program PATH]";
    int start = 122;
    bool all = false;
    int rounds = 5;
    QString program = VISTREL_PROGRAM;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--help") {
            std::printf("%s\n", usage);
            return 0;
        }
        bool ok = i + 1 < args.size();
        if (ok && args[i] == "--group" && args[i + 1] == "all")
            all = true;
        else if (ok && args[i] == "--program")
            program = args[i + 1];
        else if (ok && (args[i] == "--group" || args[i] == "--rounds"))
            (args[i] == "--group" ? start : rounds) = args[i + 1].toInt(&ok);
        else
            ok = false;
        ++i;
        if (!ok || rounds < 1)
            return Fail(usage);
    }
    std::vector<std::vector<int>> groups =
        all ? AllGroups() : std::vector<std::vector<int>>{GroupFrom(start)};
    if (groups.front().empty())
        return Fail(QString("pattern %1 is in no cycle group").arg(start));
    // A moving group shows a new picture every display frame: Enter's step cannot be told from the
    // motion by comparing the screen with a render, so it is left out and said so.
    std::vector<std::vector<int>> moving;
    for (auto group = groups.begin(); group != groups.end();) {
        if (IsMovingGroup(*group)) {
            moving.push_back(*group);
            group = groups.erase(group);
        } else {
            ++group;
        }
    }
    if (groups.empty())
        return Fail(QString("group %1 moves: no still render of it can be waited for")
                        .arg(GroupName(moving.front())));

    CUser user;
    std::map<int, QImage> renders;
    if (!user.Render(program, all ? std::vector<int>() : groups.front(), renders))
        return Fail("vistrel --render failed");
    CXvfbSession x(kScreen);
    if (!x.Missing().isEmpty())
        return Fail(x.Missing());

    std::vector<double> fills{FillMs()};
    const double copyMs = CopyMs();
    const double serverMs = ServerCopyMs(x.Display());
    std::vector<CGroupRun> runs;
    std::map<Close, std::vector<double>> exits;
    for (size_t g = 0; g < groups.size(); ++g) {
        const Close close = Close(g % 3);
        QString error;
        const auto run = RunGroup(x, program, user, groups[g], renders, rounds, close, &error);
        if (!run)
            return Fail(error);
        runs.push_back(*run);
        exits[close].push_back(run->exitMs);
    }
    fills.push_back(FillMs());
    const double fill = Median(fills);

    std::printf("Enter to the next pattern's pixels on a %dx%d screen, %d rounds; a fill takes %.2f ms:\n",
                kScreen.width(), kScreen.height(), rounds, fill);
    PrintHeader();
    if (!all) {
        for (int pattern : groups.front())
            PrintRow(QString("pattern %1").arg(pattern), runs.front().times[pattern], fill);
        PrintRow("all", runs.front().all, fill);
        PrintFloor(copyMs, serverMs, fill);
        return 0;
    }
    std::vector<double> every;
    for (size_t g = 0; g < groups.size(); ++g) {
        PrintRow(GroupName(groups[g]), runs[g].all, fill);
        every.insert(every.end(), runs[g].all.begin(), runs[g].all.end());
    }
    for (const std::vector<int>& group : moving)
        std::printf("%-28s left out: its patterns move, so no still render of them can be waited for\n",
                    qPrintable(GroupName(group)));
    std::printf("all groups: median %.1f fills, worst %.1f fills (fill %.2f ms, %zu steps)\n",
                Median(every) / fill, Worst(every) / fill, fill, every.size());
    PrintFloor(copyMs, serverMs, fill);

    // A negative time: the program did not end within 5 s.
    std::printf("\nFrom the last window closing to the program's end:\n%-28s %9s %9s %6s\n", "", "median",
                "worst", "runs");
    const auto printExit = [](const char* label, const std::vector<double>& times) {
        std::printf("%-28s %6.0f ms %6.0f ms %6zu\n", label, Median(times), Worst(times), times.size());
    };
    for (const auto& [close, times] : exits)
        printExit(kCloseNames[int(close)], times);
    for (const bool responseTime : {true, false}) {
        std::vector<double> times;
        for (int i = 0; i < 3; ++i)
            times.push_back(TimeOtherExit(x, program, responseTime));
        printExit(responseTime ? "response-time test, Esc" : "browser closed", times);
    }
    return 0;
}
