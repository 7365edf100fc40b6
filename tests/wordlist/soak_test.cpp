// Ten thousand batches from the three makers into one list, as a long session at the window
// would make them. Every insert is checked where it lands; every batch for its growth; the whole
// list now and then and at the end.

#include "tests/support/word_recognizer.h"
#include "wordgen/style.h"
#include "wordlist/word_list.h"
#include "wordlist/word_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvane {
namespace {

constexpr int kBatches = 10000;
constexpr int kFullPassEvery = 1000;

// Checks each word as it goes in: it is the word just made, a word of the batch's style, and it
// lies strictly between its neighbours (so no case-blind repeat sits beside it).
class InsertChecker : public InsertObserver {
public:
    InsertChecker(const WordList& list, const std::vector<std::string>& made)
        : m_list(list)
        , m_made(made)
    {
    }

    void StartBatch(Style style)
    {
        m_style = style;
        inserted = 0;
    }

    void BeforeInsert(std::size_t /*row*/) override { }

    void AfterInsert(std::size_t row) override
    {
        ++inserted;
        const std::string_view word = m_list.At(row);
        if (m_made.empty() || word != m_made.back()) {
            Fail("row " + std::to_string(row) + " holds " + std::string(word) + ", not the word just made");
        }
        if (!testing::IsWordOf(m_style, word)) {
            Fail(std::string(word) + " is not a " + std::string(StyleName(m_style)) + " word");
        }
        if (row > 0 && CompareWords(m_list.At(row - 1), word) >= 0) {
            Fail(std::string(word) + " is not after " + std::string(m_list.At(row - 1)));
        }
        if (row + 1 < m_list.Count() && CompareWords(word, m_list.At(row + 1)) >= 0) {
            Fail(std::string(word) + " is not before " + std::string(m_list.At(row + 1)));
        }
    }

    std::size_t inserted = 0;
    int failures = 0;

private:
    void Fail(const std::string& what)
    {
        // The first few tell the story; a broken list would otherwise flood the log.
        if (++failures <= 5) {
            ADD_FAILURE() << what;
        }
    }

    const WordList& m_list;
    const std::vector<std::string>& m_made;
    Style m_style = Style::ZhorCanon;
};

// The whole list in order: strictly rising (sorted, no case-blind repeats), rows by index the
// same as by iteration, and as many words as Count() says.
void ExpectWholeListInOrder(const WordList& list)
{
    std::size_t row = 0;
    std::string_view previous;
    for (const std::string_view word : list) {
        if (row > 0) {
            ASSERT_LT(CompareWords(previous, word), 0)
                << "row " << row << ": " << previous << " then " << word;
        }
        if (row % 97 == 0) {
            ASSERT_EQ(list.At(row), word) << "row " << row;
        }
        previous = word;
        ++row;
    }
    ASSERT_EQ(row, list.Count());
}

TEST(WordListSoakTest, TenThousandBatchesKeepTheListSound)
{
    WordList list;
    RandomSource source(20020220);
    std::vector<std::string> made;
    InsertChecker checker(list, made);
    for (int batch = 0; batch < kBatches; ++batch) {
        const Style style = kAllStyles[static_cast<std::size_t>(batch) % kAllStyles.size()];
        const WordMaker maker = MakerFor(style);
        made.clear();
        checker.StartBatch(style);
        const std::size_t before = list.Count();
        const std::size_t added = list.AddBatch(
            [&] {
                made.push_back(maker(source));
                return made.back();
            },
            &checker);

        ASSERT_EQ(made.size(), 100U);
        ASSERT_LE(list.Count() - before, 100U);
        ASSERT_EQ(list.Count() - before, added);
        ASSERT_EQ(checker.inserted, added);
        for (const std::string& word : made) {
            ASSERT_TRUE(list.Contains(word)) << word;
        }
        ASSERT_EQ(checker.failures, 0) << "after batch " << batch;
        if ((batch + 1) % kFullPassEvery == 0) {
            ASSERT_NO_FATAL_FAILURE(ExpectWholeListInOrder(list)) << "after batch " << batch;
        }
    }
    // Each word was recognised as it went in; a sample again at the end shows none was damaged since.
    std::size_t row = 0;
    for (const std::string_view word : list) {
        if (row++ % 16 == 0) {
            const bool ofAStyle = testing::IsWordOf(Style::ZhorCanon, word)
                || testing::IsWordOf(Style::ZhorExtended, word) || testing::IsWordOf(Style::Lumai, word);
            ASSERT_TRUE(ofAStyle) << word;
        }
    }
    // A long list: Lumai and short canon words run out of new ones, the extended style hardly does.
    EXPECT_GT(list.Count(), 500000U);
    RecordProperty("words", std::to_string(list.Count()));
}

} // namespace
} // namespace halvane
