// The browser core natively: how it reads a shared link, and the changes it hands the page.
#include "listengine/make_words.h"
#include "web/link_request.h"
#include "web/web_session.h"
#include "wordlist/word_list.h"

#include <gtest/gtest.h>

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
    std::vector<std::string> merged;
    std::size_t old = 0;
    std::istringstream lines{std::string(changes)};
    std::string line;
    std::size_t previous = 0;
    bool first = true;
    while (std::getline(lines, line)) {
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::size_t row = std::stoul(line.substr(0, tab));
        ASSERT_TRUE(first || row > previous) << "rows not ascending: " << previous << " then " << row;
        first = false;
        previous = row;
        while (merged.size() < row && old < rows.size()) {
            merged.push_back(rows[old++]);
        }
        ASSERT_EQ(merged.size(), row) << "a row past the end of the list";
        merged.push_back(line.substr(tab + 1));
    }
    merged.insert(merged.end(), rows.begin() + static_cast<std::ptrdiff_t>(old), rows.end());
    rows = std::move(merged);
}

std::string SavedForm(const std::vector<std::string>& rows)
{
    std::string bytes;
    for (const std::string& word : rows) {
        bytes += word + "\r\n";
    }
    return bytes;
}

TEST(WebSessionTest, PressesMergedByTheirRowsGiveTheCoresList)
{
    WebSession session;
    std::vector<std::string> rows;
    MergeLikeThePage(rows, session.Fill("lumai", "300", "2002"));
    ASSERT_EQ(SavedForm(rows), session.SavedBytes());
    for (int press = 0; press < 60; ++press) {
        const std::size_t before = rows.size();
        MergeLikeThePage(
            rows, session.Press(kAllStyles[static_cast<std::size_t>(press) % kAllStyles.size()]));
        ASSERT_LE(rows.size(), before + WordList::kBatchAttempts);
        ASSERT_EQ(SavedForm(rows), session.SavedBytes()) << "after press " << press;
    }
    session.Clear();
    rows.clear();
    MergeLikeThePage(rows, session.Press(Style::Lumai));
    EXPECT_EQ(SavedForm(rows), session.SavedBytes());
}

TEST(WebSessionTest, FillGivesTheToolsListAndOnlyIntoAnEmptyList)
{
    const std::string style = "extended";
    WebSession session;
    std::vector<std::string> rows;
    MergeLikeThePage(rows, session.Fill(style, "2000", "7"));

    RandomSource source;
    source.Seed(7);
    struct Collect final : WordSink {
        std::vector<std::string> words;
        void Append(std::string_view word) override { words.emplace_back(word); }
        void Finish() override { }
    } tool;
    MakeWords({Style::ZhorExtended, 2000, /*asListed=*/true}, source, tool);
    EXPECT_EQ(rows, tool.words);
    EXPECT_THROW((void)session.Fill(style, "1", "1"), std::logic_error);
}

TEST(LinkRequestTest, ReadsGoodValues)
{
    struct Case {
        std::string style, count, seed;
        Style expectedStyle;
        std::uint64_t expectedCount;
        std::optional<std::uint64_t> expectedSeed;
    };
    const Case cases[] = {
        {"canon", "", "", Style::ZhorCanon, WordList::kBatchAttempts, std::nullopt},
        {"extended", "0", "0", Style::ZhorExtended, 0, 0},
        {"lumai", "100000", "18446744073709551615", Style::Lumai, kMaxLinkCount, 18446744073709551615U},
        {"lumai", "007", "", Style::Lumai, 7, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style + " " + c.count + " " + c.seed);
        const LinkRequest request = RequestFromLink(c.style, c.count, c.seed);
        EXPECT_EQ(request.words.style, c.expectedStyle);
        EXPECT_EQ(request.words.count, c.expectedCount);
        EXPECT_EQ(request.seed, c.expectedSeed);
        EXPECT_TRUE(request.words.asListed);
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
            ADD_FAILURE() << "accepted";
        } catch (const LinkError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

} // namespace
} // namespace halvane::web
