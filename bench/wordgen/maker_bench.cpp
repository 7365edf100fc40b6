// The cost of one word of each maker, against the floor: the same grammar written as tightly as
// we know how (floor_words.h), making the same words from the same seed. Compare the time per
// word (the inverse of items_per_second) of Append or Make with Floor.

#include "bench/wordgen/floor_words.h"
#include "tests/support/scripted_source.h"
#include "wordgen/style.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace halvane {
namespace {

using bench::FloorSource;
using FloorMaker = std::size_t (*)(FloorSource&, char*);

constexpr int kWordsPerIteration = 1024;
constexpr std::uint64_t kSeed = 1;

FloorMaker FloorFor(Style style)
{
    switch (style) {
    case Style::ZhorCanon:
        return bench::FloorCanonWord;
    case Style::ZhorExtended:
        return bench::FloorExtendedWord;
    case Style::Lumai:
        return bench::FloorLumaiWord;
    }
    return nullptr;
}

// Draws one word takes, averaged over many words.
double MeanDraws(Style style)
{
    constexpr int kWords = 100000;
    testing::CountingSource source(kSeed);
    for (int i = 0; i < kWords; ++i) {
        benchmark::DoNotOptimize(MakerFor(style)(source));
    }
    return static_cast<double>(source.Draws()) / kWords;
}

// True when the floor makes the program's words: only then is it a floor for them.
bool FloorMakesTheSameWords(Style style)
{
    RandomSource source(kSeed);
    FloorSource floor(kSeed);
    char word[72];
    for (int i = 0; i < 100000; ++i) {
        const std::size_t size = FloorFor(style)(floor, word);
        if (MakerFor(style)(source) != std::string_view(word, size)) {
            return false;
        }
    }
    return true;
}

// Into one reused builder, as the tool makes its words.
void BM_Append(benchmark::State& state, Style style)
{
    const WordAppender append = AppenderFor(style);
    RandomSource source(kSeed);
    WordBuilder word;
    for (auto _ : state) {
        for (int i = 0; i < kWordsPerIteration; ++i) {
            word.Clear();
            append(source, word);
            benchmark::DoNotOptimize(word.View().data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kWordsPerIteration);
    state.counters["draws_per_word"] = MeanDraws(style);
}

// A string per word, as the window's list takes them.
void BM_Make(benchmark::State& state, Style style)
{
    const WordMaker make = MakerFor(style);
    RandomSource source(kSeed);
    for (auto _ : state) {
        for (int i = 0; i < kWordsPerIteration; ++i) {
            benchmark::DoNotOptimize(make(source));
        }
    }
    state.SetItemsProcessed(state.iterations() * kWordsPerIteration);
}

void BM_Floor(benchmark::State& state, Style style)
{
    if (!FloorMakesTheSameWords(style)) {
        state.SkipWithError("the floor makes other words than the program");
        return;
    }
    const FloorMaker make = FloorFor(style);
    FloorSource source(kSeed);
    char word[72];
    for (auto _ : state) {
        for (int i = 0; i < kWordsPerIteration; ++i) {
            benchmark::DoNotOptimize(make(source, word));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kWordsPerIteration);
}

BENCHMARK_CAPTURE(BM_Append, canon, Style::ZhorCanon);
BENCHMARK_CAPTURE(BM_Make, canon, Style::ZhorCanon);
BENCHMARK_CAPTURE(BM_Floor, canon, Style::ZhorCanon);
BENCHMARK_CAPTURE(BM_Append, extended, Style::ZhorExtended);
BENCHMARK_CAPTURE(BM_Make, extended, Style::ZhorExtended);
BENCHMARK_CAPTURE(BM_Floor, extended, Style::ZhorExtended);
BENCHMARK_CAPTURE(BM_Append, lumai, Style::Lumai);
BENCHMARK_CAPTURE(BM_Make, lumai, Style::Lumai);
BENCHMARK_CAPTURE(BM_Floor, lumai, Style::Lumai);

} // namespace
} // namespace halvane
