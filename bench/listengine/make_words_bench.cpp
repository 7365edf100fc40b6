// A run's words in process, 1M of each style, as made and as the list holds them: the engine
// alone, without the tool's output. Processor time counts both threads of a list run.

#include "listengine/make_words.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace halvane {
namespace {

// Counts the words' characters so that nothing is optimised away, and keeps nothing.
class CountingSink final : public WordSink {
public:
    void Append(std::string_view word) override { characters += word.size(); }
    void Finish() override { }

    std::size_t characters = 0;
};

void BM_MakeWords(benchmark::State& state, Style style, bool asListed)
{
    const auto count = static_cast<std::uint64_t>(state.range(0));
    CountingSink sink;
    for (auto _ : state) {
        RandomSource source(1);
        MakeWords({style, count, asListed}, source, sink);
    }
    benchmark::DoNotOptimize(sink.characters);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RunSize(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1'000'000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

BENCHMARK_CAPTURE(BM_MakeWords, canon_made, Style::ZhorCanon, false)->Apply(RunSize);
BENCHMARK_CAPTURE(BM_MakeWords, canon_listed, Style::ZhorCanon, true)->Apply(RunSize);
BENCHMARK_CAPTURE(BM_MakeWords, extended_made, Style::ZhorExtended, false)->Apply(RunSize);
BENCHMARK_CAPTURE(BM_MakeWords, extended_listed, Style::ZhorExtended, true)->Apply(RunSize);
BENCHMARK_CAPTURE(BM_MakeWords, lumai_made, Style::Lumai, false)->Apply(RunSize);
BENCHMARK_CAPTURE(BM_MakeWords, lumai_listed, Style::Lumai, true)->Apply(RunSize);

} // namespace
} // namespace halvane
