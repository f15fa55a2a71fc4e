/*
 * Converts the calling thread's processor time to milliseconds; only the difference between two
 * calls on the same thread is meaningful.
 */
#include "timing/thread_clock.h"

#include <QtGlobal>

#include <chrono>
#include <ctime>

namespace vistrel {

double ThreadCpuMs() {
#ifdef Q_OS_UNIX
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0)
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
#endif
    // Also reached on Unix when the clock read fails.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace vistrel
