// The cost of a word, against the floor written for the purpose (floor_words.h), which makes the
// same words from the same seed: the tool's output path (Lines), one word into a reused builder
// as a saved run and the browser edition make them (Append), and a string per word as the window
// makes them (Make). cpu_per_word is the processor time per word; compare Lines with Floor. For
// instructions per word from outside, see instructions_per_word.sh.

#include "bench/wordgen/floor_words.h"
#include "cli/block_sink.h"
#include "cli/word_sink.h"
#include "tests/support/scripted_source.h"
#include "wordgen/lumai.h"
#include "wordgen/style.h"
#include "wordgen/zhor_canon.h"
#include "wordgen/zhor_extended.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace halvane {
namespace {

using bench::FloorStyle;

constexpr std::uint64_t kWordsPerIteration = 100000;
constexpr std::uint64_t kSeed = 1;

FloorStyle FloorStyleOf(Style style)
{
    switch (style) {
    case Style::ZhorCanon:
        return FloorStyle::Canon;
    case Style::ZhorExtended:
        return FloorStyle::Extended;
    case Style::Lumai:
        return FloorStyle::Lumai;
    }
    return FloorStyle::Canon;
}

// Draws one word takes, averaged over many words.
double MeanDraws(Style style)
{
    constexpr int kWords = 100000;
    testing::CountingSource source(kSeed);
    for (int i = 0; i < kWords; ++i) {
        switch (style) {
        case Style::ZhorCanon:
            benchmark::DoNotOptimize(MakeZhorWord<CanonGrammar>(source));
            break;
        case Style::ZhorExtended:
            benchmark::DoNotOptimize(MakeZhorWord<ExtendedGrammar>(source));
            break;
        case Style::Lumai:
            benchmark::DoNotOptimize(MakeLumaiWordOf<LumaiShapes>(source));
            break;
        }
    }
    return static_cast<double>(source.Draws()) / kWords;
}

void SetPerWordCounters(benchmark::State& state, Style style)
{
    const double words = static_cast<double>(state.iterations()) * static_cast<double>(kWordsPerIteration);
    state.SetItemsProcessed(static_cast<std::int64_t>(words));
    state.counters["cpu_per_word"] = benchmark::Counter(
        words, benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["draws_per_word"] = MeanDraws(style);
}

// Takes the blocks and keeps only their size, as /dev/null would.
class CountingBlocks final : public cli::BlockSink {
public:
    void Write(std::string_view block) override { m_bytes += block.size(); }
    void Flush() override { }
    [[nodiscard]] std::uint64_t Bytes() const { return m_bytes; }

private:
    std::uint64_t m_bytes = 0;
};

class CountingFloorOutput final : public bench::FloorOutput {
public:
    void Write(std::string_view block) override { m_bytes += block.size(); }
    [[nodiscard]] std::uint64_t Bytes() const { return m_bytes; }

private:
    std::uint64_t m_bytes = 0;
};

// The tool's own path for plain output: lines into 1 MiB blocks.
void BM_Lines(benchmark::State& state, Style style)
{
    RandomSource source(kSeed);
    CountingBlocks blocks;
    cli::LineSink lines(blocks);
    for (auto _ : state) {
        lines.AppendMade(style, source, kWordsPerIteration);
    }
    lines.Finish();
    benchmark::DoNotOptimize(blocks.Bytes());
    SetPerWordCounters(state, style);
}

// The same words and bytes, made as tightly as we know how.
void BM_Floor(benchmark::State& state, Style style)
{
    std::uint64_t seed = kSeed;
    CountingFloorOutput output;
    for (auto _ : state) {
        bench::WriteFloorWords(FloorStyleOf(style), seed++, kWordsPerIteration, output);
    }
    benchmark::DoNotOptimize(output.Bytes());
    SetPerWordCounters(state, style);
}

// Into one reused builder, as a run saved with -o and the browser edition's fill make them.
void BM_Append(benchmark::State& state, Style style)
{
    const WordAppender append = AppenderFor(style);
    RandomSource source(kSeed);
    WordBuilder word;
    for (auto _ : state) {
        for (std::uint64_t i = 0; i < kWordsPerIteration; ++i) {
            word.Clear();
            append(source, word);
            benchmark::DoNotOptimize(word.View().data());
        }
    }
    SetPerWordCounters(state, style);
}

// A string per word, as the window's list takes them.
void BM_Make(benchmark::State& state, Style style)
{
    const WordMaker make = MakerFor(style);
    RandomSource source(kSeed);
    for (auto _ : state) {
        for (std::uint64_t i = 0; i < kWordsPerIteration; ++i) {
            benchmark::DoNotOptimize(make(source));
        }
    }
    SetPerWordCounters(state, style);
}

BENCHMARK_CAPTURE(BM_Lines, canon, Style::ZhorCanon);
BENCHMARK_CAPTURE(BM_Floor, canon, Style::ZhorCanon);
BENCHMARK_CAPTURE(BM_Append, canon, Style::ZhorCanon);
BENCHMARK_CAPTURE(BM_Make, canon, Style::ZhorCanon);
BENCHMARK_CAPTURE(BM_Lines, extended, Style::ZhorExtended);
BENCHMARK_CAPTURE(BM_Floor, extended, Style::ZhorExtended);
BENCHMARK_CAPTURE(BM_Append, extended, Style::ZhorExtended);
BENCHMARK_CAPTURE(BM_Make, extended, Style::ZhorExtended);
BENCHMARK_CAPTURE(BM_Lines, lumai, Style::Lumai);
BENCHMARK_CAPTURE(BM_Floor, lumai, Style::Lumai);
BENCHMARK_CAPTURE(BM_Append, lumai, Style::Lumai);
BENCHMARK_CAPTURE(BM_Make, lumai, Style::Lumai);

} // namespace
} // namespace halvane
