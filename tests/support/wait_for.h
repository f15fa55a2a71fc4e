#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <functional>

namespace vistrel {

// How often a wait asks a display server or a child process again: each question starts a tool.
constexpr int kServerPollMs = 50;

// Waits until `done` holds or `ms` pass, asking every `pollMs`; says whether it held. In between, the
// thread's events are delivered (where there is an application), so the signals and timers a condition
// waits on arrive, and the thread sleeps instead of spinning, so other threads get the processor.
inline bool WaitFor(const std::function<bool()>& done, int ms = 5000, int pollMs = 2) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        if (QCoreApplication::instance()) {
            QEventLoop loop;
            QTimer::singleShot(pollMs, &loop, &QEventLoop::quit);
            loop.exec();
        } else {
            QThread::msleep(pollMs);
        }
    }
    return true;
}

} // namespace vistrel
