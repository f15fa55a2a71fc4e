// Renders each pattern at 3840x2160 into the kept surface, as a display window's paint does, and, in the
// same run, fills that surface with one colour before and after the patterns; prints each pattern's time
// as a ratio to the smaller of the two fills, so that one noisy moment does not skew every ratio.
//
// Every render is cold, the first paint after switching to the pattern: before each timed render the
// next pattern number is rendered into the surface, untimed, so whatever a renderer could keep from its
// last paint belongs to another pattern and the surface holds other pixels. What stays warm is what a
// running program keeps whatever it shows: the decoded slide pictures and the font system's faces and
// glyphs, warmed by one untimed render of every pattern before the timing starts.
//
// Unless told otherwise, every benchmark runs in three repetitions, shuffled among all the others, and
// the table uses each one's median: the noise of a busy moment is spread over every pattern and then
// mostly left out. On a machine whose speed drifts even so, the second column helps: each pattern's
// iterations also time one untimed fill of the surface ("fill_ms"), and the pattern's time is divided
// by that fill, measured in the same moments.
//
// --benchmark_out=FILE writes the same runs as JSON, each repetition and median with its "ratio" and
// every run with the "baseline_ms" the ratios divide by.
#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "settings/settings_store.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "time_collector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace vistrel;

namespace {

const QSize kFrame(3840, 2160);
const char* const kFillBefore = "BM_BaselineFill/before";
const char* const kFillAfter = "BM_BaselineFill/after";
const char* const kFillCounter = "fill_ms"; // the fill timed alongside each pattern
CSettingsStore* g_settings = nullptr;

QImage& Surface() {
    static QImage surface(kFrame, QImage::Format_RGB32);
    return surface;
}

void FillSurface() {
    Surface().fill(QColor(0x7F, 0x7F, 0x7F));
    benchmark::DoNotOptimize(Surface().constBits());
}

void BM_BaselineFill(benchmark::State& state) {
    for (auto _ : state)
        FillSurface();
}

void BM_Pattern(benchmark::State& state) {
    const int pattern = int(state.range(0));
    const int other = (pattern + 1) % (kLastPattern + 1);
    std::chrono::steady_clock::duration filling{};
    for (auto _ : state) {
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        FillSurface();
        filling += std::chrono::steady_clock::now() - start;
        RenderPatternInto(Surface(), other, g_settings);
        state.ResumeTiming();
        RenderPatternInto(Surface(), pattern, g_settings);
        benchmark::DoNotOptimize(Surface().constBits());
    }
    state.counters[kFillCounter] = std::chrono::duration<double, std::milli>(filling).count() /
                                   double(std::max<int64_t>(state.iterations(), 1));
}

// The smaller of the two baseline fills, in the runs' time unit; 0 until both are known.
double Baseline(const std::map<std::string, double>& times) {
    const auto before = times.find(kFillBefore);
    const auto after = times.find(kFillAfter);
    if (before == times.end() || after == times.end())
        return 0;
    return std::min(before->second, after->second);
}

// The pattern a run measures; -1 for the baselines and any other run.
int PatternOf(const std::string& name) {
    const std::string prefix = "BM_Pattern/";
    return name.compare(0, prefix.size(), prefix) == 0 ? std::atoi(name.c_str() + prefix.size()) : -1;
}

// Collects the time of every run so the patterns' ratios can be printed at the end.
class CRatioReporter : public CTimeCollector {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        CTimeCollector::ReportRuns(runs);
        for (const Run& run : runs) {
            // Shuffled runs end in any order; the table goes by pattern number.
            const std::string name = run.run_name.str();
            const int pattern = PatternOf(name);
            if (pattern < 0)
                continue;
            m_patterns[pattern] = name;
            const auto fill = run.counters.find(kFillCounter);
            if (IsTimeKept(run) && fill != run.counters.end() && fill->second.value > 0)
                m_paired[name] = run.GetAdjustedRealTime() / fill->second.value;
        }
    }
    void PrintRatios() const {
        const double base = Baseline(m_times);
        if (base <= 0)
            return;
        std::printf("\nTime as a ratio to one full-frame fill (%.2f ms, the smaller of %.2f ms before and "
                    "%.2f ms after), then to the fill timed alongside the pattern:\n",
                    base, m_times.at(kFillBefore), m_times.at(kFillAfter));
        for (const auto& [pattern, name] : m_patterns) {
            const auto paired = m_paired.find(name);
            std::printf("%-32s %6.2fx %6.2fx\n", name.c_str(), m_times.at(name) / base,
                        paired == m_paired.end() ? 0.0 : paired->second);
        }
    }

private:
    std::map<int, std::string> m_patterns;  // the name of each pattern's runs
    std::map<std::string, double> m_paired; // each pattern's time over the fill timed alongside it
};

// Writes the runs as JSON once all are known, each pattern's runs with their ratio to the baseline fill.
class CRatioJsonReporter : public benchmark::JSONReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            m_runs.push_back(run);
            if (CTimeCollector::IsTimeKept(run))
                m_times[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        const double base = Baseline(m_times);
        for (Run& run : m_runs) {
            if (base > 0) {
                run.counters["baseline_ms"] = base;
                if (CTimeCollector::IsTimeKept(run) && PatternOf(run.run_name.str()) >= 0)
                    run.counters["ratio"] = run.GetAdjustedRealTime() / base;
            }
        }
        JSONReporter::ReportRuns(m_runs);
        JSONReporter::Finalize();
    }

private:
    std::vector<Run> m_runs;
    std::map<std::string, double> m_times;
};

// Whether the command line sets `flag` ("--benchmark_out=") to something.
bool HasFlag(const std::vector<char*>& args, const char* flag) {
    const size_t length = std::strlen(flag);
    return std::any_of(args.begin() + 1, args.end(), [&](const char* arg) {
        return std::strncmp(arg, flag, length) == 0 && arg[length] != '\0';
    });
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    CSettingsStore settings(dir.filePath("settings.ini"));
    settings.SetDefaultsWhenEmpty(true);
    g_settings = &settings;
    std::vector<char*> args(argv, argv + argc);
    const bool toFile = HasFlag(args, "--benchmark_out=");
    char repetitions[] = "--benchmark_repetitions=3";
    char shuffled[] = "--benchmark_enable_random_interleaving=true";
    char minTime[] = "--benchmark_min_time=0.2";
    char aggregates[] = "--benchmark_display_aggregates_only=true";
    if (!HasFlag(args, "--benchmark_repetitions=")) {
        args.insert(args.begin() + 1, {repetitions, shuffled, aggregates});
        if (!HasFlag(args, "--benchmark_min_time="))
            args.insert(args.begin() + 1, minTime);
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());

    for (int p = 0; p <= kLastPattern; ++p)
        RenderPatternInto(Surface(), p, g_settings);
    benchmark::RegisterBenchmark(kFillBefore, BM_BaselineFill)->Unit(benchmark::kMillisecond);
    for (int p = 0; p <= kLastPattern; ++p) {
        benchmark::RegisterBenchmark("BM_Pattern", BM_Pattern)->Arg(p)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(kFillAfter, BM_BaselineFill)->Unit(benchmark::kMillisecond);

    CRatioReporter reporter;
    CRatioJsonReporter json;
    benchmark::RunSpecifiedBenchmarks(&reporter, toFile ? &json : nullptr);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
