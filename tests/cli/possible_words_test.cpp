/*
 * Checks the computed numbers of possible words against words that are really made. EveryResult
 * runs a maker under each sequence of draws and keeps the distinct texts, and the count worked out
 * from the grammar must agree with that set. Styles with too many words for this have just their
 * parts walked, and WordsOfParts works out the rest. A small made-up grammar covers texts that can
 * be reached in several ways, and WordCount's arithmetic is tested by itself because the totals
 * pass 64 bits.
 */
#include "tests/cli/walking_source.h"
#include "wordgen/lumai.h"
#include "wordgen/possible_words.h"
#include "wordgen/zhor_canon.h"
#include "wordgen/zhor_extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>
#include <vector>

namespace halvane {
namespace {

using testing::WalkingSource;

// Every word (or part) the maker can return, found by running it under every sequence of
// draws; sorted.
template <typename Maker> std::vector<std::string> EveryResult(Maker make)
{
    // A set, because different draws can give the same text and the count is of texts, not of
    // draws.
    std::unordered_set<std::string> results;
    WalkingSource source;
    // The body runs before the first Advance(), so the starting sequence is included; the loop
    // ends when there is no further sequence.
    do {
        results.insert(make(source));
    } while (source.Advance());
    // The order of the set is unspecified. Sorting lets the Lumai test compare the result element
    // by element with DistinctFillings.
    std::vector<std::string> sorted(results.begin(), results.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Words of one to maxParts parts, each any of partCount parts.
WordCount WordsOfParts(std::size_t partCount, std::uint32_t maxParts)
{
    WordCount words;
    WordCount power(1);
    for (std::uint32_t parts = 1; parts <= maxParts; ++parts) {
        // power holds the number of words with exactly this many parts. With 2 parts and at most 3
        // in a word it goes 2, 4, 8, and the sum is 14.
        power = power * WordCount(partCount);
        words += power;
    }
    return words;
}

struct ArithmeticCase {
    std::uint64_t a;
    std::uint64_t b;
    const char* sum;
    const char* product;
};

TEST(WordCountTest, AddsAndMultipliesExactlyPastSixtyFourBits)
{
    constexpr std::uint64_t kMax = ~std::uint64_t{0};
    // 999999999 + 1 must carry into a tenth digit. The largest 64-bit value plus 1 is 2^64, and
    // its square needs nearly 128 bits, so an overflow at either width would show.
    const ArithmeticCase cases[] = {
        {0, 0, "0", "0"},
        {0, 7, "7", "0"},
        {1, 999'999'999, "1000000000", "999999999"},
        {999'999'999, 999'999'999, "1999999998", "999999998000000001"},
        {kMax, 1, "18446744073709551616", "18446744073709551615"},
        {kMax, kMax, "36893488147419103230", "340282366920938463426481119284349108225"},
        {123456789012345678, 987654321098765432, "1111111110111111110",
            "121932631137021794322511812221002896"},
    };
    for (const ArithmeticCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " and " + std::to_string(c.b));
        EXPECT_EQ((WordCount(c.a) + WordCount(c.b)).ToString(), c.sum);
        EXPECT_EQ((WordCount(c.a) * WordCount(c.b)).ToString(), c.product);
        EXPECT_EQ((WordCount(c.b) * WordCount(c.a)).ToString(), c.product);
    }
    const WordCount billion(1'000'000'000);
    EXPECT_EQ((billion * billion * billion).ToString(), "1000000000000000000000000000");
    // A value reached by multiplying must equal the same value built directly, so equality may not
    // depend on how a number came about.
    EXPECT_EQ(billion * billion, WordCount(1'000'000'000'000'000'000));
}

// A made-up grammar in which different shapes and picks reach the same text: "ab" is both
// the one-slot shape and "a" + "b"; "aab" is "a" + "ab".
constexpr SyllableTable kWhole = SyllableTable::Uniform({"ab"});
constexpr SyllableTable kFirst = SyllableTable::Uniform({"a"});
// The weights change how often a text comes up, not whether it can, so they must leave the count
// alone.
constexpr SyllableTable kRest = SyllableTable::Weighted({{"b", 3}, {"ab", 1}});
constexpr std::array<Shape, 1> kOneSlot = {{{Pick(kWhole)}}};
constexpr std::array<Shape, 2> kTwoSlots = {{{Pick(kFirst), Pick(kRest)}, {Pick(kWhole)}}};
constexpr ZhorGrammar kOverlapping{kTwoSlots, kOneSlot, 3};

TEST(OverlappingGrammarTest, CountsATextReachedSeveralWaysOnce)
{
    // Three ways lead to two texts: "a" + "b" and the whole "ab" give "ab", and "a" + "ab" gives
    // "aab".
    EXPECT_EQ(DistinctFillings(kTwoSlots), (std::vector<std::string>{"aab", "ab"}));
}

TEST(OverlappingGrammarTest, ZhorCountMatchesEveryWordTheMakerMakes)
{
    const std::vector<std::string> words = EveryResult(MakeZhorWord<kOverlapping, WalkingSource>);
    // Parts "ab" and "aab": 2 + 4 + 8 words.
    EXPECT_EQ(words.size(), 14U);
    EXPECT_EQ(CountPossibleZhorWords(kOverlapping), WordCount(words.size()));
}

TEST(PossibleWordsTest, RefusesPartsThatHoldAHyphen)
{
    // With a hyphen inside a part, "a-a" would be one part and two parts at once.
    const SyllableTable parts = SyllableTable::Uniform({"a", "a-a"});
    const std::array<Shape, 1> shapes = {{{Pick(parts)}}};
    const ZhorGrammar grammar{shapes, shapes, 2};
    EXPECT_THROW((void)CountPossibleZhorWords(grammar), std::invalid_argument);
}

TEST(PossibleWordsTest, LumaiCountIsEveryWordTheRealMakerCanMake)
{
    // Every sequence of draws, 27 million of them, through the maker itself.
    const std::vector<std::string> words = EveryResult(MakeLumaiWordOf<LumaiShapes, WalkingSource>);
    const std::vector<std::string> fillings = DistinctFillings(LumaiShapes);
    // Stronger than comparing sizes: the two lists must hold the same words, not just equally
    // many.
    EXPECT_EQ(words, fillings);
    EXPECT_EQ(CountPossibleWords(Style::Lumai), WordCount(words.size()));
    EXPECT_EQ(CountPossibleWords(Style::Lumai).ToString(), "217815");
}

// Holds a maker of single parts, not of whole words: canon alone has 9202031616855 words, far too
// many to walk through.
struct ZhorCase {
    Style style;
    std::string (*makePart)(WalkingSource&);
    std::uint32_t maxParts;
    const char* count;
};

TEST(PossibleWordsTest, ZhorCountsAgreeWithEveryPartTheRealMakersMake)
{
    const ZhorCase cases[] = {
        {Style::ZhorCanon, MakeZhorPart<CanonGrammar, WalkingSource>, kCanonMaxParts, "9202031616855"},
        {Style::ZhorExtended, MakeZhorPart<ExtendedGrammar, WalkingSource>, kExtendedMaxParts,
            "3034218186640666890600"},
    };
    for (const ZhorCase& c : cases) {
        SCOPED_TRACE(std::string(StyleName(c.style)));
        const std::vector<std::string> parts = EveryResult(c.makePart);
        for (const std::string& part : parts) {
            // WordsOfParts treats every sequence of parts as a different word. That holds only if
            // a word splits at its hyphens in one way, so a part containing one would make the
            // expected count too high.
            ASSERT_EQ(part.find('-'), std::string::npos) << part;
        }
        EXPECT_EQ(CountPossibleWords(c.style), WordsOfParts(parts.size(), c.maxParts));
        // The written-out total catches a change to a grammar that would move both sides of the
        // comparison above together.
        EXPECT_EQ(CountPossibleWords(c.style).ToString(), c.count);
    }
}

} // namespace
} // namespace halvane
