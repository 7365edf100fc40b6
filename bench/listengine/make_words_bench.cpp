// A run's words in process, 1M of each style, as made and as the list holds them: the engine
// alone, without the tool's output. Processor time counts both threads of a list run. The list
// run's two phases are also timed on their own: taking made words into the set, and sorting
// the set into list order.

#include "listengine/distinct_words.h"
#include "listengine/make_words.h"
#include "wordgen/style.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace halvane {
namespace {

constexpr std::size_t kBatch = 16384;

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

// The words made in batches once, outside the timing.
std::vector<DistinctWords::Batch> MadeBatches(Style style, std::size_t count)
{
    RandomSource source(1);
    std::vector<DistinctWords::Batch> batches((count + kBatch - 1) / kBatch);
    for (std::size_t i = 0; i < batches.size(); ++i) {
        batches[i].AppendMade(UnitsWriterFor(style), source, std::min(kBatch, count - i * kBatch));
    }
    return batches;
}

// Made words taken into the set, one thread: the short words' table and the store.
void BM_AddBatches(benchmark::State& state, Style style)
{
    const std::vector<DistinctWords::Batch> batches
        = MadeBatches(style, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        DistinctWords distinct;
        for (const DistinctWords::Batch& batch : batches) {
            distinct.Add(batch);
        }
        benchmark::DoNotOptimize(&distinct);
        state.PauseTiming();
        distinct = DistinctWords();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The set sorted into list order and handed out: the keys, the sort, the reading back.
void BM_TakeInListOrder(benchmark::State& state, Style style)
{
    const std::vector<DistinctWords::Batch> batches
        = MadeBatches(style, static_cast<std::size_t>(state.range(0)));
    std::size_t characters = 0;
    std::size_t distinctCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DistinctWords distinct;
        for (const DistinctWords::Batch& batch : batches) {
            distinct.Add(batch);
        }
        distinctCount = 0;
        state.ResumeTiming();
        distinct.TakeInListOrder([&](std::string_view word) {
            characters += word.size();
            ++distinctCount;
        });
    }
    benchmark::DoNotOptimize(characters);
    state.counters["distinct"] = static_cast<double>(distinctCount);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(distinctCount));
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
BENCHMARK_CAPTURE(BM_AddBatches, canon, Style::ZhorCanon)->Apply(RunSize);
BENCHMARK_CAPTURE(BM_AddBatches, extended, Style::ZhorExtended)->Apply(RunSize);
BENCHMARK_CAPTURE(BM_AddBatches, lumai, Style::Lumai)->Apply(RunSize);
BENCHMARK_CAPTURE(BM_TakeInListOrder, canon, Style::ZhorCanon)->Apply(RunSize);
BENCHMARK_CAPTURE(BM_TakeInListOrder, extended, Style::ZhorExtended)->Apply(RunSize);
BENCHMARK_CAPTURE(BM_TakeInListOrder, lumai, Style::Lumai)->Apply(RunSize);

} // namespace
} // namespace halvane
