#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <set>

namespace vistrel {

// A display refreshing at `rate` Hz whose presentation times reach the program up to `jitterMs` early or
// late (uniformly), with chosen frames skipped. Gives the time of each frame that is presented.
class CSimulatedDisplay {
public:
    CSimulatedDisplay(double rate, double jitterMs, std::uint32_t seed = 1)
        : m_period(1e9 / rate), m_jitter(jitterMs * 1e6), m_random(seed) {}
    // Frame `frame` (counted from 1) is never presented.
    void Skip(std::int64_t frame) { m_skipped.insert(frame); }
    // The time of the next presented frame, in nanoseconds.
    std::int64_t Next() {
        do
            ++m_frame;
        while (m_skipped.count(m_frame));
        std::uniform_real_distribution<double> jitter(-m_jitter, m_jitter);
        return kOrigin + std::int64_t(std::llround(double(m_frame) * m_period + jitter(m_random)));
    }
    // The display frame last presented, skipped ones counted.
    std::int64_t Frame() const { return m_frame; }
    double Period() const { return m_period; }

private:
    static constexpr std::int64_t kOrigin = 1'000'000'000'000; // any steady clock's origin will do
    double m_period;
    double m_jitter;
    std::mt19937 m_random;
    std::set<std::int64_t> m_skipped;
    std::int64_t m_frame = 0;
};

} // namespace vistrel
