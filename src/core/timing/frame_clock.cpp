#include "timing/frame_clock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vistrel {

namespace {

// Intervals the first guess at the period is the median of, before there are enough for a line.
constexpr int kMedianOf = 15;
// Timestamps further than this share of a period from the first line do not count for the second.
constexpr double kTrim = 0.25;
// Before there is a line, an interval must be this many median intervals long to count as a skip: two
// jittered timestamps can lie almost a period and a half apart.
constexpr double kWarmUpSkip = 1.75;
// Once the line stands on this many intervals it is fitted again only every kRefitEvery presentations,
// which keeps a frame's cost small.
constexpr int kSteadyAfter = 64;
constexpr int kRefitEvery = 16;
// A return value that fits an int whatever gap came before.
constexpr std::int64_t kMaxStep = 1 << 30;

} // namespace

void CFrameClock::Reset() {
    m_samples.clear();
    m_presentations = 0;
    m_lastCounter = -1;
    m_intervals = 0;
    m_dropped = 0;
    m_offLine = 0;
    m_period = 0;
    m_lineTime = 0;
    m_lineFrame = 0;
    m_jitter = 0;
}

int CFrameClock::AddPresentation(std::int64_t nanoseconds, std::int64_t counter) {
    if (!m_samples.empty() && nanoseconds <= m_samples.back().time)
        return 0;
    if (counter >= 0 && counter == m_lastCounter)
        return 0;
    // A counter that went back belongs to another display (the window moved): the times say how far.
    const bool counted = counter >= 0 && m_lastCounter >= 0 && counter > m_lastCounter;
    const std::int64_t lastCounter = std::exchange(m_lastCounter, counter);
    ++m_presentations;
    if (m_samples.empty()) {
        m_samples.push_back({1, nanoseconds});
        return 1;
    }

    const CSample last = m_samples.back();
    const bool measured = IsMeasured();
    // A display that numbers its frames says how many went by; else the times do.
    const std::int64_t step =
        counted ? std::min(counter - lastCounter, kMaxStep) : StepByTime(nanoseconds, last, measured);
    if (measured && step > 1)
        m_dropped += step - 1;

    m_samples.push_back({last.frame + step, nanoseconds});
    if (m_samples.size() > std::size_t(kWindow))
        m_samples.pop_front();
    ++m_intervals;

    if (measured) {
        // A display that changed its rate leaves every new timestamp off the old line.
        const double off = std::abs(double(nanoseconds) - LineTime(last.frame + step));
        m_offLine = off > kTrim * m_period ? m_offLine + 1 : 0;
        if (m_offLine >= kRestartAfter) {
            const CSample newest = m_samples.back();
            m_samples.assign(1, newest);
            m_intervals = 0;
            m_period = 0;
            m_jitter = 0;
            m_offLine = 0;
            return int(step);
        }
    }
    if (m_intervals >= kWarmUp && (m_intervals < kSteadyAfter || m_intervals % kRefitEvery == 0))
        Fit();
    return int(step);
}

std::int64_t CFrameClock::StepByTime(std::int64_t nanoseconds, const CSample& last, bool measured) const {
    // Until there is a line, the median of the first intervals is the period and the last timestamp the
    // grid; afterwards the line gives both, so one jittered timestamp does not shift the next one's frame.
    const double period = measured ? m_period : (m_intervals >= 3 ? MedianInterval() : 0.0);
    if (period <= 0)
        return 1;
    const double from = measured ? LineTime(last.frame) : double(last.time);
    const double periods = (double(nanoseconds) - from) / period;
    if (!measured && periods < kWarmUpSkip)
        return 1;
    return std::clamp<std::int64_t>(std::int64_t(std::min(std::round(periods), double(kMaxStep))), 1,
                                    kMaxStep);
}

double CFrameClock::LineTime(std::int64_t frame) const {
    return m_lineTime + m_period * double(frame - m_lineFrame);
}

double CFrameClock::MedianInterval() const {
    m_scratch.clear();
    const std::size_t n = m_samples.size();
    for (std::size_t i = n > kMedianOf + 1 ? n - kMedianOf : 1; i < n; ++i)
        m_scratch.push_back(double(m_samples[i].time - m_samples[i - 1].time) /
                            double(m_samples[i].frame - m_samples[i - 1].frame));
    if (m_scratch.empty())
        return 0;
    const auto middle = m_scratch.begin() + std::ptrdiff_t(m_scratch.size() / 2);
    std::nth_element(m_scratch.begin(), middle, m_scratch.end());
    return *middle;
}

bool CFrameClock::Fit() {
    if (m_samples.size() < 3)
        return false;
    const std::int64_t frame0 = m_samples.front().frame;
    const std::int64_t time0 = m_samples.front().time;
    struct CLine {
        double slope = 0, intercept = 0;
        bool valid = false;
    };
    // Least squares of time against frame number over the samples that `keep` accepts.
    const auto fit = [&](auto keep) {
        double n = 0, sx = 0, sy = 0;
        for (const CSample& s : m_samples) {
            const double x = double(s.frame - frame0), y = double(s.time - time0);
            if (keep(x, y)) {
                n += 1;
                sx += x;
                sy += y;
            }
        }
        CLine line;
        if (n < 3)
            return line;
        const double mx = sx / n, my = sy / n;
        double sxx = 0, sxy = 0;
        for (const CSample& s : m_samples) {
            const double x = double(s.frame - frame0), y = double(s.time - time0);
            if (keep(x, y)) {
                sxx += (x - mx) * (x - mx);
                sxy += (x - mx) * (y - my);
            }
        }
        if (sxx <= 0)
            return line;
        line.slope = sxy / sxx;
        line.intercept = my - line.slope * mx;
        line.valid = line.slope > 0;
        return line;
    };

    const CLine first = fit([](double, double) { return true; });
    if (!first.valid)
        return false;
    const double limit = kTrim * first.slope;
    CLine line =
        fit([&](double x, double y) { return std::abs(y - (first.intercept + first.slope * x)) <= limit; });
    if (!line.valid)
        line = first;
    m_period = line.slope;
    m_lineFrame = frame0;
    m_lineTime = double(time0) + line.intercept;
    // The spread counts every sample, those left out of the line too, each at most half a period off: a
    // few stray timestamps barely move it, frames that keep no time do.
    double squares = 0;
    for (const CSample& s : m_samples) {
        const double r = std::min(std::abs(double(s.time) - LineTime(s.frame)), 0.5 * m_period);
        squares += r * r;
    }
    m_jitter = std::sqrt(squares / double(m_samples.size()));
    return true;
}

bool CFrameClock::IsSynced() const {
    if (!m_displayTimed || !IsMeasured())
        return false;
    const double rate = RefreshRate();
    return rate >= kMinRate && rate <= kMaxRate && m_jitter <= kSteadyJitter * m_period;
}

} // namespace vistrel
