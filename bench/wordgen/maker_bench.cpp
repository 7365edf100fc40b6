// The cost of one word of each maker, next to the cost of the draws that word takes on average:
// the difference is what the branches and copies between the draws cost.

#include "tests/support/scripted_source.h"
#include "wordgen/lumai.h"
#include "wordgen/zhor_canon.h"
#include "wordgen/zhor_extended.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace halvane {
namespace {

constexpr int kWordsPerIteration = 1024;

// Draws one word takes, averaged over many words.
double MeanDraws(WordMaker maker)
{
    constexpr int kWords = 1000000;
    testing::CountingSource source(99);
    for (int i = 0; i < kWords; ++i) {
        benchmark::DoNotOptimize(maker(source));
    }
    return static_cast<double>(source.Draws()) / kWords;
}

// The source behind a pointer the compiler cannot follow, so that Draw() stays a virtual call
// as it is inside the makers.
RandomSource& OpaqueSource(RandomSource& source)
{
    RandomSource* pointer = &source;
    benchmark::DoNotOptimize(pointer);
    return *pointer;
}

void BM_Word(benchmark::State& state, WordMaker maker)
{
    RandomSource real(1);
    RandomSource& source = OpaqueSource(real);
    for (auto _ : state) {
        for (int i = 0; i < kWordsPerIteration; ++i) {
            benchmark::DoNotOptimize(maker(source));
        }
    }
    state.SetItemsProcessed(state.iterations() * kWordsPerIteration);
}

// As many draws as kWordsPerIteration words take; items are words' worth of draws.
void BM_DrawsAlone(benchmark::State& state, WordMaker maker)
{
    const double perWord = MeanDraws(maker);
    const auto draws = static_cast<std::int64_t>(std::llround(perWord * kWordsPerIteration));
    RandomSource real(1);
    RandomSource& source = OpaqueSource(real);
    for (auto _ : state) {
        for (std::int64_t i = 0; i < draws; ++i) {
            benchmark::DoNotOptimize(source.Draw(6));
        }
    }
    state.SetItemsProcessed(state.iterations() * kWordsPerIteration);
    state.counters["draws_per_word"] = perWord;
}

BENCHMARK_CAPTURE(BM_Word, canon, MakeZhorCanonWord);
BENCHMARK_CAPTURE(BM_DrawsAlone, canon, MakeZhorCanonWord);
BENCHMARK_CAPTURE(BM_Word, extended, MakeZhorExtendedWord);
BENCHMARK_CAPTURE(BM_DrawsAlone, extended, MakeZhorExtendedWord);
BENCHMARK_CAPTURE(BM_Word, lumai, MakeLumaiWord);
BENCHMARK_CAPTURE(BM_DrawsAlone, lumai, MakeLumaiWord);

} // namespace
} // namespace halvane
