// Counts the ticks a 1 ms CMultimediaTimer delivers in one second; 1000 +/- 10 on an idle machine.
#include "timing/multimedia_timer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

using namespace vistrel;

namespace {

// A tick can come on another thread than the one that reads the count, so the counter is atomic.
struct CTickCounter {
    std::atomic<int> ticks{0};
    void Tick() { ++ticks; }
};

void BM_TimerTicksPerSecond(benchmark::State& state) {
    for (auto _ : state) {
        CTickCounter counter;
        CMultimediaTimer<CTickCounter> timer;
        timer.SetPeriod(1);
        timer.SetOwner(&counter, &CTickCounter::Tick);
        timer.Start();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        timer.Stop();
        // Each iteration overwrites this value, so the report shows the last second's ticks, not a
        // mean of the three.
        state.counters["ticks_per_second"] = counter.ticks.load();
    }
}

} // namespace

BENCHMARK(BM_TimerTicksPerSecond)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
