/*
 * Checks how a syllable table turns one random draw into an entry, and how word parts are joined.
 * A scripted source stands in for the random one, so a test chooses the draw value and also sees
 * which range the table asked for. The pick helper runs a single scripted draw, and the range
 * checker calls it for each value of a table's draw range, which pins the Lumai tables value by
 * value. The remaining tests cover the limits at which building a table throws, and the hyphens
 * between parts.
 */
#include "tests/support/scripted_source.h"
#include "wordgen/lumai.h"
#include "wordgen/syllable_table.h"
#include "wordgen/word.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace halvane {
namespace {

using testing::ScriptedSource;

// Picks with the draw r scripted, checking that the pick asks for Draw(range) exactly once.
std::string PickWithDraw(const SyllableTable& table, std::uint32_t range, std::uint32_t r)
{
    // The script holds a single step: a request for a different range, or a second draw, throws
    // std::logic_error.
    ScriptedSource source{{range, r}};
    std::string picked(table.Pick(source).Text());
    // Catches a pick that returns an entry without drawing at all.
    EXPECT_TRUE(source.Finished());
    return picked;
}

TEST(SyllableTableTest, UniformPickTakesTheEntryAtTheDrawnIndex)
{
    const SyllableTable table = SyllableTable::Uniform({"ch", "h", "k", "n", "rr"});
    EXPECT_TRUE(table.IsUniform());
    EXPECT_EQ(table.DrawRange(), 5U);
    const std::vector<std::string> expected{"ch", "h", "k", "n", "rr"};
    for (std::uint32_t r = 0; r < 5; ++r) {
        EXPECT_EQ(PickWithDraw(table, 5, r), expected[r]);
    }
}

TEST(SyllableTableTest, OneEntryTableAlwaysGivesThatEntry)
{
    const SyllableTable table = SyllableTable::Uniform({"Tch"});
    RandomSource source(1);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(table.Pick(source).Text(), "Tch");
    }
    // A single entry still costs one draw, of range 1, so the pick uses up a step of the source
    // even though the result is fixed.
    EXPECT_EQ(PickWithDraw(table, 1, 0), "Tch");
}

TEST(SyllableTableTest, WeightedPickMapsDrawsByConsecutiveRanges)
{
    // The weights add up to 10: draws 0 to 3 give "first", 4 to 7 "second", 8 and 9 "third".
    const SyllableTable table = SyllableTable::Weighted({{"first", 4}, {"second", 4}, {"third", 2}});
    EXPECT_FALSE(table.IsUniform());
    EXPECT_EQ(table.TotalWeight(), 10U);
    const std::vector<std::string> expected{
        "first", "first", "first", "first", "second", "second", "second", "second", "third", "third"};
    for (std::uint32_t r = 0; r < 10; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(PickWithDraw(table, 10, r), expected[r]);
        EXPECT_EQ(table.EntryForDraw(r), expected[r]);
    }
    // Valid draws end at 9, one below the total weight.
    EXPECT_THROW((void)table.EntryForDraw(10), std::out_of_range);
}

struct DrawRange {
    std::string_view entry;
    std::uint32_t first;
    std::uint32_t last;
};

// Both ends of a range are inclusive, and the ranges must be listed in draw order without gaps or
// overlaps, starting at 0.
void ExpectRanges(const SyllableTable& table, std::uint32_t total, const std::vector<DrawRange>& ranges)
{
    ASSERT_EQ(table.DrawRange(), total);
    std::uint32_t next = 0;
    for (const DrawRange& range : ranges) {
        SCOPED_TRACE(range.entry);
        // Checks the expected list itself, so a mistyped range can't leave a draw value untested.
        ASSERT_EQ(range.first, next);
        for (std::uint32_t r = range.first; r <= range.last; ++r) {
            EXPECT_EQ(PickWithDraw(table, total, r), range.entry) << "draw " << r;
        }
        next = range.last + 1;
    }
    EXPECT_EQ(next, total);
}

TEST(SyllableTableTest, LumaiConsonantDrawRanges)
{
    ExpectRanges(LumaiConsonant, 10, {{"l", 0, 3}, {"s", 4, 7}, {"h", 8, 9}});
}

TEST(SyllableTableTest, LumaiVowelDrawRanges)
{
    // An entry's weight is last - first + 1: "ai" at 9 to 12 has weight 4, "aa" at 6 has weight 1.
    ExpectRanges(LumaiVowel, 36,
        {{"a", 0, 5}, {"aa", 6, 6}, {"ae", 7, 8}, {"ai", 9, 12}, {"e", 13, 14}, {"ee", 15, 16},
            {"ei", 17, 17}, {"ea", 18, 18}, {"eo", 19, 19}, {"i", 20, 20}, {"ii", 21, 22}, {"o", 23, 25},
            {"oo", 26, 29}, {"oa", 30, 32}, {"ou", 33, 35}});
}

TEST(SyllableTableTest, InvalidTablesThrow)
{
    EXPECT_THROW(SyllableTable::Uniform({}), std::invalid_argument);
    EXPECT_THROW(SyllableTable::Weighted({}), std::invalid_argument);
    EXPECT_THROW(SyllableTable::Uniform({"a", ""}), std::invalid_argument);
    // Nine characters are one too many; the eight of "eightchr" below are accepted.
    EXPECT_THROW(SyllableTable::Uniform({"ninechars"}), std::invalid_argument);
    EXPECT_THROW(SyllableTable::Weighted({{"a", 1}, {"b", 0}}), std::invalid_argument);
    // The limit applies to the sum of the weights: the first entry reaches it alone, and the
    // second goes one over.
    EXPECT_THROW(
        SyllableTable::Weighted({{"a", SyllableTable::kMaxDrawRange}, {"b", 1}}), std::invalid_argument);
    // One entry more than kMaxEntries, then kMaxEntries.
    static_assert(SyllableTable::kMaxEntries == 32);
    EXPECT_THROW(
        SyllableTable::Uniform({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
            "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "A", "B", "C", "D", "E", "F", "G"}),
        std::invalid_argument);
    EXPECT_NO_THROW(SyllableTable::Uniform({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
        "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "A", "B", "C", "D", "E", "F"}));
    EXPECT_NO_THROW(SyllableTable::Uniform({"eightchr"}));
    EXPECT_NO_THROW(SyllableTable::Weighted({{"a", SyllableTable::kMaxDrawRange}}));
}

TEST(SyllableTableTest, PickFromTheWrongRangeIsCaughtByTheScript)
{
    // The scripted source is what makes the one-draw-per-pick checks above meaningful.
    const SyllableTable table = SyllableTable::Uniform({"a", "o"});
    // A two-entry table asks for Draw(2), which doesn't match the scripted range of 3.
    ScriptedSource wrongRange{{3, 0}};
    EXPECT_THROW((void)table.Pick(wrongRange), std::logic_error);
    ScriptedSource empty{};
    EXPECT_THROW((void)table.Pick(empty), std::logic_error);
}

TEST(JoinPartsTest, OnePartComesBackUnchanged)
{
    const std::vector<std::string> parts{"Chootka"};
    EXPECT_EQ(JoinParts(parts), "Chootka");
}

TEST(JoinPartsTest, PartsAreJoinedWithSingleHyphens)
{
    const std::vector<std::string> parts{"Ka", "Soo", "Ah"};
    EXPECT_EQ(JoinParts(parts), "Ka-Soo-Ah");
}

} // namespace
} // namespace halvane
