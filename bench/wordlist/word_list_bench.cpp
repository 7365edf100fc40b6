// One button press (AddBatch: 100 words made and added) into lists of 1k, 100k and 1M words,
// per maker; a press with each new row found and a screenful read, and rows read from anywhere,
// at 1M words; and saving a list of 1M words.

#include "wordgen/style.h"
#include "wordlist/word_list.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

namespace halvane {
namespace {

// A list of at least `size` words made as a long session at the window would make them: batches
// of the three styles in turn.
WordList BuildList(std::size_t size, RandomSource& source)
{
    WordList list;
    for (std::size_t batch = 0; list.Count() < size; ++batch) {
        list.AddBatch(MakerFor(kAllStyles[batch % kAllStyles.size()]), source);
    }
    return list;
}

void BM_AddBatch(benchmark::State& state, Style style)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    // The list is made again, outside the timing, once it has grown a tenth past its size. For
    // 1k words that is every other batch; pausing the clock adds about 1.5 us each time.
    const std::size_t rebuildAt = size + std::max<std::size_t>(size / 10, 200);
    RandomSource source(5);
    WordList list = BuildList(size, source);
    const WordMaker maker = MakerFor(style);
    std::int64_t added = 0;
    for (auto _ : state) {
        if (list.Count() >= rebuildAt) {
            state.PauseTiming();
            list = BuildList(size, source);
            state.ResumeTiming();
        }
        added += static_cast<std::int64_t>(list.AddBatch(maker, source));
    }
    state.SetItemsProcessed(state.iterations() * WordList::kBatchAttempts);
    state.counters["added_per_batch"] = static_cast<double>(added) / static_cast<double>(state.iterations());
}

void ListSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_AddBatch, canon, Style::ZhorCanon)->Apply(ListSizes);
BENCHMARK_CAPTURE(BM_AddBatch, extended, Style::ZhorExtended)->Apply(ListSizes);
BENCHMARK_CAPTURE(BM_AddBatch, lumai, Style::Lumai)->Apply(ListSizes);

// Hears each insert as the window's list model does, which makes the list find the new row.
class RowsHeard final : public InsertObserver {
public:
    void BeforeInsert(std::size_t row) override { benchmark::DoNotOptimize(row); }
    void AfterInsert(std::size_t row) override { benchmark::DoNotOptimize(row); }
};

// A press as the window sees it, into 1M words: each new word's row found for the view, then a
// screenful of rows read from where the last word went.
void BM_PressAndScreenful(benchmark::State& state, Style style)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    constexpr std::size_t kScreenRows = 40;
    RandomSource source(5);
    WordList list = BuildList(size, source);
    const WordMaker maker = MakerFor(style);
    RowsHeard heard;
    std::size_t letters = 0;
    for (auto _ : state) {
        if (list.Count() >= size + size / 10) {
            state.PauseTiming();
            list = BuildList(size, source);
            state.ResumeTiming();
        }
        list.AddBatch(maker, source, &heard);
        const std::size_t top = std::min(list.Count() / 2, list.Count() - kScreenRows);
        for (std::size_t row = top; row < top + kScreenRows; ++row) {
            letters += list.At(row).size();
        }
    }
    benchmark::DoNotOptimize(letters);
    state.SetItemsProcessed(state.iterations() * WordList::kBatchAttempts);
}

BENCHMARK_CAPTURE(BM_PressAndScreenful, canon, Style::ZhorCanon)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PressAndScreenful, lumai, Style::Lumai)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Rows read one by one from all over 1M words, as a screen reader walking the list would.
void BM_RowsAnywhere(benchmark::State& state)
{
    RandomSource source(6);
    const WordList list = BuildList(static_cast<std::size_t>(state.range(0)), source);
    const auto count = static_cast<std::uint32_t>(list.Count());
    std::size_t letters = 0;
    for (auto _ : state) {
        letters += list.At(source.Draw(count)).size();
    }
    benchmark::DoNotOptimize(letters);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_RowsAnywhere)->Arg(1000000)->Unit(benchmark::kNanosecond);

void BM_SaveToFile(benchmark::State& state)
{
    namespace fs = std::filesystem;
    RandomSource source(8);
    const WordList list = BuildList(static_cast<std::size_t>(state.range(0)), source);
    const fs::path folder
        = fs::temp_directory_path() / ("halvane-save-bench-" + std::to_string(source.Draw(1U << 30U)));
    fs::create_directory(folder);
    const fs::path path = folder / "words.txt";
    for (auto _ : state) {
        list.SaveToFile(path);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.Count()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
    fs::remove_all(folder);
}

BENCHMARK(BM_SaveToFile)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace halvane
