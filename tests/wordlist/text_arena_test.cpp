#include "wordlist/text_arena.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace halvane {
namespace {

// Texts stored one after another, each read back after all are in: the empty text where no
// chunk is yet and where the last chunk is full, a text that fills a chunk to its last byte, one
// that opens the next chunk, and the longest.
TEST(TextArenaTest, EveryStoredTextReadsBackWhereverItFalls)
{
    struct Case {
        const char* name;
        std::vector<std::string> texts;
    };
    const std::string longest(TextArena::kMaxSize, 'q');
    std::vector<std::string> toTheBrim;
    for (std::size_t used = 0; used < TextArena::kChunkSize; used += longest.size()) {
        toTheBrim.push_back(longest.substr(0, std::min(longest.size(), TextArena::kChunkSize - used)));
    }
    std::vector<std::string> brimThenEmpty = toTheBrim;
    brimThenEmpty.emplace_back();
    brimThenEmpty.emplace_back("Ka");
    std::vector<std::string> brimThenNext = toTheBrim;
    brimThenNext.emplace_back("la");

    const Case cases[] = {
        {"empty in a fresh arena", {""}},
        {"empty, then words", {"", "Ka", "", "la"}},
        {"a full chunk, then empty", brimThenEmpty},
        {"a full chunk, then a word in the next", brimThenNext},
        {"the longest", {longest, "Ka"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextArena arena;
        std::vector<TextArena::Ref> refs;
        for (const std::string& text : c.texts) {
            refs.push_back(arena.Store(text));
        }
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            ASSERT_EQ(arena.View(refs[i]), c.texts[i]) << "text " << i;
        }
    }
}

TEST(TextArenaTest, TooLongATextIsRefusedAndStoresNothing)
{
    TextArena arena;
    const TextArena::Ref ka = arena.Store("Ka");
    EXPECT_THROW(arena.Store(std::string(TextArena::kMaxSize + 1, 'a')), std::length_error);
    EXPECT_EQ(arena.View(ka), "Ka");
    EXPECT_EQ(arena.View(arena.Store("la")), "la");
}

TEST(TextArenaTest, ClearedOrMovedFromArenaTakesNewTexts)
{
    TextArena arena;
    const TextArena::Ref ka = arena.Store("Ka");
    TextArena moved(std::move(arena));
    EXPECT_EQ(moved.View(ka), "Ka");
    EXPECT_EQ(arena.View(arena.Store("la")), "la"); // NOLINT(bugprone-use-after-move): it is empty

    moved.Clear();
    EXPECT_EQ(moved.View(moved.Store("")), "");
    EXPECT_EQ(moved.View(moved.Store("Soo")), "Soo");
}

} // namespace
} // namespace halvane
