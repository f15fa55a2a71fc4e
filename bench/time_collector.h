#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Reports to the console as usual and keeps each benchmark's mean time per iteration, so ratios
// between runs of the same program can be printed at the end. With repetitions it keeps their median,
// which one noisy repetition does not move.
class CTimeCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // The median comes after every repetition of its benchmark, so it is the value kept.
            if (IsTimeKept(run))
                m_times[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }

    // A repetition, or the median of them all.
    static bool IsTimeKept(const Run& run) {
        return run.run_type == Run::RT_Iteration || run.aggregate_name == "median";
    }

protected:
    std::map<std::string, double> m_times;
};
