#include "listengine/padded_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace halvane {
namespace {

constexpr std::size_t kChunkBytes = kLargePage;

// Every word stored, read back by its place and walked in order, with the zero padding after
// it, however the words fall across chunks.
TEST(PaddedWordsTest, EveryWordReadsBackWhereverItFalls)
{
    struct Case {
        const char* name;
        std::vector<std::string> words;
    };
    const std::string longest(PaddedWords::kMaxSize, 'q');
    // Longest words up to the last unit of the first chunk, then one that cannot fit there.
    std::vector<std::string> toTheBrim;
    std::size_t used = 0;
    while (used + PaddedWords::UnitsFor(longest.size()) * 8 <= kChunkBytes) {
        toTheBrim.push_back(longest);
        used += PaddedWords::UnitsFor(longest.size()) * 8;
    }
    const std::size_t unitsLeft = (kChunkBytes - used) / 8;
    std::vector<std::string> brimThenNext = toTheBrim;
    brimThenNext.emplace_back(8 * (unitsLeft - 1), 'a'); // fills the chunk to its last unit
    brimThenNext.emplace_back("Ka");                     // opens the next
    std::vector<std::string> overTheBrim = toTheBrim;
    overTheBrim.emplace_back(8 * unitsLeft, 'b'); // one unit too many: goes to the next chunk

    const Case cases[] = {
        {"short words of every length to three units",
            {"a", "Ka", "Soo", "Tchaat", "Tchaatc", "Tchaatch", "Tchaatchoo-ee", "Tchaatchoo-eek",
                "ee-ai-ou-e-oo-aa"}},
        {"a chunk filled to its last unit, then the next", brimThenNext},
        {"a word that does not fit the rest of a chunk", overTheBrim},
        {"the longest", {longest, "Ka"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaddedWords store;
        std::vector<PaddedWords::Place> places;
        for (std::size_t i = 0; i < c.words.size(); ++i) {
            places.push_back(store.Store(c.words[i], 0));
        }
        std::vector<PaddedWords::Place> walked;
        store.ForEachIn(0, [&walked](PaddedWords::Place place) { walked.push_back(place); });
        EXPECT_EQ(walked, places);
        for (std::size_t i = 0; i < c.words.size(); ++i) {
            ASSERT_EQ(store.Word(places[i]), c.words[i]) << i;
            const PaddedWords::Unit* units = store.At(places[i]);
            EXPECT_EQ(PaddedWords::SizeOf(units), c.words[i].size()) << i;
            // The padding after the last character is zero, up to the unit's end.
            const auto* bytes = reinterpret_cast<const unsigned char*>(units) + PaddedWords::kSizeBytes;
            for (std::size_t at = c.words[i].size(); (at + PaddedWords::kSizeBytes) % 8 != 0; ++at) {
                ASSERT_EQ(bytes[at], 0) << i << " at " << at;
            }
        }
    }
}

// Words of several parts stored in turn, many more than a block holds and some longer than a
// block or a whole chunk's rest: each part walks its own words, and only those, in the order
// stored, and a part given nothing walks nothing.
TEST(PaddedWordsTest, EachPartWalksItsOwnWordsInTheOrderStored)
{
    const std::size_t parts[] = {0, 1, 77, PaddedWords::kParts - 1};
    std::mt19937 random(3);
    PaddedWords store;
    std::map<std::size_t, std::vector<PaddedWords::Place>> stored;
    std::map<PaddedWords::Place, std::string> words;
    for (int i = 0; i < 20000; ++i) {
        const std::size_t part = parts[random() % std::size(parts)];
        const std::size_t size = i % 997 == 0 ? PaddedWords::kMaxSize
            : i % 101 == 0                    ? 3000
                                              : 1 + random() % 30;
        std::string word(size, static_cast<char>('a' + random() % 26));
        word.front() = static_cast<char>('A' + i % 26);
        const PaddedWords::Place place = store.Store(word, part);
        stored[part].push_back(place);
        ASSERT_TRUE(words.emplace(place, word).second) << "a place given twice";
    }
    for (const std::size_t part : parts) {
        SCOPED_TRACE(part);
        std::vector<PaddedWords::Place> walked;
        store.ForEachIn(part, [&](PaddedWords::Place place) {
            walked.push_back(place);
            EXPECT_EQ(store.Word(place), words.at(place)) << place;
        });
        EXPECT_EQ(walked, stored[part]);
        EXPECT_EQ(store.WordsIn(part), stored[part].size());
    }
    std::size_t elsewhere = 0;
    store.ForEachIn(2, [&](PaddedWords::Place) { ++elsewhere; });
    EXPECT_EQ(elsewhere, 0U);
    EXPECT_EQ(store.WordsIn(2), 0U);
}

TEST(PaddedWordsTest, RefusesAWordTooLongAndKeepsWhatItHas)
{
    PaddedWords store;
    const PaddedWords::Place ka = store.Store("Ka", 0);
    EXPECT_THROW((void)store.Store(std::string(PaddedWords::kMaxSize + 1, 'a'), 0), std::length_error);
    EXPECT_EQ(store.Word(ka), "Ka");
    EXPECT_EQ(store.WordsIn(0), 1U);
}

TEST(PaddedWordsTest, AMovedFromStoreIsEmptyAndTakesNewWords)
{
    PaddedWords store;
    const PaddedWords::Place ka = store.Store("Ka", 0);
    PaddedWords moved = std::move(store);
    EXPECT_EQ(moved.Word(ka), "Ka");
    EXPECT_EQ(store.WordsIn(0), 0U); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(store.Word(store.Store("la", 0)), "la");
}

} // namespace
} // namespace halvane
