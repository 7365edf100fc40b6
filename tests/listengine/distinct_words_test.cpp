#include "listengine/distinct_words.h"
#include "tests/support/allocation_faults.h"
#include "tests/support/reference_order.h"
#include "wordgen/style.h"
#include "wordlist/word_list.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/resource.h>
#endif

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvane {
namespace {

using testing::AsAListHoldsThem;

std::vector<std::string> Taken(DistinctWords& distinct)
{
    std::vector<std::string> words;
    distinct.TakeInListOrder([&words](std::string_view word) { words.emplace_back(word); });
    return words;
}

TEST(DistinctWordsTest, KeepsTheFirstSpellingOfEachWordInListOrder)
{
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::vector<std::string> held;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one word over and over, in any case", {"sa", "Sa", "SA", "sa"}, {"sa"}},
        {"the hyphen before every letter", {"ab", "a-b", "A", "aa", "a-"}, {"A", "a-", "a-b", "aa", "ab"}},
        {"words of twelve letters, held whole by their keys, and of thirteen, which are not, again in"
         " other spellings",
            {"Tchaatchooch", "Tchaatchoocha", "TCHAATCHOOCH", "tchaatchoocha", "Tchaatchooch-",
                "tchaatchooch"},
            {"Tchaatchooch", "Tchaatchooch-", "Tchaatchoocha"}},
        {"long words again and again, in any case, among others alike in their first letters",
            {"Tchaatchootcheea", "tchaatchootcheeA", "Tchaatchootcheea-oo", "TCHAATCHOOTCHEEA",
                "abababababababababababab-b", "Tchaatchootcheea", "ABABABABABABABABABABABAB-B",
                "abababababababababababab-", "abababababababababababab-B"},
            {"abababababababababababab-", "abababababababababababab-b", "Tchaatchootcheea",
                "Tchaatchootcheea-oo"}},
        {"long words that share their first twelve and twenty-four letters",
            {"Tchaatchootcheea", "tchaatchootchee-a", "Tchaatchootchee", "abababababababababababab-b",
                "ABABABABABABABABABABABABA", "abababababababababababab", "abababababababababababab-"},
            {"abababababababababababab", "abababababababababababab-", "abababababababababababab-b",
                "ABABABABABABABABABABABABA", "Tchaatchootchee", "tchaatchootchee-a", "Tchaatchootcheea"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DistinctWords distinct;
        distinct.Add(c.words);
        EXPECT_EQ(Taken(distinct), c.held);
        EXPECT_EQ(Taken(distinct), std::vector<std::string>{});
    }
}

// Many words, with repeats in other spellings and long shared beginnings, in runs of every
// size: the same as a word list given the same words one by one.
TEST(DistinctWordsTest, AgreesWithTheWordListOverManyWords)
{
    std::mt19937 random(5);
    testing::AdversarialWords adversarial(random);
    RandomSource source(5);
    std::vector<std::string> words;
    for (int i = 0; i < 60000; ++i) {
        words.push_back(
            i % 3 == 0 ? adversarial.Next() : MakerFor(kAllStyles[static_cast<std::size_t>(i % 3)])(source));
        if (i % 7 == 0) {
            words.push_back(
                testing::FlipCase(words[static_cast<std::size_t>(random()) % words.size()], random));
        }
    }
    WordList list;
    for (const std::string& word : words) {
        list.Add(word);
    }
    DistinctWords distinct;
    for (std::size_t first = 0; first < words.size();) {
        const std::size_t size = std::min<std::size_t>(random() % 100, words.size() - first);
        distinct.Add(std::span(words).subspan(first, size));
        first += size;
    }
    const std::vector<std::string> held(list.begin(), list.end());
    EXPECT_EQ(held, AsAListHoldsThem(words));
    EXPECT_EQ(Taken(distinct), held);
}

// Enough distinct words for the sort to share its buckets between two threads, with repeats
// in other spellings and long shared beginnings: the first spelling of each, in list order.
TEST(DistinctWordsTest, SortsALargeSetOnTwoThreadsInListOrder)
{
    std::mt19937 random(8);
    testing::AdversarialWords adversarial(random);
    RandomSource source(8);
    std::vector<std::string> words;
    for (int i = 0; i < 300000; ++i) {
        words.push_back(i % 4 == 0 ? adversarial.Next() : MakerFor(Style::ZhorExtended)(source));
        if (i % 5 == 0) {
            words.push_back(
                testing::FlipCase(words[static_cast<std::size_t>(random()) % words.size()], random));
        }
    }
    DistinctWords distinct;
    distinct.Add(words);
    const std::vector<std::string> held = AsAListHoldsThem(words);
    ASSERT_GT(held.size(), std::size_t{1} << 17) << "too few to be sorted on two threads";
    EXPECT_EQ(Taken(distinct), held);
}

// A large set handed out on two threads, whose visit fails part-way: in the first part, in the
// part after, which the second thread sorts, and at the last word. The failure comes out, the
// second thread is stopped rather than left waiting, and the set is empty and takes words again.
TEST(DistinctWordsTest, AVisitThatFailsStopsTheSortAndLeavesTheSetEmpty)
{
    RandomSource source(21);
    std::vector<std::string> words;
    words.reserve(200000);
    for (int i = 0; i < 200000; ++i) {
        words.push_back(MakerFor(Style::ZhorExtended)(source));
    }
    const std::vector<std::string> held = AsAListHoldsThem(words);
    ASSERT_GT(held.size(), std::size_t{1} << 17) << "too few to be sorted on two threads";
    // The first word of the second part: its first three letters differ from the first word's.
    const auto firstThree = [](const std::string& word) {
        std::string three = word.substr(0, 3);
        std::transform(three.begin(), three.end(), three.begin(), [](char c) { return c | 0x20; });
        return three;
    };
    const auto secondPart
        = static_cast<std::size_t>(std::find_if(held.begin(), held.end(), [&](const std::string& word) {
              return firstThree(word) != firstThree(held[0]);
          }) - held.begin());
    for (const std::size_t failAt : {std::size_t{1}, secondPart + 1, held.size()}) {
        SCOPED_TRACE(failAt);
        DistinctWords distinct;
        distinct.Add(words);
        std::size_t visited = 0;
        EXPECT_THROW(distinct.TakeInListOrder([&](std::string_view) {
            if (++visited == failAt) {
                throw std::runtime_error("visit failed");
            }
        }),
            std::runtime_error);
        EXPECT_EQ(visited, failAt);
        distinct.Add(std::vector<std::string>{"Ka"});
        EXPECT_EQ(Taken(distinct), std::vector<std::string>{"Ka"});
    }
}

// Words that agree on long beginnings, of every length across the twelve and eighteen
// characters that the sort's keys hold and past them, in runs both short and long enough to be
// sorted a character or two at a time: list order, whatever order they come in.
TEST(DistinctWordsTest, SortsWordsOfEveryLengthAcrossTheKeysInListOrder)
{
    struct Case {
        const char* name;
        std::vector<std::string> words;
    };
    std::vector<std::string> everyLength;
    for (std::size_t length = 1; length <= 40; ++length) {
        const std::string same(length - 1, 'a');
        for (const char* last : {"a", "-", "b", "Z"}) {
            everyLength.push_back(same + last);
            everyLength.push_back("B" + same + last);
        }
    }
    std::mt19937 random(12);
    const auto longRun = [&random](std::string_view prefix, std::size_t count) {
        static constexpr std::string_view kLetters = "aAbBmz-";
        std::vector<std::string> words;
        for (std::size_t i = 0; i < count; ++i) {
            std::string word(prefix);
            for (std::size_t extra = random() % 26; extra > 0; --extra) {
                word += kLetters[random() % kLetters.size()];
            }
            words.push_back(word);
        }
        return words;
    };
    const Case cases[] = {
        {"every length, alike but for the last character", everyLength},
        {"a long run alike in its first ten characters", longRun("Tchaatchoo", 20000)},
        {"a long run alike in its first seventeen characters", longRun("a-a-a-a-a-a-a-a-a", 20000)},
        {"a long run alike past its keys", longRun("abababababababababab", 20000)},
        {"a short run alike past its keys", longRun("abababababababababab", 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words = c.words;
        std::shuffle(words.begin(), words.end(), random);
        DistinctWords distinct;
        distinct.Add(words);
        EXPECT_EQ(Taken(distinct), AsAListHoldsThem(words));
    }
}

// A batch made ready on its own, as the tool makes the next one while the last is added: the
// same set as the words added directly, and a word that is not a word is left out of it.
TEST(DistinctWordsTest, BatchesAddWhatTheWordsWouldAdd)
{
    RandomSource source(4);
    std::vector<std::string> words;
    words.reserve(5000);
    for (int i = 0; i < 5000; ++i) {
        words.push_back(MakerFor(kAllStyles[static_cast<std::size_t>(i % 3)])(source));
    }
    DistinctWords direct;
    direct.Add(words);

    DistinctWords batched;
    DistinctWords::Batch batch;
    for (std::size_t first = 0; first < words.size(); first += 1000) {
        batch.Clear();
        for (std::size_t i = first; i < first + 1000; ++i) {
            batch.Append(words[i]);
            if (i % 100 == 0) {
                EXPECT_THROW(batch.Append("Ka Soo"), std::invalid_argument);
            }
        }
        EXPECT_EQ(batch.Count(), 1000U);
        batched.Add(batch);
    }
    EXPECT_EQ(Taken(batched), Taken(direct));
}

// Words made straight into a batch, unchecked and read from the maker's builder a whole unit
// at a time, are the same words as those the maker returns: the same set, and the same words
// given afterwards from outside, in other spellings, add nothing.
TEST(DistinctWordsTest, MadeWordsAreTheWordsTheMakerReturns)
{
    for (const Style style : kAllStyles) {
        SCOPED_TRACE(static_cast<int>(style));
        constexpr std::size_t kWords = 20000;
        RandomSource madeSource(6);
        DistinctWords::Batch batch;
        batch.AppendMade(UnitsWriterFor(style), madeSource, kWords / 2);
        batch.AppendMade(UnitsWriterFor(style), madeSource, kWords / 2);
        ASSERT_EQ(batch.Count(), kWords);
        DistinctWords distinct;
        distinct.Add(batch);

        RandomSource returnedSource(6);
        std::mt19937 random(6);
        std::vector<std::string> returned;
        std::vector<std::string> flipped;
        for (std::size_t i = 0; i < kWords; ++i) {
            returned.push_back(MakerFor(style)(returnedSource));
            flipped.push_back(testing::FlipCase(returned.back(), random));
        }
        distinct.Add(flipped);
        EXPECT_EQ(Taken(distinct), AsAListHoldsThem(returned))
            << "a made word and the same word from outside differ";
    }
}

TEST(DistinctWordsTest, RefusesWhatIsNotAWordAndKeepsTheWordsBefore)
{
    const std::vector<std::string> notWords{
        "", "Ka Soo", "K\xe1", "Ka\r", "a\r", std::string(TextArena::kMaxSize + 1, 'a')};
    for (const std::string& bad : notWords) {
        SCOPED_TRACE(bad.substr(0, 10));
        DistinctWords distinct;
        const std::vector<std::string> words{"a-", "Ka", bad, "la"};
        EXPECT_THROW(distinct.Add(words), std::invalid_argument);
        EXPECT_EQ(Taken(distinct), (std::vector<std::string>{"a-", "Ka"}));
    }
}

// A run keeps exactly the words the window's list keeps, and refuses the others with the list's
// own message.
TEST(DistinctWordsTest, TakesAndRefusesWhatTheListDoes)
{
    const std::string longest(WordList::kMaxWordLength, 'a');
    const std::pair<std::string, bool> cases[] = {
        {"Ka", true},
        {"-", true},
        {"a-B-c", true},
        {longest, true},
        {"", false},
        {"Ka Soo", false},
        {"K\xe1", false},
        {"Ka\r", false},
        {"Ka1", false},
        {std::string(WordList::kMaxWordLength + 1, 'a'), false},
    };
    for (const auto& [candidate, isWord] : cases) {
        const std::string& word = candidate; // older compilers cannot capture a structured binding
        SCOPED_TRACE(word.substr(0, 10));
        const auto refusal = [&word](const auto& add) -> std::string {
            try {
                add(word);
            } catch (const std::invalid_argument& error) {
                return error.what();
            }
            return "taken";
        };
        WordList list;
        DistinctWords::Batch batch;
        DistinctWords distinct;
        const std::string byList = refusal([&](const std::string& w) { list.Add(w); });
        EXPECT_EQ(byList == "taken", isWord);
        EXPECT_EQ(refusal([&](const std::string& w) { batch.Append(w); }), byList);
        EXPECT_EQ(refusal([&](const std::string& w) { distinct.Add(std::vector<std::string>{w}); }), byList);
        EXPECT_EQ(Taken(distinct).size(), isWord ? 1U : 0U);
    }
}

// Memory grows with the words kept: repeats of short words, the words made that repeat,
// allocate nothing, however many.
TEST(DistinctWordsTest, RepeatsOfShortWordsAllocateNothing)
{
    DistinctWords distinct;
    const std::vector<std::string> few{"Ka", "la", "Tchaatchooch", "ee-ai-ou-e"};
    distinct.Add(few);
    const std::vector<std::string> repeats{"KA", "LA", "tchaatchooch", "Ee-Ai-Ou-E", "la"};
    {
        // As many as would fill several of the store's chunks, were any of them kept.
        const testing::AllocationFault fault(1);
        for (int i = 0; i < 200000; ++i) {
            distinct.Add(repeats);
        }
        EXPECT_EQ(fault.Allocations(), 0);
    }
    EXPECT_EQ(Taken(distinct), (std::vector<std::string>{"ee-ai-ou-e", "Ka", "la", "Tchaatchooch"}));
}

// Memory runs out at each allocation in turn while words go in: the words before the failing
// one stay, none is kept twice, and once memory can be had again the set takes every word,
// the failing one included.
TEST(DistinctWordsTest, RunningOutOfMemoryKeepsTheWordsBefore)
{
    std::vector<std::string> words;
    words.reserve(3000);
    RandomSource source(9);
    for (int i = 0; i < 3000; ++i) {
        words.push_back(MakerFor(Style::ZhorCanon)(source));
    }
    // The words added one at a time until the failAt-th allocation fails; how many went in.
    const auto addUntilItFails = [&words](DistinctWords& distinct, long failAt) {
        std::size_t added = 0;
        try {
            const testing::AllocationFault fault(failAt);
            for (; added < words.size(); ++added) {
                distinct.Add(std::span(words).subspan(added, 1));
            }
        } catch (const std::bad_alloc&) {
        }
        return added;
    };
    for (long failAt = 1; failAt < 40; ++failAt) {
        SCOPED_TRACE(failAt);
        DistinctWords distinct;
        const std::size_t added = addUntilItFails(distinct, failAt);
        const std::vector<std::string> before(
            words.begin(), words.begin() + static_cast<std::ptrdiff_t>(added));
        EXPECT_EQ(Taken(distinct), AsAListHoldsThem(before));

        DistinctWords again;
        (void)addUntilItFails(again, failAt);
        again.Add(words);
        EXPECT_EQ(Taken(again), AsAListHoldsThem(words));
    }
}

#ifdef __linux__
// The process's address space as the system counts it, in bytes.
std::size_t AddressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0) {
            return std::stoul(line.substr(7)) * 1024;
        }
    }
    return 0;
}

// The short words' table cannot grow, the system refusing the address space for it at the
// very add that needs it: the add fails whole, the set keeps what it had, and takes the word
// once the memory can be had.
TEST(DistinctWordsTest, ATableThatCannotGrowLeavesTheSetAsItWas)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer's allocator takes address space of its own under the limit";
#endif
    // Short words enough to fill the table of a million slots to three quarters, and one more.
    constexpr std::size_t kFull = (std::size_t{3} << 20) / 4;
    std::vector<std::string> words;
    for (std::size_t i = 0; i <= kFull; ++i) {
        std::string word = "w";
        for (std::size_t n = i; n > 0; n /= 26) {
            word += static_cast<char>('a' + n % 26);
        }
        words.push_back(word);
    }
    DistinctWords distinct;
    distinct.Add(std::span(words).first(kFull));

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    // Room for a chunk more of words, not for the table twice over (16 MB).
    rlimit tight = before;
    tight.rlim_cur = AddressSpaceInUse() + (std::size_t{10} << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    bool refused = false;
    try {
        distinct.Add(std::span(words).last(1));
    } catch (const std::bad_alloc&) {
        refused = true;
    }
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
    EXPECT_TRUE(refused);

    distinct.Add(words); // every word again: only the last is new
    EXPECT_EQ(Taken(distinct), AsAListHoldsThem(words));
}
#endif

} // namespace
} // namespace halvane
