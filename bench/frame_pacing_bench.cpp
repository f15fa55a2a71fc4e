// Frame pacing of the synced motion, on a simulated display at 60, 144 and 240 Hz with 1 ms of jitter
// and a few skipped frames: the square's position error over 10 000 frames for speeds that divide the
// rate evenly and speeds that do not (against the free-running timer's uneven steps), the refresh-rate
// estimate after 2 s of frames, and the frame clock's cost per frame. Where the platform ties window
// updates to the display, it also runs the synced response-time test on it for 2 s. Exits with 1 when a goal
// is missed.
#include "dialogs/response_time_dlg.h"
#include "dialogs/sync_status_bar.h"
#include "motion/response_time_motion.h"
#include "simulated_display.h"
#include "timing/frame_clock.h"
#include "timing/frame_ticker.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
    MeasureRealDisplay();
    std::printf("%s\n", ok ? "all goals met" : "a goal was missed");
    return ok ? 0 : 1;
}
