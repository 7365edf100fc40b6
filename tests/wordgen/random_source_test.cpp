#include "tests/support/chi_square.h"
#include "wordgen/random_source.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace halvane {
namespace {

using testing::ChiSquare;
using testing::ChiSquareResult;

constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kSeed = 20020220;

TEST(RandomSourceTest, DrawOfOneIsAlwaysZero)
{
    RandomSource source(kSeed);
    for (int i = 0; i < 10000; ++i) {
        ASSERT_EQ(source.Draw(1), 0U);
    }
}

TEST(RandomSourceTest, DrawOfZeroThrowsInvalidArgument)
{
    RandomSource source(kSeed);
    EXPECT_THROW((void)source.Draw(0), std::invalid_argument);
    // The failed call leaves the source usable.
    EXPECT_LT(source.Draw(6), 6U);
}

TEST(RandomSourceTest, EveryDrawIsBelowItsRange)
{
    for (const std::uint32_t n : {1U, 2U, 3U, 6U, 36U, (1U << 31U) + 1U, kMax}) {
        SCOPED_TRACE(n);
        RandomSource source(kSeed + n);
        std::uint32_t highest = 0;
        for (int i = 0; i < 200000; ++i) {
            const std::uint32_t value = source.Draw(n);
            ASSERT_LT(value, n);
            highest = std::max(highest, value);
        }
        // Draws reach the top of the range too (for large n, its top sixteenth).
        EXPECT_GE(highest, n - 1 - (n - 1) / 16);
    }
}

TEST(RandomSourceTest, SameSeedGivesSameSequence)
{
    RandomSource first(kSeed);
    RandomSource second(kSeed);
    RandomSource other(kSeed + 1);
    int differences = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t n = 1 + static_cast<std::uint32_t>(i) * 7919U;
        const std::uint32_t value = first.Draw(n);
        ASSERT_EQ(value, second.Draw(n));
        differences += value != other.Draw(n) ? 1 : 0;
    }
    EXPECT_GT(differences, 900);

    // Seeding again starts the sequence over.
    first.Seed(kSeed);
    RandomSource fresh(kSeed);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(first.Draw(36), fresh.Draw(36));
    }
}

// The generator is PCG32 itself: the reference implementation's demonstration program, seeded
// with pcg32_srandom(42, 54), prints these outputs first.
TEST(RandomSourceTest, GivesThePublishedPcg32Output)
{
    RandomSource source(42, 54);
    std::vector<std::uint32_t> bits;
    bits.reserve(6);
    for (int i = 0; i < 6; ++i) {
        bits.push_back(source.NextBits());
    }
    EXPECT_EQ(bits,
        (std::vector<std::uint32_t>{0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e}));

    // Seeding again gives them again, on the same stream.
    source.Seed(42);
    EXPECT_EQ(source.NextBits(), 0xa15c02b7U);
}

// Lemire's bounded draw over the published output: the high half of output times n, unless the
// low half is below 2^32 mod n, which none is here.
TEST(RandomSourceTest, DrawsComeFromThePcg32Output)
{
    RandomSource bits(42, 54);
    RandomSource draws(42, 54);
    for (const std::uint32_t n : {2U, 6U, 36U, 1000U, kMax}) {
        SCOPED_TRACE(n);
        const std::uint64_t product = std::uint64_t{bits.NextBits()} * n;
        ASSERT_GE(static_cast<std::uint32_t>(product), (std::uint64_t{1} << 32U) % n);
        EXPECT_EQ(draws.Draw(n), static_cast<std::uint32_t>(product >> 32U));
    }
}

// A source is never copied, so a test's scripted source cannot turn into the real generator.
static_assert(!std::is_copy_constructible_v<RandomSource> && !std::is_copy_assignable_v<RandomSource>);

// Exact values for fixed seeds: a change of generator, seeding or mapping (or a platform that
// computes them differently) shows here first.
TEST(RandomSourceTest, FixedSeedGivesThesePinnedDraws)
{
    RandomSource source(kSeed);
    std::vector<std::uint32_t> draws;
    draws.reserve(8);
    for (int i = 0; i < 8; ++i) {
        draws.push_back(source.Draw(36));
    }
    EXPECT_EQ(draws, (std::vector<std::uint32_t>{16, 29, 19, 29, 23, 34, 4, 0}));

    source.Seed(kSeed);
    std::vector<std::uint32_t> wide;
    wide.reserve(4);
    for (int i = 0; i < 4; ++i) {
        wide.push_back(source.Draw(kMax));
    }
    EXPECT_EQ(wide, (std::vector<std::uint32_t>{1957165772U, 3503605029U, 2383556659U, 3573738306U}));

    RandomSource unseeded;
    std::vector<std::uint32_t> fromDefault;
    fromDefault.reserve(4);
    for (int i = 0; i < 4; ++i) {
        fromDefault.push_back(unseeded.Draw(kMax));
    }
    EXPECT_EQ(fromDefault, (std::vector<std::uint32_t>{4284055079U, 228197283U, 933663892U, 1654976139U}));
}

// One draw of each range on the generator, each range a constant, as in the makers.
template <std::uint32_t... ranges>
std::vector<std::uint32_t> ConstantRangeDraws(RandomSource::Generator& generator)
{
    return {generator.Draw(ranges)...};
}

TEST(RandomSourceTest, WithGeneratorDrawsAsTheSourceAndCarriesOnWhereItStopped)
{
    // Ranges the compiler sees as constants, among them one that rejects nearly half of its
    // candidates, against the same ranges given at run time.
    RandomSource run(kSeed);
    RandomSource plain(kSeed);
    const std::vector<std::uint32_t> ranges = {36, 6, (1U << 31U) + 1U, 3U << 30U, 9, (1U << 31U) + 1U};
    for (int round = 0; round < 200; ++round) {
        const std::vector<std::uint32_t> made = run.WithGenerator([](RandomSource::Generator& generator) {
            return ConstantRangeDraws<36, 6, (1U << 31U) + 1U, 3U << 30U, 9, (1U << 31U) + 1U>(generator);
        });
        std::vector<std::uint32_t> expected;
        expected.reserve(ranges.size());
        for (const std::uint32_t n : ranges) {
            expected.push_back(plain.Draw(n));
        }
        ASSERT_EQ(made, expected) << "round " << round;
    }
    EXPECT_EQ(run.NextBits(), plain.NextBits());

    // The draws taken before use() throws count too.
    EXPECT_THROW(run.WithGenerator([](RandomSource::Generator& generator) {
        generator.Draw(6);
        generator.Draw(6);
        throw std::runtime_error("stopped");
    }),
        std::runtime_error);
    plain.Draw(6);
    plain.Draw(6);
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(run.Draw(kMax), plain.Draw(kMax));
    }
}

TEST(RandomSourceTest, SeedFromTheClockGivesDifferentSequences)
{
    RandomSource first;
    RandomSource second;
    first.Seed();
    second.Seed();
    std::vector<std::uint32_t> a;
    std::vector<std::uint32_t> b;
    for (int i = 0; i < 4; ++i) {
        a.push_back(first.Draw(kMax));
        b.push_back(second.Draw(kMax));
    }
    EXPECT_NE(a, b);
    EXPECT_NE(a, (std::vector<std::uint32_t>{4284055079U, 228197283U, 933663892U, 1654976139U}));
}

// Cells for a test of Draw(n): one per value for small n; for large n, the quarter of the range
// crossed with the value modulo 3, which shows both a modulo bias (low values favoured) and a
// multiply-shift without rejection (every third value favoured when n is 3 * 2^30).
constexpr std::uint32_t kSmallRange = 1000;

std::size_t CellOf(std::uint32_t value, std::uint32_t n)
{
    if (n <= kSmallRange) {
        return value;
    }
    const auto quarter = static_cast<std::size_t>((std::uint64_t{value} * 4) / n);
    return quarter * 3 + value % 3;
}

template <typename DrawFunction> ChiSquareResult Uniformity(std::uint32_t n, int draws, DrawFunction draw)
{
    const std::size_t cells = n <= kSmallRange ? n : 12;
    std::vector<std::uint64_t> counts(cells);
    for (int i = 0; i < draws; ++i) {
        ++counts[CellOf(draw(n), n)];
    }
    // For large n the cells differ in size by at most one value in 2^30: the same chance.
    return ChiSquare(counts, std::vector<double>(cells, 1.0 / static_cast<double>(cells)));
}

TEST(RandomSourceTest, DrawsAreUniformForEveryRange)
{
    // Neither 2^31 + 1 nor 3 * 2^30 divides 2^32: the first makes the draw reject nearly half of
    // its candidates, the second is where a modulo or a multiply without rejection is most biased.
    for (const std::uint32_t n : {2U, 3U, 6U, 7U, 9U, 36U, 1000U, (1U << 31U) + 1U, 3U << 30U, kMax}) {
        SCOPED_TRACE(n);
        RandomSource source(kSeed ^ n);
        const ChiSquareResult result
            = Uniformity(n, 720000, [&](std::uint32_t range) { return source.Draw(range); });
        EXPECT_TRUE(result.Passes()) << result.detail;
    }
}

TEST(RandomSourceTest, SuccessiveDrawsAreIndependent)
{
    // Pairs of Draw(6), as the Lumai maker takes them, over all 36 outcomes.
    RandomSource source(kSeed);
    std::vector<std::uint64_t> pairs(36);
    for (int i = 0; i < 720000; ++i) {
        const std::uint32_t first = source.Draw(6);
        ++pairs[first * 6 + source.Draw(6)];
    }
    const ChiSquareResult result = ChiSquare(pairs, std::vector<double>(36, 1.0 / 36.0));
    EXPECT_TRUE(result.Passes()) << result.detail;
}

// The uniformity test above is strong enough to catch the usual mistakes of bounded draws.
TEST(RandomSourceTest, UniformityTestCatchesBiasedMappings)
{
    RandomSource bits(kSeed);
    const auto word32 = [&] { return (bits.Draw(1U << 16U) << 16U) | bits.Draw(1U << 16U); };
    const auto modulo = [&](std::uint32_t n) { return word32() % n; };
    const auto multiplyOnly
        = [&](std::uint32_t n) { return static_cast<std::uint32_t>((std::uint64_t{word32()} * n) >> 32U); };
    EXPECT_FALSE(Uniformity(3U << 30U, 720000, modulo).Passes());
    EXPECT_FALSE(Uniformity(3U << 30U, 720000, multiplyOnly).Passes());
}

TEST(ChiSquareTest, TailMatchesKnownQuantiles)
{
    struct Case {
        double x;
        double degrees;
        double tail;
    };
    // Quantiles of the chi-square distribution, to seven digits.
    const std::array<Case, 6> cases{{
        {3.841459, 1, 0.05},
        {6.634897, 1, 0.01},
        {18.307038, 10, 0.05},
        {9.341818, 10, 0.5},
        {57.663962, 10, 1e-8},
        {124.342113, 100, 0.05},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(testing::ChiSquareTail(c.x, c.degrees) / c.tail, 1.0, 1e-3);
    }
}

} // namespace
} // namespace halvane
