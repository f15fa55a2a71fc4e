// Measures the response-time dialog at full speed: how many pixels a second the square moves at
// velocity 10 (1 ms period; the goal is 1000 +/- 2 %), and how fast the Stop button reacts while it
// runs (the goal is 50 ms at most). Prints the figures; exits with 1 when a goal is missed.
#include "dialogs/response_time_dlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

using namespace vistrel;

namespace {

constexpr double kGoalPixelsPerSecond = 1000.0;
constexpr double kTolerance = 0.02;
constexpr qint64 kMeasureMs = 2000;
constexpr double kGoalStopMs = 50.0;
constexpr int kStopTrials = 30;

// Runs the event loop, sleeping between events as the application would.
void RunEventsFor(qint64 ms) {
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(ms), &loop, &QEventLoop::quit);
    loop.exec();
}

// Ticks per second of a bare timer at 1 ms, whose tick does nothing: what the machine allows.
double MeasureBareTimer() {
    struct SCounter {
        std::atomic<long long> ticks{0};
        void Tick() { ++ticks; }
    } counter;
    CMultimediaTimer<SCounter> timer;
    timer.SetOwner(&counter, &SCounter::Tick);
    timer.SetPeriod(1);
    timer.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QElapsedTimer clock;
    const long long ticks = counter.ticks;
    clock.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(kMeasureMs));
    const long long counted = counter.ticks - ticks;
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    timer.Stop();
    return double(counted) / seconds;
}

// Pixels per second on the horizontal axis: the square moves one pixel per tick.
double MeasureSpeed(CResponseTimeDlg& dialog) {
    dialog.DirectionButton(CResponseTimeMotion::DirectionHorizontal)->click();
    dialog.VelocitySlider()->setValue(10);
    dialog.StartStopButton()->click();
    RunEventsFor(200); // settle
    QElapsedTimer clock;
    const long long ticks = dialog.Motion().Ticks();
    clock.start();
    RunEventsFor(kMeasureMs);
    const long long moved = dialog.Motion().Ticks() - ticks;
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    dialog.StartStopButton()->click();
    return double(moved) / seconds;
}

// Milliseconds from a click on Stop entering the event queue to the timer being stopped.
std::vector<double> MeasureStop(CResponseTimeDlg& dialog) {
    std::vector<double> latencies;
    QAbstractButton* button = dialog.StartStopButton();
    QElapsedTimer clock;
    bool stopped = false;
    // Connected after the dialog's own handler, so it runs once the timer is stopped.
    QObject::connect(button, &QAbstractButton::clicked, [&] {
        if (!dialog.IsRunning() && !stopped) {
            stopped = true;
            latencies.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    });
    const QPointF centre = QRectF(button->rect()).center();
    for (int trial = 0; trial < kStopTrials; ++trial) {
        button->click();                       // Start
        RunEventsFor(50 + (trial * 37) % 100); // click at varying moments of the motion
        stopped = false;
        clock.start();
        QApplication::postEvent(button,
                                new QMouseEvent(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre),
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, centre,
                                                        button->mapToGlobal(centre), Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
        while (!stopped && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!stopped) {
            latencies.push_back(double(clock.nsecsElapsed()) / 1e6);
            button->click();
        }
    }
    return latencies;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto* dialog = new CResponseTimeDlg;
    dialog->show();
    RunEventsFor(100);

    bool ok = true;
    std::printf("Bare 1 ms timer on this machine: %.1f ticks/s\n", MeasureBareTimer());
    std::vector<double> speeds;
    for (int run = 0; run < 3; ++run)
        speeds.push_back(MeasureSpeed(*dialog));
    std::sort(speeds.begin(), speeds.end());
    const double speed = speeds[speeds.size() / 2];
    const bool speedOk = std::abs(speed - kGoalPixelsPerSecond) <= kGoalPixelsPerSecond * kTolerance;
    std::printf(
        "Square speed at velocity 10 over %.1f s: %.1f px/s (median of 3: %.1f, %.1f, %.1f; goal %.0f "
        "+/- %.0f %%) %s\n",
        kMeasureMs / 1000.0, speed, speeds[0], speeds[1], speeds[2], kGoalPixelsPerSecond, kTolerance * 100,
        speedOk ? "OK" : "MISSED");
    ok = ok && speedOk;

    dialog->VelocitySlider()->setValue(10);
    std::vector<double> latencies = MeasureStop(*dialog);
    std::sort(latencies.begin(), latencies.end());
    const double worst = latencies.back();
    const bool stopOk = worst <= kGoalStopMs;
    std::printf("Stop reacts while running at velocity 10: median %.2f ms, worst %.2f ms over %zu clicks "
                "(goal %.0f ms) %s\n",
                latencies[latencies.size() / 2], worst, latencies.size(), kGoalStopMs,
                stopOk ? "OK" : "MISSED");
    ok = ok && stopOk;

    delete dialog;
    return ok ? 0 : 1;
}
