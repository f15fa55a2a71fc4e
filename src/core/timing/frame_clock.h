#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace vistrel {

// Follows the display's frames from the times at which frames were presented: measures the refresh
// rate, numbers the display frames (a skipped frame still takes its number, so motion that is a
// function of the frame number stays in place across a drop), counts the frames that came late and
// says whether the frames really follow the display. It is given timestamps and never reads a clock,
// so a test can feed it a simulated display.
//
// The rate comes from a least-squares line through the recent timestamps against their frame numbers,
// fitted again without the timestamps that lie far from the first line: a robust average of the recent
// frame intervals. With a millisecond of jitter it is within a few hundredths of a Hz after 2 s of frames
// and within 0.01 Hz after a few seconds more.
class CFrameClock {
public:
    // Timestamps kept for the fit.
    static constexpr int kWindow = 1024;
    // Intervals needed before the rate counts as measured and late frames are counted.
    static constexpr int kWarmUp = 8;
    // A frame is late when it comes this many periods or more after the one before it.
    static constexpr double kLateFactor = 1.5;
    // Rates outside this range are no display's refresh rate.
    static constexpr double kMinRate = 20;
    static constexpr double kMaxRate = 1000;
    // The frames follow the display when they keep within this share of a period of their line.
    static constexpr double kSteadyJitter = 0.2;
    // More display frames than this at once (a suspended machine) move nothing further.
    static constexpr int kMaxCatchUp = 100000;
    // After this many timestamps in a row off the line, the display changed its rate: measure again.
    static constexpr int kRestartAfter = 16;

    // Whether the timestamps come from the display's own frame presentations (vsync). Timestamps of
    // anything else (a free timer) are measured but never called synced.
    void SetDisplayTimed(bool on) { m_displayTimed = on; }
    bool IsDisplayTimed() const { return m_displayTimed; }

    // Adds the presentation of one frame at `nanoseconds` (any steady origin). Returns how many display
    // frames it moved on from the previous presentation: 1 normally, 2 when one frame was skipped, 1 for
    // the first. A timestamp that does not move forward is ignored and gives 0. Where the display numbers
    // its frames (`counter`, -1 where it does not), the gap between two numbered presentations is the
    // display's own; a counter that stands still is ignored too, one that went back counts as a new
    // display's, whose gap the times tell.
    int AddPresentation(std::int64_t nanoseconds, std::int64_t counter = -1);
    // Forgets every timestamp, the rate and the counts.
    void Reset();
    // Starts counting late frames afresh; the measurement goes on.
    void ResetDropped() { m_dropped = 0; }

    // The measured rate in Hz, 0 until measured.
    double RefreshRate() const { return IsMeasured() ? 1e9 / m_period : 0.0; }
    // The measured period in nanoseconds, 0 until measured.
    double Period() const { return IsMeasured() ? m_period : 0.0; }
    bool IsMeasured() const { return m_intervals >= kWarmUp && m_period > 0; }
    // How far the recent timestamps lie from their line, root mean square, in nanoseconds.
    double Jitter() const { return m_jitter; }
    // Display frames since the first presentation, skipped ones included.
    std::int64_t FrameNumber() const { return m_samples.empty() ? 0 : m_samples.back().frame; }
    std::int64_t Presentations() const { return m_presentations; }
    // Display frames that were skipped since the last reset of the count.
    std::int64_t DroppedFrames() const { return m_dropped; }
    // Display-timed, measured, at a display's rate and steady.
    bool IsSynced() const;

private:
    struct CSample {
        std::int64_t frame;
        std::int64_t time;
    };
    // The display frames from `last` to a presentation at `nanoseconds`, judged by the times.
    std::int64_t StepByTime(std::int64_t nanoseconds, const CSample& last, bool measured) const;
    // Fits the line through the kept samples; false when there are too few.
    bool Fit();
    // The time at which the line puts `frame`.
    double LineTime(std::int64_t frame) const;
    double MedianInterval() const;

    bool m_displayTimed = false;
    std::deque<CSample> m_samples;
    std::int64_t m_presentations = 0;
    std::int64_t m_lastCounter = -1; // the display's number of the last presentation; -1: none
    std::int64_t m_intervals = 0;
    std::int64_t m_dropped = 0;
    int m_offLine = 0;
    // The line: time = m_lineTime + m_period * (frame - m_lineFrame).
    double m_period = 0;
    double m_lineTime = 0;
    std::int64_t m_lineFrame = 0;
    double m_jitter = 0;
    mutable std::vector<double> m_scratch;
};

} // namespace vistrel
