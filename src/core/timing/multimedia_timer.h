#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

namespace vistrel {

// A periodic timer that calls its owner's tick on a thread of its own. Deadlines are absolute, so
// the period holds on average even when one tick runs late. Stop returns only when no tick runs or
// will run; a Stop from inside the tick does not wait for itself.
template <typename Owner> class CMultimediaTimer {
public:
    using Tick = void (Owner::*)();
    static constexpr std::uint32_t kMinPeriod = 1;
    static constexpr std::uint32_t kMaxPeriod = 1000000;
    static constexpr int kMaxCatchUpMs = 100;

    CMultimediaTimer() = default;
    CMultimediaTimer(const CMultimediaTimer&) = delete;
    CMultimediaTimer& operator=(const CMultimediaTimer&) = delete;
    ~CMultimediaTimer() { Stop(); }

    bool IsRunning() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_id != 0;
    }
    bool SetOwner(Owner* owner, Tick tick) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_id != 0)
            return false;
        m_owner = owner;
        m_tick = tick;
        return true;
    }
    bool SetPeriod(std::uint32_t milliseconds) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_id != 0 || milliseconds < kMinPeriod || milliseconds > kMaxPeriod)
            return false;
        m_period = milliseconds;
        return true;
    }
    std::uint32_t Period() const { return m_period; }
    // Ticks left before the timer stops itself; -1 for no limit.
    bool SetRemainingTicks(std::int32_t ticks) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_id != 0)
            return false;
        m_remaining = ticks;
        return true;
    }
    bool Start() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_id != 0)
            return false;
        JoinFinished(lock);
        m_id = ++m_generation == 0 ? ++m_generation : m_generation;
        try {
            m_thread = std::thread(&CMultimediaTimer::Run, this, m_id);
        } catch (const std::system_error&) {
            m_id = 0; // the system has no thread to spare: the timer cannot run
            return false;
        }
        return true;
    }
    void Stop() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_id = 0;
        m_wake.notify_all();
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
            JoinFinished(lock);
    }

private:
    void JoinFinished(std::unique_lock<std::mutex>& lock) {
        if (!m_thread.joinable())
            return;
        std::thread finished = std::move(m_thread);
        lock.unlock();
        if (finished.get_id() == std::this_thread::get_id())
            finished.detach(); // stopped from its own tick: it ends by itself right after
        else
            finished.join();
        lock.lock();
    }

    void Run(std::uint32_t id) {
        using Clock = std::chrono::steady_clock;
        auto deadline = Clock::now();
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            deadline += std::chrono::milliseconds(m_period);
            if (m_wake.wait_until(lock, deadline, [&] { return m_id != id; }))
                return;
            Owner* owner = m_owner;
            const Tick tick = m_tick;
            // The tick runs with the lock released, so it may call back into the timer (even Stop);
            // Stop still waits for it through the join.
            lock.unlock();
            if (owner && tick)
                (owner->*tick)();
            lock.lock();
            if (m_id != id)
                return;
            if (m_remaining > 0 && --m_remaining == 0) {
                m_id = 0;
                return;
            }
            // Short delays are caught up so the tick count stays true to the period; after a long
            // stall (a suspended machine) the missed slots are dropped instead of fired in a burst.
            const auto now = Clock::now();
            if (now > deadline + std::chrono::milliseconds(kMaxCatchUpMs))
                deadline = now;
        }
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    std::uint32_t m_id = 0;
    std::uint32_t m_generation = 0;
    std::uint32_t m_period = 1000;
    std::int32_t m_remaining = -1;
    Owner* m_owner = nullptr;
    Tick m_tick = nullptr;
};

} // namespace vistrel
