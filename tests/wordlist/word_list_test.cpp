/*
 * Exercises WordList through its public calls: single adds, batches, lookup by word and by row,
 * capacity, observers, moves and allocation failures. Expected contents come from literal lists or
 * from a ReferenceSet fed the same words, which keeps the first of two spellings that differ only
 * in case. NumberedWords and ListMaker supply predictable words, and ListMaker counts how often a
 * batch asks for one; CheckingObserver records where the words landed. Random input comes from
 * fixed seeds, so that a failing run can be repeated.
 */
#include "tests/support/allocation_faults.h"
#include "tests/support/reference_order.h"
#include "wordgen/lumai.h"
#include "wordgen/zhor_extended.h"
#include "wordlist/word_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <new>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace halvane {
namespace {

using ReferenceSet = std::set<std::string, testing::ReferenceLess>;

// Copies the words out as the list spells them, so comparing the result is case-sensitive although
// the list ignores case.
std::vector<std::string> Contents(const WordList& list)
{
    return {list.begin(), list.end()};
}

// A maker that hands out the given words in turn, counting its calls.
struct ListMaker {
    // Must not be empty, since the index is taken modulo its size; after the last word the maker
    // starts again from the first.
    std::vector<std::string> words;
    int calls = 0;

    // The function holds a pointer to this ListMaker, which must outlive it. Copies of the
    // function advance the same counter, so the test can read calls after a batch.
    std::function<Word()> Function()
    {
        return [this] {
            const std::string& word = words[static_cast<std::size_t>(calls) % words.size()];
            ++calls;
            return word;
        };
    }
};

// Gives `count` different words: "w" and then the base-26 digits of i, lowest first. 0 gives "wa",
// 25 "wz", 26 "wab" and 27 "wbb", so beyond 26 words the result is not in list order: "wab" sorts
// before "wb".
std::vector<std::string> NumberedWords(int count)
{
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        std::string word = "w";
        // The size test lets i = 0 in once, so that it gets its digit 'a' and not a bare "w".
        for (int n = i; n > 0 || word.size() == 1; n /= 26) {
            word += static_cast<char>('a' + n % 26);
        }
        words.push_back(word);
    }
    return words;
}

TEST(WordListTest, StartsEmpty)
{
    const WordList list;
    EXPECT_EQ(list.Count(), 0U);
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.begin(), list.end());
    EXPECT_FALSE(list.Contains("Ka"));
    EXPECT_THROW((void)list.At(0), std::out_of_range);
    EXPECT_EQ(list.Capacity(), std::numeric_limits<std::size_t>::max()); // no limit of its own
}

TEST(WordListTest, AddCountContainsAndClear)
{
    WordList list;
    EXPECT_TRUE(list.Add("Ka"));
    EXPECT_TRUE(list.Add("la"));
    EXPECT_FALSE(list.Add("Ka"));
    EXPECT_EQ(list.Count(), 2U);
    EXPECT_TRUE(list.Contains("Ka"));
    // Two words fill rows 0 and 1; a row equal to the count is already out of range.
    EXPECT_THROW((void)list.At(2), std::out_of_range);

    list.Clear();
    EXPECT_EQ(list.Count(), 0U);
    EXPECT_FALSE(list.Contains("Ka"));
    EXPECT_EQ(list.begin(), list.end());
    list.Clear(); // on an empty list: nothing happens
    EXPECT_TRUE(list.Empty());

    // After Clear() the next words start a fresh list.
    EXPECT_TRUE(list.Add("Ka"));
    EXPECT_EQ(Contents(list), std::vector<std::string>{"Ka"});
}

TEST(WordListTest, LetterCaseIsIgnoredAndTheFirstSpellingStays)
{
    WordList list;
    ASSERT_TRUE(list.Add("sa"));
    EXPECT_FALSE(list.Add("Sa"));
    EXPECT_FALSE(list.Add("SA"));
    EXPECT_EQ(Contents(list), std::vector<std::string>{"sa"});
    EXPECT_TRUE(list.Contains("Sa"));

    // The same spellings in the other order: the one kept is the first to arrive, whichever case
    // it has.
    WordList other;
    ASSERT_TRUE(other.Add("Sa"));
    EXPECT_FALSE(other.Add("sa"));
    EXPECT_EQ(Contents(other), std::vector<std::string>{"Sa"});
}

TEST(WordListTest, ContainsMatchesWholeWordsOnly)
{
    WordList list;
    // Twelve characters is where a word stops fitting in its packed key.
    for (const char* word : {"Sa", "Kosatcho-Ka", "abababababababab", "Chootkachoot"}) {
        list.Add(word);
    }
    // Contains answers false, without throwing, even for text that Add would reject, such as "",
    // "Sa " or a byte outside ASCII.
    for (const char* absent :
        {"S", "Sas", "Sa-", "-Sa", "Kosatcho", "Ka", "Kosatcho-K", "abababababab", "ababababababababa",
            "abababababababaB-", "", "Sa ", "S\xe1", "Chootkachoo", "Chootkachoota", "Chootkachoot-"}) {
        EXPECT_FALSE(list.Contains(absent)) << absent;
    }
    for (const char* present : {"sA", "KOSATCHO-ka", "ABABABABABABABAB", "CHOOTKACHOOT"}) {
        EXPECT_TRUE(list.Contains(present)) << present;
    }
    // A word that shares its first twelve letters with one in the list is still new.
    for (const char* near : {"Chootkachoo", "Chootkachoota", "Chootkachoot-", "abababababab"}) {
        EXPECT_TRUE(list.Add(near)) << near;
        EXPECT_TRUE(list.Contains(near)) << near;
    }
    // Four words from the start and the four near ones.
    EXPECT_EQ(list.Count(), 8U);
}

TEST(WordListTest, RejectsWhatIsNotAWord)
{
    WordList list;
    for (const std::string bad : {"", "Ka Soo", "K\xe1", "Ka\r", "Ka1", "Ka'"}) {
        EXPECT_THROW(list.Add(bad), std::invalid_argument) << bad;
    }
    // The limit is inclusive: one character more throws, exactly kMaxWordLength is taken. The
    // count below shows that the rejected words left nothing behind.
    EXPECT_THROW(list.Add(std::string(WordList::kMaxWordLength + 1, 'a')), std::invalid_argument);
    EXPECT_TRUE(list.Add(std::string(WordList::kMaxWordLength, 'a')));
    EXPECT_EQ(list.Count(), 1U);
}

TEST(WordListTest, KeepsTheFixedOrder)
{
    WordList list;
    // Case is ignored, the hyphen comes before letters and a word before its longer forms, so
    // "Ka-Soo" stands between "Ka" and "Kaa".
    const std::vector<std::string> sorted{"A", "a-a", "a-z", "aa", "Ah", "b", "Ka", "Ka-Soo", "Kaa", "la",
        "Tchaatchootchee", "tchaatchootchee-a", "Tchaatchootcheea", "Zo"};
    std::vector<std::string> shuffled = sorted;
    // Shuffled, so that the order read back must come from the list and not from the order of
    // adding.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
    for (const std::string& word : shuffled) {
        list.Add(word);
    }
    EXPECT_EQ(Contents(list), sorted);
    for (std::size_t row = 0; row < sorted.size(); ++row) {
        EXPECT_EQ(list.At(row), sorted[row]);
    }
}

// A long run of adversarial words against a std::set with the same order: every word, every row.
TEST(WordListTest, AgreesWithAReferenceSetOverALongRandomRun)
{
    std::mt19937 random(11);
    testing::AdversarialWords adversarial(random);
    RandomSource source(11);
    WordList list;
    ReferenceSet reference;

    const auto expectSame = [&] {
        // The counts must agree first: the loop goes by the reference's length and would run past
        // the end of a shorter list. A failed ASSERT leaves only this lambda, not the test.
        ASSERT_EQ(list.Count(), reference.size());
        std::size_t row = 0;
        auto listIt = list.begin();
        for (const std::string& word : reference) {
            ASSERT_EQ(*listIt, word) << "row " << row;
            ASSERT_EQ(list.At(row), word) << "row " << row;
            ++listIt;
            ++row;
        }
        EXPECT_EQ(listIt, list.end());
    };

    for (int i = 0; i < 120000; ++i) {
        std::string word;
        // Remainders 2 and 3 both reach the default, so half the words are adversarial and a
        // quarter comes from each generator.
        switch (i % 4) {
        case 0:
            word = MakeZhorExtendedWord(source);
            break;
        case 1:
            word = MakeLumaiWord(source);
            break;
        default:
            word = adversarial.Next();
        }
        // Asked before either container changes, so that Contains and Add are both judged against
        // the state without this word's insert.
        const bool isNew = !reference.contains(word);
        ASSERT_EQ(list.Contains(word), !isNew) << word;
        ASSERT_EQ(list.Add(word), isNew) << word;
        if (isNew) {
            reference.insert(word);
        }
        ASSERT_TRUE(list.Contains(testing::FlipCase(word, random))) << word;
        // The full comparison visits all rows, so it runs only at i = 0, 30000, 60000 and 90000,
        // and once after the loop.
        if (i % 30000 == 0) {
            expectSame();
        }
    }
    expectSame();
}

TEST(WordListTest, BatchMakesExactlyOneHundredAttemptsWithoutRetry)
{
    WordList list;
    // Far more words than the batch asks for, so the maker does not wrap round and each attempt
    // brings a new one.
    ListMaker distinct{NumberedWords(1000)};
    EXPECT_EQ(list.AddBatch(distinct.Function()), 100U);
    EXPECT_EQ(distinct.calls, 100);
    EXPECT_EQ(list.Count(), 100U);

    // Ten words over and over: ten added, and no attempt made up for the repeats.
    WordList fewWords;
    ListMaker tenWords{NumberedWords(10)};
    EXPECT_EQ(fewWords.AddBatch(tenWords.Function()), 10U);
    EXPECT_EQ(tenWords.calls, 100);
    EXPECT_EQ(fewWords.Count(), 10U);
}

TEST(WordListTest, BatchOfOneRepeatedWordAddsItAtMostOnce)
{
    WordList list;
    ListMaker same{{"Ka"}};
    EXPECT_EQ(list.AddBatch(same.Function()), 1U);
    EXPECT_EQ(list.Count(), 1U);

    // Runs on the list that already holds "Ka", so all hundred attempts are repeats and the first
    // spelling stays.
    ListMaker sameOtherCase{{"KA"}};
    EXPECT_EQ(list.AddBatch(sameOtherCase.Function()), 0U);
    EXPECT_EQ(sameOtherCase.calls, 100);
    EXPECT_EQ(Contents(list), std::vector<std::string>{"Ka"});
}

TEST(WordListTest, BatchWithAMakerAndSourceAddsTheWordsItMakes)
{
    WordList list;
    RandomSource source(7);
    // Seeded like `source`, so the loop below makes in advance the words that the batch will make.
    RandomSource batchSource(7);
    ReferenceSet expected;
    for (int i = 0; i < WordList::kBatchAttempts; ++i) {
        expected.insert(MakeLumaiWord(source));
    }
    EXPECT_EQ(list.AddBatch(MakeLumaiWord, batchSource), expected.size());
    EXPECT_LT(expected.size(), 100U); // short Lumai words repeat
    EXPECT_EQ(Contents(list), std::vector<std::string>(expected.begin(), expected.end()));
    // The batch drew from the caller's source, and only for the hundred words.
    EXPECT_EQ(batchSource.Draw(1000), source.Draw(1000));
}

TEST(WordListTest, FullListStopsTheBatchAtTheFailingAttempt)
{
    WordList list(5);
    EXPECT_EQ(list.Capacity(), 5U);
    // Repeats before the list fills are still dropped; the sixth new word fails.
    ListMaker maker{{"wa", "wa", "wb", "WB", "wc", "wd", "we", "wf", "wg"}};
    try {
        list.AddBatch(maker.Function());
        FAIL() << "no ListFullError";
    } catch (const ListFullError& error) {
        EXPECT_STREQ(error.what(), "Unable to insert a line");
    }
    // Calls 1, 3, 5, 6 and 7 add words, calls 2 and 4 are repeats, and call 8 brings "wf", which
    // does not fit. The exception ends the batch there: "wg" is not asked for, and the five words
    // already added stay.
    EXPECT_EQ(maker.calls, 8);
    EXPECT_EQ(Contents(list), (std::vector<std::string>{"wa", "wb", "wc", "wd", "we"}));

    // At capacity, a repeat is still dropped without a word.
    ListMaker repeats{{"WA", "we", "wc"}};
    EXPECT_EQ(list.AddBatch(repeats.Function()), 0U);
    EXPECT_EQ(repeats.calls, 100);
    EXPECT_FALSE(list.Add("wc"));
    EXPECT_THROW(list.Add("a"), ListFullError);
    EXPECT_EQ(list.Count(), 5U);

    // A larger capacity lets the list grow again.
    list.SetCapacity(6);
    EXPECT_TRUE(list.Add("a"));
    EXPECT_EQ(list.At(0), "a");
}

// Checks every insert against the list: the row told before and after is where the word landed,
// and the words around it are in order.
class CheckingObserver : public InsertObserver {
public:
    // Keeps a reference, so the list must outlive the observer.
    explicit CheckingObserver(const WordList& list)
        : m_list(list)
    {
    }

    // The list still has its old count here. A row equal to that count is valid: the word goes
    // after the last one.
    void BeforeInsert(std::size_t row) override
    {
        EXPECT_FALSE(m_pending);
        EXPECT_LE(row, m_list.Count());
        m_pending = true;
        m_row = row;
        m_countBefore = m_list.Count();
    }

    // The word is already in the list here, so it can be read back by its row.
    void AfterInsert(std::size_t row) override
    {
        EXPECT_TRUE(m_pending);
        EXPECT_EQ(row, m_row);
        EXPECT_EQ(m_list.Count(), m_countBefore + 1);
        m_pending = false;
        rows.push_back(row);
        words.emplace_back(m_list.At(row));
    }

    // AfterInsert adds one entry to both vectors, so equal indexes belong to the same insert.
    std::vector<std::size_t> rows;
    std::vector<std::string> words;

private:
    const WordList& m_list;
    // True from BeforeInsert to the matching AfterInsert; m_row and m_countBefore describe that
    // insert.
    bool m_pending = false;
    std::size_t m_row = 0;
    std::size_t m_countBefore = 0;
};

TEST(WordListTest, ObserverIsToldTheRowOfEveryInsert)
{
    WordList list;
    CheckingObserver observer(list);
    ReferenceSet reference;
    std::mt19937 random(2);
    testing::AdversarialWords adversarial(random);
    std::vector<std::string> made;
    // Records each word handed out, repeats included, so that the batch can be replayed on the
    // reference afterwards.
    const auto maker = [&] {
        made.push_back(adversarial.Next());
        return made.back();
    };
    for (int batch = 0; batch < 30; ++batch) {
        made.clear();
        observer.rows.clear();
        observer.words.clear();
        list.AddBatch(maker, &observer);
        std::vector<std::size_t> expectedRows;
        std::vector<std::string> expectedWords;
        for (const std::string& word : made) {
            // The row is taken right after the word's own insert, because later words can shift
            // it: "b" and then "a" into an empty set give rows 0 and 0, though "b" ends in row 1.
            if (reference.insert(word).second) {
                expectedRows.push_back(
                    static_cast<std::size_t>(std::distance(reference.begin(), reference.find(word))));
                expectedWords.push_back(word);
            }
        }
        ASSERT_EQ(observer.rows, expectedRows);
        ASSERT_EQ(observer.words, expectedWords);
    }
    EXPECT_EQ(Contents(list), std::vector<std::string>(reference.begin(), reference.end()));
}

TEST(WordListTest, ObserverHearsNothingOfAFailedOrDroppedInsert)
{
    // With room for one word, "ka" is still dropped as a repeat, while the new word "la" throws.
    WordList list(1);
    CheckingObserver observer(list);
    EXPECT_TRUE(list.Add("Ka", &observer));
    EXPECT_FALSE(list.Add("ka", &observer));
    EXPECT_THROW(list.Add("la", &observer), ListFullError);
    EXPECT_EQ(observer.rows, std::vector<std::size_t>{0});
}

TEST(WordListTest, MovedListKeepsItsWordsAndLeavesAnEmptyList)
{
    WordList list;
    // More than the 256 words that fill a block, so the move has several blocks to carry over.
    for (const std::string& word : NumberedWords(600)) {
        list.Add(word);
    }
    const std::vector<std::string> before = Contents(list);

    // "wa" was among the moved words, so finding it would mean that something stayed behind.
    const auto expectEmptyAndUsable = [](WordList& from) {
        EXPECT_EQ(from.Count(), 0U);
        EXPECT_EQ(from.begin(), from.end());
        EXPECT_THROW((void)from.At(0), std::out_of_range);
        EXPECT_FALSE(from.Contains("wa"));
        EXPECT_TRUE(from.Add("Ka"));
        EXPECT_EQ(Contents(from), std::vector<std::string>{"Ka"});
    };

    WordList moved(std::move(list));
    EXPECT_EQ(Contents(moved), before);
    EXPECT_EQ(moved.At(599), before[599]);
    EXPECT_TRUE(moved.Contains(before[300]));
    expectEmptyAndUsable(list); // NOLINT(bugprone-use-after-move): a moved-from list is empty

    WordList assigned;
    // A word that NumberedWords does not make, so it would show up if the assignment left old
    // contents in place.
    assigned.Add("la");
    assigned = std::move(moved);
    EXPECT_EQ(Contents(assigned), before);
    expectEmptyAndUsable(moved); // NOLINT(bugprone-use-after-move)
}

// Memory runs out at each allocation of an insert in turn: a plain insert, one that splits a
// full block, and the first word of an empty list. Each failure leaves the list as it was, and
// the observer hears nothing of it; the insert then goes through once memory is there.
TEST(WordListTest, InsertThatRunsOutOfMemoryLeavesTheListAsItWas)
{
    struct Case {
        const char* name;
        int wordsBefore; // NumberedWords in order: 256 fill the first block to the brim
        std::string word;
    };
    // "wa-" sorts directly after "wa", so it lands in row 1 and pushes the rest along; "zz" sorts
    // after all the numbered words.
    const Case cases[] = {
        {"into the first word", 0, "Ka"},
        {"into a block with room", 10, "wa-"},
        {"into a full block, which splits", 256, "wa-"},
        {"after the last word of a full block", 256, "zz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordList list;
        for (const std::string& word : NumberedWords(c.wordsBefore)) {
            list.Add(word);
        }
        const std::vector<std::string> before = Contents(list);
        bool inserted = false;
        // Moves the failure one allocation further each time, until the insert no longer reaches
        // it. With three allocations, failAt 1, 2 and 3 would throw and 4 succeed. The bound ends
        // the loop if the insert keeps failing.
        for (long failAt = 1; !inserted && failAt < 100; ++failAt) {
            CheckingObserver observer(list);
            observer.rows.reserve(1); // the observer's own records must not run out of memory
            observer.words.reserve(1);
            try {
                // Declared inside the try block, so it is destroyed before the handler runs and
                // the handler can allocate its copies.
                const testing::AllocationFault fault(failAt);
                inserted = list.Add(c.word, &observer);
            } catch (const std::bad_alloc&) {
                ASSERT_EQ(Contents(list), before) << "allocation " << failAt;
                ASSERT_EQ(list.Count(), before.size());
                // Reads by row as well as by iteration, so that both ways into the list are
                // checked after the failure.
                for (std::size_t row = 0; row < before.size(); ++row) {
                    ASSERT_EQ(list.At(row), before[row]) << "allocation " << failAt;
                }
                EXPECT_FALSE(list.Contains(c.word));
                EXPECT_TRUE(observer.rows.empty());
            }
        }
        // Tells a loop ended by success from one that ran into its bound.
        ASSERT_TRUE(inserted);
        EXPECT_TRUE(list.Contains(c.word));
        EXPECT_EQ(list.Count(), before.size() + 1);
    }
}

TEST(WordListTest, ClearAllocatesNothing)
{
    WordList list;
    for (const std::string& word : NumberedWords(1000)) {
        list.Add(word);
    }
    (void)list.At(500);
    {
        // Set to fail the first allocation; the count is read while the fault is still in scope.
        const testing::AllocationFault fault(1);
        list.Clear();
        EXPECT_EQ(fault.Allocations(), 0);
    }
    EXPECT_TRUE(list.Empty());
    EXPECT_THROW((void)list.At(0), std::out_of_range);
    EXPECT_TRUE(list.Add("Ka"));
    EXPECT_EQ(list.At(0), "Ka");
}

} // namespace
} // namespace halvane
