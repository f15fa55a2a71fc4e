// Renders each pattern at 3840x2160 into the kept surface, as a display window's paint does, and, in the
// same run, fills that surface with one colour; prints each pattern's time as a ratio to that baseline.
#include "app/settings_store.h"
#include "display/pattern_catalogue.h"
#include "patterns/render_context.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "time_collector.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

const QSize kFrame(3840, 2160);
CSettingsStore* g_settings = nullptr;

QImage& Surface() {
    static QImage surface(kFrame, QImage::Format_RGB32);
    return surface;
}

void BM_BaselineFill(benchmark::State& state) {
    for (auto _ : state) {
        Surface().fill(QColor(0x7F, 0x7F, 0x7F));
        benchmark::DoNotOptimize(Surface().constBits());
    }
}

void BM_Pattern(benchmark::State& state) {
    const int pattern = int(state.range(0));
    Surface().fill(Qt::black);
    for (auto _ : state) {
        RenderPatternInto(Surface(), pattern, g_settings);
        benchmark::DoNotOptimize(Surface().constBits());
    }
}

// Collects the mean time of every run so the ratios can be printed at the end.
class CRatioReporter : public CTimeCollector {
public:
    void PrintRatios() const {
        const auto base = m_times.find("BM_BaselineFill");
        if (base == m_times.end() || base->second <= 0)
            return;
        std::printf("\nTime as a ratio to one full-frame fill (%.2f ms):\n", base->second);
        for (const auto& [name, time] : m_times) {
            if (name != base->first)
                std::printf("%-32s %6.2fx\n", name.c_str(), time / base->second);
        }
    }
};

} // namespace

BENCHMARK(BM_BaselineFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pattern)->Unit(benchmark::kMillisecond)->DenseRange(0, kLastPattern);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    CSettingsStore settings(dir.filePath("settings.ini"));
    settings.SetDefaultsWhenEmpty(true);
    g_settings = &settings;
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    return 0;
}
