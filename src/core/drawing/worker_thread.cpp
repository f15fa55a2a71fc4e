/*
 * Runs queued jobs on one detached thread: Run packages a job, appends it under the mutex and
 * wakes Serve, which takes jobs in order and readies their futures.
 */
#include "drawing/worker_thread.h"

#include <system_error>
#include <thread>

namespace vistrel {

CWorkerThread* CWorkerThread::Instance() {
    // Decided once, on the first call: a null result stays null.
    static CWorkerThread* const worker = []() -> CWorkerThread* {
        if (std::thread::hardware_concurrency() < 2)
            return nullptr;
        auto* started = new CWorkerThread;
        try {
            std::thread(&CWorkerThread::Serve, started).detach();
        } catch (const std::system_error&) {
            delete started;
            return nullptr;
        }
        return started;
    }();
    return worker;
}

std::future<void> CWorkerThread::Run(std::function<void()> job) {
    std::packaged_task<void()> task(std::move(job));
    std::future<void> done = task.get_future();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(task));
    }
    m_wake.notify_one();
    return done;
}

void CWorkerThread::Serve() {
    for (;;) {
        std::packaged_task<void()> task;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_jobs.empty(); });
            task = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Outside the lock, so that jobs can be queued meanwhile; a job's exception goes to its
        // future.
        task();
    }
}

} // namespace vistrel
