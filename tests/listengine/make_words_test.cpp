#include "listengine/make_words.h"
#include "tests/support/made_words.h"
#include "wordlist/word_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace halvane {
namespace {

using halvane::testing::MadeWords;

// A run reuses one builder for all its words: each must still be the maker's own word.
TEST(MakeWordsTest, WordsAreTheMakersWordsInTheOrderMade)
{
    for (const Style style : kAllStyles) {
        SCOPED_TRACE(std::string(StyleName(style)));
        RandomSource source(21);
        std::vector<std::string> expected(2000);
        for (std::string& word : expected) {
            word = MakerFor(style)(source);
        }
        EXPECT_EQ(MadeWords(style, expected.size(), 21, false), expected);
    }
}

// Counts that take many batches, added on a second thread, and sets large enough to be sorted
// on two: still the words without repeats, in list order.
TEST(MakeWordsTest, LongListsAreTheWordsWithoutRepeatsInListOrder)
{
    for (const Style style : kAllStyles) {
        SCOPED_TRACE(std::string(StyleName(style)));
        WordList window;
        for (const std::string& word : MadeWords(style, 400000, 12, false)) {
            window.Add(word);
        }
        const std::vector<std::string> held(window.begin(), window.end());
        EXPECT_EQ(MadeWords(style, 400000, 12, true), held);
    }
}

TEST(MakeWordsTest, ListHoldsWhatTheWindowsListHoldsAfterAsManyPresses)
{
    for (const Style style : kAllStyles) {
        SCOPED_TRACE(std::string(StyleName(style)));
        WordList window;
        RandomSource source(77);
        for (int press = 0; press < 30; ++press) {
            window.AddBatch(MakerFor(style), source);
        }
        const std::vector<std::string> held(window.begin(), window.end());
        EXPECT_EQ(MadeWords(style, 3000, 77, true), held);
    }
}

// What a list run tells its progress, in the order a terminal needs it: each batch made, the
// count of words made before they are put in order, and the start of the words before the
// first one reaches the sink.
class RecordingProgress final : public ListProgress {
public:
    explicit RecordingProgress(std::vector<std::string>& events)
        : m_events(events)
    {
    }
    void Made(std::uint64_t made, std::uint64_t count) override
    {
        m_events.push_back("made " + std::to_string(made) + "/" + std::to_string(count));
    }
    void Ordering(std::uint64_t made) override { m_events.push_back("ordering " + std::to_string(made)); }
    void Listing() override { m_events.emplace_back("listing"); }

private:
    std::vector<std::string>& m_events;
};

class EventSink final : public WordSink {
public:
    explicit EventSink(std::vector<std::string>& events)
        : m_events(events)
    {
    }
    void Append(std::string_view /*word*/) override { m_events.emplace_back("word"); }
    void Finish() override { m_events.emplace_back("finish"); }

private:
    std::vector<std::string>& m_events;
};

TEST(MakeWordsTest, ListRunTellsItsProgressBeforeItsWords)
{
    struct Case {
        std::uint64_t count;
        std::vector<std::string> madeEvents;
    };
    const Case cases[] = {
        {0, {}},
        {3, {"made 3/3"}},
        {16384, {"made 16384/16384"}},
        {40000, {"made 16384/40000", "made 32768/40000", "made 40000/40000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const std::size_t distinct = MadeWords(Style::ZhorCanon, c.count, 5, true).size();
        std::vector<std::string> events;
        RecordingProgress progress(events);
        EventSink sink(events);
        RandomSource source(5);
        MakeWords({Style::ZhorCanon, c.count, true}, source, sink, &progress);

        std::vector<std::string> expected = c.madeEvents;
        expected.push_back("ordering " + std::to_string(c.count));
        if (distinct > 0) {
            expected.emplace_back("listing");
        }
        expected.insert(expected.end(), distinct, "word");
        expected.emplace_back("finish");
        EXPECT_EQ(events, expected);
    }
}

// Words in the order made tell no progress: there is no wait at the end to show.
TEST(MakeWordsTest, PlainRunTellsNoProgress)
{
    std::vector<std::string> events;
    RecordingProgress progress(events);
    EventSink sink(events);
    RandomSource source(5);
    MakeWords({Style::Lumai, 40000, false}, source, sink, &progress);
    EXPECT_EQ(events.size(), 40001U);
    EXPECT_EQ(events.back(), "finish");
    EXPECT_EQ(std::count(events.begin(), events.end(), "word"), 40000);
}

} // namespace
} // namespace halvane
