// The browser core natively: how it reads a shared link, and the changes it hands the page.
#include "listengine/make_words.h"
#include "tests/support/allocation_faults.h"
#include "web/link_request.h"
#include "web/web_session.h"
#include "wordlist/word_list.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace halvane::web {
namespace {

using namespace std::string_literals;

// Merges "ROW<TAB>WORD\n" lines into rows the way the page does: each new word goes where its
// row says, the old words keep their order around it.
void MergeLikeThePage(std::vector<std::string>& rows, std::string_view changes)
{
    // Row numbers are positions in the merged list, not in the old one, so the result is built
    // apart from rows. With rows a, b, c and changes "1 x" and "3 y", it takes a, x, b, y and then
    // the tail c.
    std::vector<std::string> merged;
    std::size_t old = 0;
    std::istringstream lines{std::string(changes)};
    std::string line;
    std::size_t previous = 0;
    bool first = true;
    while (std::getline(lines, line)) {
        const std::size_t tab = line.find('\t');
        // A failed ASSERT returns from this helper only, before rows is replaced. The caller
        // carries on with its old rows, and its own comparison with the saved bytes follows.
        ASSERT_NE(tab, std::string::npos) << line;
        const std::size_t row = std::stoul(line.substr(0, tab));
        // Row 0 is a good first row, yet previous also starts at 0, so the first line is let
        // through by the flag. After that an equal row is refused as well as a lower one.
        ASSERT_TRUE(first || row > previous) << "rows not ascending: " << previous << " then " << row;
        first = false;
        previous = row;
        while (merged.size() < row && old < rows.size()) {
            merged.push_back(rows[old++]);
        }
        // The loop above also stops when the old rows run out, which leaves merged shorter than
        // row. It cannot be longer: after a word lands at row r the size is r + 1, and the next
        // row is at least that.
        ASSERT_EQ(merged.size(), row) << "a row past the end of the list";
        merged.push_back(line.substr(tab + 1));
    }
    // Old rows after the last new word are never named in the changes, so they are carried over
    // here. Empty changes leave the list as it was.
    merged.insert(merged.end(), rows.begin() + static_cast<std::ptrdiff_t>(old), rows.end());
    rows = std::move(merged);
}

// Every word ends in CR LF, the last one included, and an empty list gives no bytes at all.
std::string SavedForm(const std::vector<std::string>& rows)
{
    std::string bytes;
    for (const std::string& word : rows) {
        bytes += word + "\r\n";
    }
    return bytes;
}

// The tool's list for a link, as "halvane-words STYLE --list -n COUNT -s SEED" prints it.
std::vector<std::string> ToolsList(Style style, std::uint64_t count, std::uint64_t seed)
{
    RandomSource source;
    source.Seed(seed);
    struct Collect final : WordSink {
        std::vector<std::string> words;
        // The sink keeps its own copy of each word, so the returned list does not depend on how
        // long the view stays valid.
        void Append(std::string_view word) override { words.emplace_back(word); }
        void Finish() override { }
    } tool;
    MakeWords({style, count, /*asListed=*/true}, source, tool);
    return tool.words;
}

// Makes a started fill's words `attempts` at a time and takes the rows `rowsPerSlice` at a
// time, as the page does; returns the rows.
std::vector<std::string> FinishFill(WebSession& session, std::uint64_t attempts, std::size_t rowsPerSlice)
{
    // FillStep returns the attempts still to be made, so 0 means that the fill is done. A link for
    // no words ends the loop on its first call.
    while (session.FillStep(attempts) > 0) { }
    std::vector<std::string> rows;
    for (;;) {
        // The number of rows taken so far is the index of the next one, so slices neither overlap
        // nor leave gaps.
        std::istringstream lines{std::string(session.Rows(rows.size(), rowsPerSlice))};
        const std::size_t before = rows.size();
        for (std::string line; std::getline(lines, line);) {
            rows.push_back(line);
        }
        // Only a slice without a line ends the loop; a short one does not. When the row count is a
        // multiple of rowsPerSlice, this takes one more call after the last full slice.
        if (rows.size() == before) {
            return rows;
        }
        EXPECT_LE(rows.size() - before, rowsPerSlice);
    }
}

TEST(WebSessionTest, PressesMergedByTheirRowsGiveTheCoresList)
{
    WebSession session;
    session.StartFill("lumai", "300", "2002");
    std::vector<std::string> rows = FinishFill(session, 64, 256);
    // Each press below is merged into these rows, so a wrong start would make every later
    // comparison meaningless.
    ASSERT_EQ(SavedForm(rows), session.SavedBytes());
    for (int press = 0; press < 60; ++press) {
        const std::size_t before = rows.size();
        MergeLikeThePage(
            rows, session.Press(kAllStyles[static_cast<std::size_t>(press) % kAllStyles.size()]));
        // This is an upper bound only: an attempt need not add a row.
        ASSERT_LE(rows.size(), before + WordList::kBatchAttempts);
        ASSERT_EQ(SavedForm(rows), session.SavedBytes()) << "after press " << press;
    }
    session.Clear();
    rows.clear();
    // Merging into an empty list has no old rows to fill gaps with, so this passes only if the
    // press numbers its words 0, 1, 2 and so on.
    MergeLikeThePage(rows, session.Press(Style::Lumai));
    EXPECT_EQ(SavedForm(rows), session.SavedBytes());
}

// However a link's attempts and rows are sliced, counts that are and are not multiples of a
// slice included, the page gets the tool's list.
TEST(WebSessionTest, FillInAnySlicesGivesTheToolsList)
{
    struct Case {
        Style style;
        std::string count;
        std::uint64_t seed;
        std::uint64_t attempts;
        std::size_t rowsPerSlice;
    };
    // The sizes meet the edges of a slice: 2000 by 7 ends with a step of 5, 2048 by 2048 fits
    // exactly, 2049 by 2048 leaves a single attempt, and 5000 by 64 leaves 8. A count of 0 must
    // give an empty list.
    const Case cases[] = {
        {Style::ZhorExtended, "2000", 7, 2000, 2000},
        {Style::ZhorExtended, "2000", 7, 7, 256},
        {Style::ZhorExtended, "2048", 7, 2048, 256},
        {Style::ZhorExtended, "2049", 7, 2048, 1},
        {Style::ZhorCanon, "5000", 3, 64, 257},
        {Style::Lumai, "1", 1, 64, 256},
        {Style::Lumai, "0", 1, 64, 256},
        {Style::Lumai, "100", 2002, 1, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(StyleName(c.style)) + " " + c.count + " by " + std::to_string(c.attempts)
            + ", " + std::to_string(c.rowsPerSlice) + " rows");
        // Each case needs its own session, because a link is refused once the list holds words.
        WebSession session;
        session.StartFill(StyleName(c.style), c.count, std::to_string(c.seed));
        const std::vector<std::string> expected = ToolsList(c.style, std::stoull(c.count), c.seed);
        EXPECT_EQ(FinishFill(session, c.attempts, c.rowsPerSlice), expected);
        EXPECT_EQ(session.SavedBytes(), SavedForm(expected));
    }
}

// A fill under way owns the random source and the list: a press waits for it (the page keeps
// the buttons off), and Clear List drops it.
TEST(WebSessionTest, PressWaitsForAFillAndClearDropsIt)
{
    WebSession session;
    session.StartFill("extended", "3000", "11");
    // 3000 less 1000 leaves 2000, which proves that the fill is still under way when the calls
    // below are refused.
    ASSERT_EQ(session.FillStep(1000), 2000U);
    const std::size_t made = session.Count();
    EXPECT_THROW((void)session.Press(Style::Lumai), std::logic_error);
    EXPECT_THROW(session.StartFill("lumai", "5", "5"), std::logic_error);
    EXPECT_EQ(session.Count(), made);
    EXPECT_EQ(FinishFill(session, 1000, 256), ToolsList(Style::ZhorExtended, 3000, 11))
        << "a refused press took draws or words from the fill";

    session.Clear();
    session.StartFill("extended", "3000", "11");
    ASSERT_EQ(session.FillStep(1000), 2000U);
    session.Clear();
    // A dropped fill answers like a finished one, so a loop that steps until 0 stops by itself.
    EXPECT_EQ(session.FillStep(1000), 0U);
    EXPECT_EQ(session.Count(), 0U);
    EXPECT_EQ(session.Rows(0, 256), "");
    EXPECT_FALSE(session.Press(Style::Lumai).empty()) << "a cleared fill still blocks presses";
    EXPECT_THROW(session.StartFill("lumai", "5", "5"), std::logic_error) << "a link fills an empty list only";
    session.Clear();
    // The press above has already drawn from the session's source, so this fill matches the tool
    // only if its seed starts the source afresh.
    session.StartFill("lumai", "300", "2002");
    EXPECT_EQ(FinishFill(session, 64, 256), ToolsList(Style::Lumai, 300, 2002));
}

// A fill that fails half-way leaves no list that looks like the link's with words missing: the
// list is empty and the next press or link works.
TEST(WebSessionTest, AFillThatFailsHalfWayLeavesAnEmptyList)
{
    WebSession session;
    session.StartFill("extended", "5000", "11");
    ASSERT_EQ(session.FillStep(100), 4900U);
    // Without words already in the list, finding it empty after the failure would prove nothing.
    ASSERT_GT(session.Count(), 0U);
    {
        // The fault is confined to this block, because the second fill and the tool's list below
        // must be able to allocate.
        const halvane::testing::AllocationFault fault(1);
        EXPECT_THROW((void)session.FillStep(4900), std::bad_alloc);
        ASSERT_GE(fault.Allocations(), 1) << "the fill allocated nothing";
    }
    EXPECT_EQ(session.Count(), 0U);
    EXPECT_EQ(session.FillStep(100), 0U);
    session.StartFill("lumai", "300", "2002");
    EXPECT_EQ(FinishFill(session, 64, 256), ToolsList(Style::Lumai, 300, 2002));
}

TEST(WebSessionTest, RowsPastTheEndAreEmpty)
{
    WebSession session;
    session.StartFill("lumai", "300", "2002");
    const std::vector<std::string> rows = FinishFill(session, 300, 1000);
    // Five rows are asked for and one is left, so a slice that runs over the end is cut short.
    EXPECT_EQ(session.Rows(rows.size() - 1, 5), rows.back() + "\n");
    EXPECT_EQ(session.Rows(rows.size(), 5), "");
    EXPECT_EQ(session.Rows(rows.size() + 10, 5), "");
    // Both arguments are the largest size_t, so adding them would wrap round. The end of the slice
    // must not be worked out in a way that lets this start look valid.
    EXPECT_EQ(session.Rows(static_cast<std::size_t>(-1), static_cast<std::size_t>(-1)), "");
    EXPECT_EQ(session.Rows(0, 0), "");
}

TEST(LinkRequestTest, ReadsGoodValues)
{
    struct Case {
        std::string style, count, seed;
        Style expectedStyle;
        std::uint64_t expectedCount;
        std::optional<std::uint64_t> expectedSeed;
    };
    // An empty count means one batch and an empty seed means no seed, which differs from a seed of
    // 0. Leading zeros are allowed and "007" is 7. The third row holds the largest count and the
    // largest seed.
    const Case cases[] = {
        {"canon", "", "", Style::ZhorCanon, WordList::kBatchAttempts, std::nullopt},
        {"extended", "0", "0", Style::ZhorExtended, 0, 0},
        {"lumai", "100000", "18446744073709551615", Style::Lumai, kMaxLinkCount, 18446744073709551615U},
        {"lumai", "007", "", Style::Lumai, 7, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style + " " + c.count + " " + c.seed);
        const LinkRequest request = RequestFromLink(c.style, c.count, c.seed);
        EXPECT_EQ(request.style, c.expectedStyle);
        EXPECT_EQ(request.count, c.expectedCount);
        EXPECT_EQ(request.seed, c.expectedSeed);
    }
}

TEST(LinkRequestTest, RefusesBadValuesQuotingThemShortAndEscaped)
{
    const std::string counts = " is not a whole number from 0 to 100,000";
    const std::string seeds = " is not a whole number from 0 to 18446744073709551615";
    const std::string styles = " is not one of canon, extended and lumai";
    struct Case {
        std::string style, count, seed, message;
    };
    // The s suffix keeps the zero byte and what follows it; a plain literal would end there and
    // read as the good style "canon". Raw strings in the messages hold a backslash and a letter
    // where the input has the control character itself. Forty characters are quoted whole, while
    // forty-one are cut and marked.
    const Case cases[] = {
        {"klingon", "", "", R"(the style "klingon")" + styles},
        {"", "", "", R"(the style "")" + styles},
        {"Canon", "", "", R"(the style "Canon")" + styles},
        {"canon\0junk"s, "", "", R"(the style "canon\x00junk")" + styles},
        {"canon\0"s, "", "", R"(the style "canon\x00")" + styles},
        {std::string(206, 'x'), "", "", "the style \"" + std::string(40, 'x') + "…\"" + styles},
        {std::string(41, 'x'), "", "", "the style \"" + std::string(40, 'x') + "…\"" + styles},
        {std::string(40, 'x'), "", "", "the style \"" + std::string(40, 'x') + "\"" + styles},
        // Forty characters, not bytes: a letter of two bytes is never cut in half.
        {std::string(50, 'x').replace(39, 1, "\xc3\xa9"), "", "",
            "the style \"" + std::string(39, 'x') + "\xc3\xa9…\"" + styles},
        {"line\nbreak", "", "", R"(the style "line\nbreak")" + styles},
        {"lumai", "abc", "", R"(the count "abc")" + counts},
        {"lumai", "-3", "", R"(the count "-3")" + counts},
        {"lumai", "+3", "", R"(the count "+3")" + counts},
        {"lumai", " 5", "", R"(the count " 5")" + counts},
        {"lumai", "5\0"s, "", R"(the count "5\x00")" + counts},
        {"lumai", "100001", "", R"(the count "100001")" + counts},
        {"lumai", "1000000001", "", R"(the count "1000000001")" + counts},
        {"lumai", "", "-3", R"(the seed "-3")" + seeds},
        {"lumai", "", "18446744073709551616", R"(the seed "18446744073709551616")" + seeds},
        {"lumai", "", std::string(1'000'000, '9'), "the seed \"" + std::string(40, '9') + "…\"" + seeds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            (void)RequestFromLink(c.style, c.count, c.seed);
            // Reaching this line means that no exception came. One of another type is not caught
            // below and fails the test too.
            ADD_FAILURE() << "accepted";
        } catch (const LinkError& error) {
            // what() is a C string compared by content, so a zero byte left unescaped would cut
            // the message short and fail here.
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

} // namespace
} // namespace halvane::web
