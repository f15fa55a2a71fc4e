// Frame pacing of the synced motion, on a simulated display at 60, 144 and 240 Hz with 1 ms of jitter
// and a few skipped frames: the square's position error over 10 000 frames for speeds that divide the
// rate evenly and speeds that do not (against the free-running timer's uneven steps), the refresh-rate
// estimate after 2 s of frames, and the frame clock's cost per frame. A frame source that stalls and
// loses the frame it owed shows how soon the ticker goes on without it (beside a 3840x2160 fill timed in
// the same run), and a window without display timing how many frames its timer gives a second. Where
// the platform ties window updates to the display, it also runs the synced response-time test on it for
// 2 s. Frame Skip full screen on Xvfb's simulated display frames at 60 and 144 Hz and 3840x2160, through
// X Present, shows the share of frames on consecutive display frames, the frames missed and the rate
// measured against the server's, and the processor time per frame of Frame Skip and of the marquee. Exits
// with 1 when a goal is missed.
#include "catalogue/pattern_table.h"
#include "dialogs/response_time_dlg.h"
#include "dialogs/sync_status_bar.h"
#include "fullscreen/demonstration_dlg.h"
#include "motion/response_time_motion.h"
#include "settings/motion_settings.h"
#include "settings/settings_store.h"
#include "simulated_display.h"
#include "timing/frame_clock.h"
#include "timing/frame_ticker.h"
#include "xvfb_session.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <sys/resource.h>

using namespace vistrel;

namespace {

constexpr double kRates[] = {60, 144, 240};
constexpr int kFrames = 10000;
constexpr double kJitterMs = 1.0;
constexpr double kGoalRateError = 0.05;
constexpr int kSeeds = 20;
constexpr int kBoxSize = 30;
// The client of a full-HD screen: the field is its height less the control strip.
constexpr int kClientWidth = 1920;
constexpr int kClientHeight = 1080;
constexpr int kFrameSkipPattern = 140;

// The square's corner after `steps` one-pixel steps on an axis whose far turn is at `right`.
int Fold(long long steps, int right) {
    const long long cycle = 2LL * (right + 1);
    const long long u = (steps + 1) % cycle;
    return int((u <= right + 1 ? u : cycle - u) - 1);
}

// Runs the synced motion at `pixelsPerFrame` over kFrames display frames with skipped frames; returns
// the largest distance between the square and n * v folded at the edges.
int SyncedPositionError(double rate, int pixelsPerFrame) {
    CSimulatedDisplay display(rate, kJitterMs, 11);
    for (int frame = 997; frame < kFrames; frame += 1999)
        display.Skip(frame);
    CFrameClock clock;
    clock.SetDisplayTimed(true);
    CResponseTimeMotion motion(kClientWidth, kClientHeight);
    const int right = kClientWidth - 2 * kBoxSize;
    const int bottom = kClientHeight - CResponseTimeMotion::kControlStrip - 2 * kBoxSize;
    int worst = 0;
    while (display.Frame() < kFrames) {
        const int frames = clock.AddPresentation(display.Next());
        for (int i = 0; i < frames * pixelsPerFrame; ++i)
            motion.Move(kBoxSize, CResponseTimeMotion::DirectionBoth);
        const long long steps = display.Frame() * pixelsPerFrame;
        worst = std::max(
            {worst, std::abs(motion.X() - Fold(steps, right)), std::abs(motion.Y() - Fold(steps, bottom))});
    }
    return worst;
}

// The free-running timer at `pixelsPerSecond` (one pixel per tick), seen at each refresh: the smallest
// and largest step between two displayed frames.
std::pair<long long, long long> TimerSteps(double rate, double pixelsPerSecond) {
    long long low = 1LL << 40, high = 0, last = 0;
    for (int n = 1; n <= kFrames; ++n) {
        const auto shown = (long long)std::floor(n / rate * pixelsPerSecond + 1e-9);
        low = std::min(low, shown - last);
        high = std::max(high, shown - last);
        last = shown;
    }
    return {low, high};
}

// The worst rate error over several jittered displays after 2 s of frames.
double RateErrorAfterTwoSeconds(double rate) {
    double worst = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        CSimulatedDisplay display(rate, kJitterMs, std::uint32_t(seed));
        CFrameClock clock;
        while (display.Frame() < std::lround(2 * rate))
            clock.AddPresentation(display.Next());
        worst = std::max(worst, std::abs(clock.RefreshRate() - rate));
    }
    return worst;
}

double NanosecondsPerFrame(double rate) {
    CSimulatedDisplay display(rate, kJitterMs);
    CFrameClock clock;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i)
        clock.AddPresentation(display.Next());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()) / kFrames;
}

// Runs the event loop for `ms` milliseconds.
void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The median time of a 3840x2160 fill, in milliseconds.
double FillMilliseconds() {
    QImage image(3840, 2160, QImage::Format_RGB32);
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer timer;
        timer.start();
        image.fill(i % 2 ? Qt::white : Qt::black);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::nth_element(times.begin(), times.begin() + 10, times.end());
    return times[10];
}

struct CStallResult {
    double recoverMs = -1;   // from the last frame before the stall to the first the ticker gave without it
    double longestGapMs = 0; // between two announced frames, over the whole run
    double backMs = -1;      // from the stall's end to the source's first frame again
    int framesInStall = 0;   // announced while the source gave none
};

// A display at `rate` that answers each request a period later, until it stalls for `stallMs` and loses
// the frame it owed (as a compositor that dropped a frame callback does); then it answers again.
CStallResult MeasureStall(double rate, int stallMs) {
    const int period = std::max(1, int(std::lround(1000.0 / rate)));
    CFrameTicker ticker;
    QTimer answer;
    answer.setSingleShot(true);
    answer.setTimerType(Qt::PreciseTimer);
    bool stalled = false;
    QObject::connect(&answer, &QTimer::timeout, [&] { ticker.FrameArrived(); });
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> announced;
    QObject::connect(&ticker, &CFrameTicker::FramePresented,
                     [&](qint64) { announced.push_back(clock.nsecsElapsed()); });
    ticker.StartSource(
        [&] {
            if (!stalled)
                answer.start(period);
        },
        true, rate);
    RunFor(500);
    stalled = true;
    answer.stop(); // the frame owed is lost
    const std::size_t before = announced.size();
    RunFor(stallMs);
    stalled = false;
    const qint64 stallEnd = clock.nsecsElapsed();
    const std::size_t during = announced.size();
    RunFor(500);
    ticker.Stop();

    CStallResult result;
    for (std::size_t i = 1; i < announced.size(); ++i)
        result.longestGapMs = std::max(result.longestGapMs, double(announced[i] - announced[i - 1]) / 1e6);
    if (before > 0 && during > before)
        result.recoverMs = double(announced[before] - announced[before - 1]) / 1e6;
    result.framesInStall = int(during - before);
    // The ticker still asks every period while stalled; the first answer after the stall ends it.
    for (std::size_t i = during; i < announced.size(); ++i) {
        if (announced[i] > stallEnd) {
            result.backMs = double(announced[i] - stallEnd) / 1e6;
            break;
        }
    }
    return result;
}

// Frames a second a window without display timing gets from the ticker's timer, over 2 s.
double TimerFramesPerSecond(double* nominal) {
    QWindow window;
    window.resize(64, 64);
    window.show();
    CFrameTicker ticker;
    ticker.SetSource(CFrameTicker::ESource::Timer);
    int frames = 0;
    QObject::connect(&ticker, &CFrameTicker::FramePresented, [&](qint64) { ++frames; });
    ticker.Start(&window);
    *nominal = 1e9 / ticker.NominalPeriod();
    RunFor(100); // past the start-up
    const int first = frames;
    QElapsedTimer clock;
    clock.start();
    RunFor(2000);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return double(frames - first) / seconds;
}

// Runs the response-time test synced for 2 s on the real display, where window updates follow its frames.
void MeasureRealDisplay() {
    const QString platform = QGuiApplication::platformName();
    if (!CFrameTicker::IsDisplayTimedPlatform(platform)) {
        std::printf(
            "real display: none here (platform \"%s\" ties no window updates to a display's frames)\n",
            qPrintable(platform));
        return;
    }
    auto* dialog = new CResponseTimeDlg;
    dialog->show();
    dialog->SyncBar()->SyncBox()->setChecked(true);
    dialog->StartStopButton()->click();
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    const CFrameClock& clock = dialog->Driver().Clock();
    std::printf("real display (%s): %.2f Hz measured over %lld frames, jitter %.3f ms, %lld dropped, %s\n",
                qPrintable(platform), clock.RefreshRate(), (long long)clock.FrameNumber(),
                clock.Jitter() / 1e6, (long long)clock.DroppedFrames(),
                clock.IsSynced() ? "synced" : "not synced");
    std::printf("  status line: %s\n", qPrintable(dialog->SyncBar()->StatusText()));
    delete dialog;
}

// The processor time this process has used, threads included, in ms.
double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The child the X Present case runs on the private server: `pattern` (Frame Skip or the marquee) full
// screen for `seconds`, then the status line, the measured rate and the processor time per frame after
// the first second.
int RunMotionChild(QApplication& app, int pattern, int seconds) {
    // The marquee follows the display's frames only when asked to.
    QTemporaryDir home;
    CSettingsStore settings(home.filePath("settings.conf"));
    CMotionSettings::SetMarqueeSynced(&settings, true);
    auto* window = new CDemonstrationDlg(&settings);
    window->SetPattern(pattern);
    window->ShowFullScreen(nullptr);
    struct CSettled {
        double cpuMs = 0;
        qint64 frames = 0;
    };
    auto settled = std::make_shared<CSettled>();
    QTimer::singleShot(1000, window, [window, settled] {
        const CFrameClock* clock = window->MeasuredClock();
        *settled = {ProcessCpuMs(), clock ? clock->Presentations() : 0};
    });
    QTimer::singleShot(seconds * 1000, window, [&app, window, settled] {
        const CFrameClock* clock = window->MeasuredClock();
        const qint64 frames = clock ? clock->Presentations() - settled->frames : 0;
        std::printf("rate %.4f\nstatus %s\ncpu %.3f\n", clock ? clock->RefreshRate() : 0.0,
                    qPrintable(window->MotionStatus()),
                    frames > 0 ? (ProcessCpuMs() - settled->cpuMs) / double(frames) : 0.0);
        std::fflush(stdout);
        window->OnCancel();
        app.quit();
    });
    return app.exec();
}

// Frame Skip through X Present on Xvfb at `rate` Hz and 3840x2160 for 3 s; false when a goal is missed.
bool MeasureX11Present(int rate) {
    CXvfbSession x(QSize(3840, 2160), 24, {"-fakescreenfps", QString::number(rate)});
    if (!x.Missing().isEmpty()) {
        std::printf("X Present at %d Hz: not measured (%s)\n", rate, qPrintable(x.Missing()));
        return true;
    }
    QTemporaryDir dir;
    QProcessEnvironment env = x.Environment(dir.path());
    env.insert("VISTREL_FRAME_LOG", dir.filePath("frames.log"));
    const auto run = [&](int pattern) {
        return RunProcess(QCoreApplication::applicationFilePath(),
                          {"--motion-child", QString::number(pattern), "3"}, env, 60000);
    };
    const CProcessRun child = run(kFrameSkipPattern);
    const auto saidBy = [](const CProcessRun& by, const char* key) {
        const auto match =
            QRegularExpression(QString("^%1 (.*)$").arg(key), QRegularExpression::MultilineOption)
                .match(by.out);
        return match.hasMatch() ? match.captured(1) : QString();
    };
    const auto said = [&](const char* key) { return saidBy(child, key); };
    QFile log(dir.filePath("frames.log"));
    if (!child.finished || child.status != 0 || !log.open(QIODevice::ReadOnly)) {
        std::printf("X Present at %d Hz: the program failed: %s\n", rate, qPrintable(child.err.right(400)));
        return false;
    }
    // The frames presented for a display frame, from the log: msc ust mode frame target label.
    long long frames = 0, consecutive = 0, missed = 0, last = -1;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5 || fields[2] == "Skip" || fields[4].toLongLong() == 0)
            continue;
        const long long msc = fields[0].toLongLong();
        if (last >= 0 && msc > last) {
            ++frames;
            consecutive += msc == last + 1;
            missed += msc - last - 1;
        }
        last = msc;
    }
    const double simulated = 1e6 / std::floor(1e6 / rate);
    const double measured = said("rate").toDouble();
    const bool met = std::abs(measured - simulated) <= 0.1;
    // The marquee's cost, on the same server once Frame Skip is done.
    env.remove("VISTREL_FRAME_LOG");
    const CProcessRun marquee = run(kMarqueePattern);
    std::printf("X Present at %d Hz, 3840x2160, 3 s of Frame Skip: %.1f%% of %lld frames on consecutive "
                "display frames, %lld display frames missed, measured %.3f Hz against the server's %.3f "
                "(goal within 0.1), %s\n  status line: %s\n  processor time per frame: Frame Skip %s ms, "
                "the marquee %s ms (%s)\n",
                rate, frames ? 100.0 * double(consecutive) / double(frames) : 0.0, frames, missed, measured,
                simulated, met ? "met" : "MISSED", qPrintable(said("status")), qPrintable(said("cpu")),
                qPrintable(saidBy(marquee, "cpu")), qPrintable(saidBy(marquee, "status")));
    return met;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const int at = int(app.arguments().indexOf("--motion-child")); at > 0 && at + 2 < argc)
        return RunMotionChild(app, app.arguments().at(at + 1).toInt(), app.arguments().at(at + 2).toInt());
    bool ok = true;
    std::printf("simulated display, %.0f ms jitter, a frame skipped every 1999, %d frames\n", kJitterMs,
                kFrames);
    for (const double rate : kRates) {
        std::printf("%.0f Hz:\n", rate);
        // 1000 px/s: 16.7 px a frame at 60 Hz, 6.9 at 144, 4.2 at 240; the rate's multiples divide evenly.
        for (const double speed : {rate * 4, rate * 10, 1000.0}) {
            const double perFrame = speed / rate;
            const int whole = std::max(1, int(std::lround(perFrame)));
            const bool even = std::abs(perFrame - whole) < 1e-9;
            const int error = SyncedPositionError(rate, whole);
            const auto [low, high] = TimerSteps(rate, speed);
            std::printf(
                "  %6.0f px/s (%s): synced %d px/frame, position error %d px; timer steps %lld..%lld px\n",
                speed, even ? "divides evenly" : "does not divide", whole, error, low, high);
            ok = ok && error == 0;
        }
        const double rateError = RateErrorAfterTwoSeconds(rate);
        std::printf("  rate after 2 s: worst error %.4f Hz over %d displays (goal %.2f)\n", rateError, kSeeds,
                    kGoalRateError);
        std::printf("  frame clock: %.0f ns per frame\n", NanosecondsPerFrame(rate));
        ok = ok && rateError <= kGoalRateError;
    }
    const double fill = FillMilliseconds();
    std::printf("3840x2160 fill: %.3f ms\n", fill);
    constexpr int kStallMs = 500;
    for (const double rate : {60.0, 144.0}) {
        const CStallResult stall = MeasureStall(rate, kStallMs);
        const double period = 1000.0 / rate;
        // Goal: the motion never freezes; the ticker goes on within a few periods more than it waits.
        const double goal = (CFrameTicker::kStallPeriods + 2) * period;
        const bool met = stall.recoverMs >= 0 && stall.longestGapMs <= goal && stall.backMs >= 0 &&
                         stall.framesInStall >= kStallMs / period / 2;
        std::printf("stall of %d ms at %.0f Hz: goes on after %.1f ms (%.0f fills), %d frames during the "
                    "stall, source followed again %.1f ms after it, longest gap %.1f ms (goal %.1f), %s\n",
                    kStallMs, rate, stall.recoverMs, stall.recoverMs / fill, stall.framesInStall,
                    stall.backMs, stall.longestGapMs, goal, met ? "never frozen" : "FROZE or too slow");
        ok = ok && met;
    }
    double nominal = 0;
    const double perSecond = TimerFramesPerSecond(&nominal);
    std::printf("timer without display timing: %.2f frames a second at a nominal %.2f Hz\n", perSecond,
                nominal);
    ok = ok && std::abs(perSecond - nominal) <= 0.01 * nominal;
    MeasureRealDisplay();
    for (const int rate : {60, 144})
        ok = MeasureX11Present(rate) && ok;
    std::printf("%s\n", ok ? "all goals met" : "a goal was missed");
    return ok ? 0 : 1;
}
