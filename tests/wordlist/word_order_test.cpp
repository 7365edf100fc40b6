/*
 * Checks how CompareWords and SameWord treat case, hyphens and prefixes. A table covers single
 * rules with the words in both orders; a long run from a fixed seed then holds CompareWords
 * against ReferenceLess.
 */
#include "tests/support/reference_order.h"
#include "wordlist/word_order.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace halvane {
namespace {

// Reduces a comparison result to -1, 0 or 1, so that the tests depend on its sign and not on its
// size.
int Sign(int value)
{
    if (value == 0) {
        return 0;
    }
    return value < 0 ? -1 : 1;
}

TEST(WordOrderTest, FoldsLettersAndPutsTheHyphenFirst)
{
    struct Case {
        std::string_view a;
        std::string_view b;
        int order;
    };
    const std::vector<Case> cases{
        {"Sa", "sa", 0},
        {"KA-soo", "ka-SOO", 0},
        {"a", "b", -1},
        {"Zo", "la", 1},   // folded: z after l, though "Z" is below "l" as a byte
        {"a", "B", -1},    // and "a" before "B"
        {"a-z", "aa", -1}, // the hyphen before every letter
        {"Ka-Soo", "Kaa", -1},
        {"-", "a", -1},
        {"Ka", "Kaa", -1}, // a word before its longer continuations
        {"Ka", "Ka-", -1},
        {"", "a", -1},
        {"abababababab", "abababababab-", -1},
        {"Tchaatchootcheez", "tchaatchootchee-", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " against " << c.b);
        EXPECT_EQ(Sign(CompareWords(c.a, c.b)), c.order);
        // Swapping the words must reverse the sign; 0 stays 0.
        EXPECT_EQ(Sign(CompareWords(c.b, c.a)), -c.order);
        EXPECT_EQ(SameWord(c.a, c.b), c.order == 0);
    }
}

TEST(WordOrderTest, AgreesWithTheReferenceOrderOnRandomWords)
{
    std::mt19937 random(5);
    testing::AdversarialWords words(random);
    for (int i = 0; i < 200000; ++i) {
        const std::string a = words.Next();
        // Every third pair is a word and its case-flipped copy, so that equal pairs are sure to
        // occur.
        const std::string b = i % 3 == 0 ? testing::FlipCase(a, random) : words.Next();
        SCOPED_TRACE(::testing::Message() << a << " against " << b);
        // ReferenceLess tells only "less", so it is asked both ways; if neither word is less, they
        // are equal.
        const int expected = testing::ReferenceLess()(a, b) ? -1 : (testing::ReferenceLess()(b, a) ? 1 : 0);
        ASSERT_EQ(Sign(CompareWords(a, b)), expected);
    }
}

} // namespace
} // namespace halvane
