// Start-up of the program against the least Qt program that shows one dialog, on an Xvfb display
// of the benchmark's own: time from starting each to its first window (the About box) being
// mapped and to its first drawing; and time from clicking the About box's "Continue" to the main
// window being mapped and drawn, against the floor's whole start. Run on its own for figures,
// with a long minimum time, e.g.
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

// The About box's "Continue", in the box's own coordinates: its middle.
constexpr WindowPoint kContinueButton{234 + 101 / 2, 336 + 33 / 2};

// Times the program's start once per iteration, alternating with the floor's, after one start of
// each so that both find the caches of fonts and libraries warm. `timeProgram` times the program;
// its time to the map is the iteration's time where the benchmark uses manual time. The counters
// are set at the end.
template <typename TimeProgram, typename SetAllCounters>
void AgainstLeastDialog(benchmark::State& state, TimeProgram timeProgram, SetAllCounters setCounters)
{
    std::optional<VirtualDisplay> display;
    std::optional<StartupTimer> timer;
    try {
        display.emplace();
        timer.emplace(display->Name());
        timer->Time(HALVANE_LEAST_DIALOG);
        timeProgram(*timer);
    } catch (const std::runtime_error& error) {
        state.SkipWithError(error.what());
        return;
    }

    Samples least;
    Samples program;
    for (auto _ : state) {
        try {
            least.Add(timer->Time(HALVANE_LEAST_DIALOG));
            const StartupTimes times = timeProgram(*timer);
            program.Add(times);
            state.SetIterationTime(times.mapped);
        } catch (const std::runtime_error& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    setCounters(program, least);
}

void BM_AboutBoxAgainstLeastDialog(benchmark::State& state)
{
    AgainstLeastDialog(
        state, [](StartupTimer& timer) { return timer.Time(HALVANE_ZHORWORD); },
        [&state](const Samples& about, const Samples& least) {
            SetCounters(state, "mapped", about.mapped, least.mapped);
            SetCounters(state, "painted", about.painted, least.painted);
            SetCounters(state, "mapped_cpu", about.mappedCpu, least.mappedCpu);
            SetCounters(state, "painted_cpu", about.paintedCpu, least.paintedCpu);
        });
}

// From the click on "Continue" to the main window, against the floor's whole start (to its first
// drawing).
void BM_MainWindowAfterContinue(benchmark::State& state)
{
    AgainstLeastDialog(
        state, [](StartupTimer& timer) { return timer.TimeAfterClick(HALVANE_ZHORWORD, kContinueButton); },
        [&state](const Samples& main, const Samples& least) {
            SetCounters(state, "mapped", main.mapped, least.painted);
            SetCounters(state, "painted", main.painted, least.painted);
            SetCounters(state, "mapped_cpu", main.mappedCpu, least.paintedCpu);
            SetCounters(state, "painted_cpu", main.paintedCpu, least.paintedCpu);
        });
}

BENCHMARK(BM_AboutBoxAgainstLeastDialog)->UseManualTime()->Unit(benchmark::kMillisecond);
// On the clock: the main window comes in a few milliseconds, but each iteration waits for the
// About box to be still before the click.
BENCHMARK(BM_MainWindowAfterContinue)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace halvane::bench
