// The marquee's cost per frame at 1280x720 and at 3840x2160. A frame redraws and shows only the union
// of the text's old and new rectangles, so its cost follows the text, not the screen: the two sizes
// should cost about the same. Measured twice: the drawing alone (tick, frame on the kept surface, copy
// of the union to a screen image) and the whole display window path (tick, queued repaint, paint).
#include "dialogs/user_prompt.h"
#include "drawing/quillon.h"
#include "fullscreen/demonstration_dlg.h"
#include "patterns/marquee.h"
#include "settings/settings_store.h"
#include "settings/user_content.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include "time_collector.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace vistrel;

namespace {

const QSize kSizes[] = {QSize(1280, 720), QSize(3840, 2160)};
std::unique_ptr<CSettingsStore> g_shortText;
std::unique_ptr<CSettingsStore> g_longText;

const CSettingsStore* Settings(int text) {
    return text == 0 ? g_shortText.get() : g_longText.get();
}

void BM_MarqueeFrame(benchmark::State& state) {
    const QSize size = kSizes[state.range(0)];
    QImage surface(size, QImage::Format_RGB32);
    QImage screen(size, QImage::Format_RGB32);
    CQuillon quillon;
    CMarquee marquee;
    QPainter dc(&surface);
    marquee.PrepareMarquee(dc, surface.rect(), ReadUserContent(Settings(int(state.range(1)))).marqueeText,
                           quillon);
    marquee.SetX(size.width() / 2);
    QPainter present(&screen);
    for (auto _ : state) {
        marquee.MarqueeTick(size.width());
        const QRect changed = marquee.DrawMarqueeFrame(dc);
        present.drawImage(changed.topLeft(), surface, changed);
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.counters["union_px"] = double(marquee.PendingRect().width()) * marquee.PendingRect().height();
}

void BM_MarqueeWindowFrame(benchmark::State& state) {
    const QSize size = kSizes[state.range(0)];
    CDemonstrationDlg window(Settings(int(state.range(1))));
    // The benchmark ticks by hand: the window's own timer is kept from starting.
    window.MarqueeRunner().SetPeriod(0);
    window.SetPattern(126);
    window.resize(size);
    window.show();
    window.repaint();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.MarqueeRunner().Tick();
        QCoreApplication::processEvents(); // the queued repaint request
        QCoreApplication::processEvents(); // the paint
    }
}

// Prints each frame's cost at 3840x2160 as a ratio to its cost at 1280x720.
class CRatioReporter : public CTimeCollector {
public:
    void PrintRatios() const {
        std::printf("\nCost at 3840x2160 as a ratio to the cost at 1280x720:\n");
        for (const char* name : {"BM_MarqueeFrame", "BM_MarqueeWindowFrame"}) {
            for (int text : {0, 1}) {
                const auto small = m_times.find(QString("%1/0/%2").arg(name).arg(text).toStdString());
                const auto large = m_times.find(QString("%1/1/%2").arg(name).arg(text).toStdString());
                if (small == m_times.end() || large == m_times.end() || small->second <= 0)
                    continue;
                std::printf("%-24s %-10s %8.1f us -> %8.1f us  %5.2fx\n", name,
                            text == 0 ? "short text" : "long text", small->second, large->second,
                            large->second / small->second);
            }
        }
    }
};

} // namespace

// Second argument: 0 the default text (narrower than either screen), 1 a text wider than both.
BENCHMARK(BM_MarqueeFrame)->Unit(benchmark::kMicrosecond)->ArgsProduct({{0, 1}, {0, 1}});
BENCHMARK(BM_MarqueeWindowFrame)->Unit(benchmark::kMicrosecond)->ArgsProduct({{0, 1}, {0, 1}});

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CUserPrompt::SetMessageHandler([](QWidget*, const QString&, QMessageBox::Icon) {});
    QTemporaryDir dir;
    g_shortText = std::make_unique<CSettingsStore>(dir.filePath("short.ini"));
    g_shortText->SetDefaultsWhenEmpty(true);
    g_longText = std::make_unique<CSettingsStore>(dir.filePath("long.ini"));
    g_longText->WriteString("Path", "Marquee",
                            QString("A marquee text far wider than any screen. ").repeated(20));
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    g_shortText.reset();
    g_longText.reset();
    return 0;
}
