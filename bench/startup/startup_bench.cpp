// Start-up of the program against the least Qt program that shows one dialog: time from starting
// each to its first window (the About box) being mapped and to its first drawing, on an Xvfb
// display of the benchmark's own. Run on its own for figures, with a long minimum time, e.g.
//   startup_bench --benchmark_min_time=20
// Each iteration starts both programs, one after the other; the counters are medians in
// milliseconds, of the program and of the floor, and the program's over the floor's, on the clock
// and on the processor.

#include "bench/startup/startup_timer.h"
#include "bench/startup/virtual_display.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace halvane::bench {
namespace {

double MedianMilliseconds(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    const std::size_t middle = seconds.size() / 2;
    const double median
        = seconds.size() % 2 == 1 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
    return median * 1000;
}

struct Samples {
    std::vector<double> mapped;
    std::vector<double> painted;
    std::vector<double> mappedCpu;
    std::vector<double> paintedCpu;

    void Add(const StartupTimes& times)
    {
        mapped.push_back(times.mapped);
        painted.push_back(times.painted);
        mappedCpu.push_back(times.mappedCpu);
        paintedCpu.push_back(times.paintedCpu);
    }
};

// Medians of the program over those of the floor, with the floor's own, under names that start
// with what they measure.
void SetCounters(benchmark::State& state, const char* name, const std::vector<double>& program,
    const std::vector<double>& floor)
{
    const double programMs = MedianMilliseconds(program);
    const double floorMs = MedianMilliseconds(floor);
    state.counters[std::string(name) + "_ms"] = programMs;
    state.counters[std::string(name) + "_floor_ms"] = floorMs;
    state.counters[std::string(name) + "_ratio"] = programMs / floorMs;
}

void BM_AboutBoxAgainstLeastDialog(benchmark::State& state)
{
    std::optional<VirtualDisplay> display;
    std::optional<StartupTimer> timer;
    try {
        display.emplace();
        timer.emplace(display->Name());
        // Once each first, so that both find the caches of fonts and libraries warm.
        timer->Time(HALVANE_LEAST_DIALOG);
        timer->Time(HALVANE_ZHORWORD);
    } catch (const std::runtime_error& error) {
        state.SkipWithError(error.what());
        return;
    }

    Samples least;
    Samples about;
    for (auto _ : state) {
        try {
            least.Add(timer->Time(HALVANE_LEAST_DIALOG));
            const StartupTimes times = timer->Time(HALVANE_ZHORWORD);
            about.Add(times);
            state.SetIterationTime(times.mapped);
        } catch (const std::runtime_error& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    SetCounters(state, "mapped", about.mapped, least.mapped);
    SetCounters(state, "painted", about.painted, least.painted);
    SetCounters(state, "mapped_cpu", about.mappedCpu, least.mappedCpu);
    SetCounters(state, "painted_cpu", about.paintedCpu, least.paintedCpu);
}

BENCHMARK(BM_AboutBoxAgainstLeastDialog)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace halvane::bench
