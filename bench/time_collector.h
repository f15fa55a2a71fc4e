#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Reports to the console as usual and keeps each benchmark's mean time, so ratios between runs of
// the same program can be printed at the end.
class CTimeCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

protected:
    std::map<std::string, double> m_times;
};
