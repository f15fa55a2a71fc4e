// The legibility patterns 122 to 124 at 1920x1080 with hostile texts (thousands of zero-width spaces, one
// letter under 100,000 combining marks, megabytes of text, line breaks, mixed directions), with short
// sentences in scripts that may be missing from every installed font (Devanagari, Thai, Arabic, Chinese,
// Japanese and Korean) and with the default text, each as a ratio to one 3840x2160 fill timed in the
// same run. Each is timed twice: repeated in one process, where the fonts are loaded already, and as the
// first render of a fresh process whose font database is loaded but no font of the pattern yet, as
// `--render` and the first showing of the pattern meet it. A render must stay within 0.5 s whatever the
// text; the worst render is also how long a full-screen pattern can take to answer Esc, which it reads
// between paints.
#include "catalogue/pattern_dispatch.h"
#include "settings/settings_store.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "time_collector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace vistrel;

namespace {

const QSize kFill(3840, 2160);
const QSize kScreen(1920, 1080);
const int kPatterns[] = {122, 123, 124};
const char* const kFillName = "BM_Fill";
const char* const kChild = "--child";
constexpr int kFirstRenderRuns = 3;
QString g_self;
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
        // Short sentences of scripts whose letters join or stack, and of one with thousands of letters;
        // each may be missing from every installed font.
        {"devanagari", QString::fromUtf8("स्क्रीन की स्पष्टता की जाँच करें")},
        {"thai", QString::fromUtf8("ตรวจสอบความคมชัดของหน้าจอ")},
        {"arabic", QString::fromUtf8("تحقق من وضوح الشاشة")},
        {"cjk", QString::fromUtf8("检查屏幕的清晰度。画面の鮮明さを確認してください。화면 선명도 확인")},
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

// One render of `pattern` with the text stored in `settingsFile`, the first in this process after its
// font database was loaded; prints the milliseconds it took.
int RunChild(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int pattern = std::atoi(argv[2]);
    const CSettingsStore store{QString::fromLocal8Bit(argv[3])};
    QImage surface(kScreen, QImage::Format_RGB32);
    surface.fill(Qt::gray);
    // What any window of the program has loaded before a pattern shows: the font database and the
    // settings.
    if (QFontDatabase::families().isEmpty())
        return 1;
    store.ReadString(CPathEntry::kSection, CPathEntry::kLegibility);
    QElapsedTimer timer;
    timer.start();
    RenderPatternInto(surface, pattern, &store);
    std::printf("rendered %.3f\n", timer.nsecsElapsed() / 1e6);
    return 0;
}

void BM_FirstRender(benchmark::State& state, int pattern, const QString& settingsFile) {
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(g_self, {kChild, QString::number(pattern), settingsFile});
        const bool finished = child.waitForFinished(60000);
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (!finished || child.exitCode() != 0 || fields.size() != 2 || fields[0] != "rendered") {
            state.SkipWithError("the child did not render");
            break;
        }
        state.SetIterationTime(fields[1].toDouble() / 1000);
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
            std::printf("%-64s %9.2f ms %9.1fx %s\n", name.c_str(), ms, ms / fill->second,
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
    if (argc == 4 && std::strcmp(argv[1], kChild) == 0)
        return RunChild(argc, argv);
    QGuiApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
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
            const std::string first = "BM_FirstRender/" + std::to_string(pattern) + "/" + text.name;
            benchmark::RegisterBenchmark(first.c_str(), BM_FirstRender, pattern,
                                         dir.filePath(QString(text.name) + ".ini"))
                ->UseManualTime()
                ->Iterations(kFirstRenderRuns)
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
