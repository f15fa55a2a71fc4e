// The legibility patterns 122 to 124 at 1920x1080 with hostile texts (thousands of zero-width spaces, one
// letter under 100,000 combining marks, megabytes of text, line breaks, mixed directions) and with the
// default text, each as a ratio to one 3840x2160 fill timed in the same run. A render must stay within
// 0.5 s whatever the text; the worst render is also how long a full-screen pattern can take to answer
// Esc, which it reads between paints.
#include "catalogue/pattern_dispatch.h"
#include "settings/settings_store.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "time_collector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace vistrel;

namespace {

const QSize kFill(3840, 2160);
const QSize kScreen(1920, 1080);
const int kPatterns[] = {122, 123, 124};
const char* const kFillName = "BM_Fill";
constexpr double kGoalMs = 500;

struct CText {
    const char* name;
    QString text;
};

std::vector<CText> Texts() {
    const QString zeroWidth(1, QChar(0x200B));
    const QString mixed = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D WORLD \xD8\xB3\xD9\x84\xD8\xA7"
                                            "\xD9\x85 \xE2\x80\xAE REVERSED \xE2\x80\xAC\xE2\x80\x8F ");
    return {
        {"default", CSettingsStore::kMakerAddress},
        {"zero_width_1000", zeroWidth.repeated(1000)},
        {"zero_width_3000", zeroWidth.repeated(3000)},
        {"zero_width_10000", zeroWidth.repeated(10000)},
        {"zero_width_30000", zeroWidth.repeated(30000)},
        {"marks_10000", "a" + QString(10000, QChar(0x0301))},
        {"marks_100000", "a" + QString(100000, QChar(0x0301))},
        {"marks_mixed", "A" + QString(100000, QChar(0x0301)) + " B" + QString(5000, QChar(0x0489))},
        {"megabyte", QString("LEGIBLE TEXT ").repeated(1024 * 1024 / 13)},
        {"line_breaks_100000", QString("A\n").repeated(100000)},
        {"right_to_left", mixed.repeated(2000)},
        {"fifty_megabytes", QString("FIFTY MEGABYTES ").repeated(50 * 1024 * 1024 / 16)},
    };
}

std::vector<std::unique_ptr<CSettingsStore>> g_stores;

void BM_Fill(benchmark::State& state) {
    QImage surface(kFill, QImage::Format_RGB32);
    for (auto _ : state) {
        surface.fill(QColor(0x7F, 0x7F, 0x7F));
        benchmark::DoNotOptimize(surface.constBits());
    }
}

void BM_Legibility(benchmark::State& state, int pattern, const CSettingsStore* settings) {
    QImage surface(kScreen, QImage::Format_RGB32);
    for (auto _ : state) {
        // Cold as a first paint: the surface holds another pattern's pixels.
        state.PauseTiming();
        surface.fill(Qt::gray);
        state.ResumeTiming();
        RenderPatternInto(surface, pattern, settings);
        benchmark::DoNotOptimize(surface.constBits());
    }
}

class CGoalReporter : public CTimeCollector {
public:
    void PrintGoal() const {
        const auto fill = m_times.find(kFillName);
        if (fill == m_times.end() || fill->second <= 0)
            return;
        std::printf(
            "\nEach render at %dx%d as a ratio to one %dx%d fill (%.2f ms); goal: every render within "
            "%.0f ms:\n",
            kScreen.width(), kScreen.height(), kFill.width(), kFill.height(), fill->second, kGoalMs);
        double worst = 0;
        bool met = true;
        for (const auto& [name, ms] : m_times) {
            if (name == kFillName)
                continue;
            worst = std::max(worst, ms);
            met = met && ms <= kGoalMs;
            std::printf("%-44s %9.2f ms %9.1fx %s\n", name.c_str(), ms, ms / fill->second,
                        ms <= kGoalMs ? "" : "OVER");
        }
        std::printf(
            "Worst render %.2f ms (%.1fx the fill): a full-screen pattern answers Esc within it. Goal "
            "%s.\n",
            worst, worst / fill->second, met ? "met" : "NOT met");
    }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark(kFillName, BM_Fill)->Unit(benchmark::kMillisecond);
    for (const CText& text : Texts()) {
        auto store = std::make_unique<CSettingsStore>(dir.filePath(QString(text.name) + ".ini"));
        if (!store->WriteString(CPathEntry::kSection, CPathEntry::kLegibility, text.text)) {
            std::fprintf(stderr, "cannot store the text %s\n", text.name);
            return 1;
        }
        for (const int pattern : kPatterns) {
            const std::string name = "BM_Legibility/" + std::to_string(pattern) + "/" + text.name;
            benchmark::RegisterBenchmark(name.c_str(), BM_Legibility, pattern, store.get())
                ->Unit(benchmark::kMillisecond);
        }
        g_stores.push_back(std::move(store));
    }
    CGoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintGoal();
    benchmark::Shutdown();
    g_stores.clear();
    return 0;
}
