#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>

namespace vistrel {

// A thread kept for the program's life that runs the jobs it is given one after another, so that a
// paint can use a second core. Fonts belong to the thread that made them, and this one's stay loaded
// between paints as the painting thread's do. It is never ended: it waits for work until the process
// ends.
class CWorkerThread {
public:
    // The one worker; none when the machine has one core or no thread can be started.
    static CWorkerThread* Instance();

    // Queues `job`; the future is ready once it has run.
    std::future<void> Run(std::function<void()> job);

private:
    CWorkerThread() = default;
    void Serve();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<void()>> m_jobs;
};

} // namespace vistrel
