/*
 * Runs the whole tool in-process and checks its status, output and error text, then tests the
 * progress line by itself. RunInProcess gives RunTool string streams to write to, and Lines splits
 * the output so that it can be compared with MadeWords for the same style, count and seed. Runs
 * with an output file work in a temporary folder, and failed writes are produced by a stream
 * buffer that accepts nothing. The tests of Progress pass in their own times, so they need no
 * waiting.
 */
#include "cli/block_sink.h"
#include "cli/progress.h"
#include "cli/run.h"
#include "cli/word_sink.h"
#include "halvane/version.h"
#include "tests/support/file_faults.h"
#include "tests/support/made_words.h"
#include "tests/support/reference_order.h"
#include "wordgen/possible_words.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace halvane::cli {
namespace {

using halvane::testing::AsAListHoldsThem;
using halvane::testing::MadeWords;
using halvane::testing::ReadBytes;
using halvane::testing::TempFolder;
using halvane::testing::WriteBytes;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Leaves out RunTool's last argument, which the progress test sets to true for a terminal. Callers
// rely on err holding nothing but error messages. The viewed strings need to live only until the
// call returns, as the result owns its text.
Result RunInProcess(std::vector<std::string_view> args)
{
    std::ostringstream out;
    std::ostringstream err;
    StreamBlockSink sink(out);
    Result result;
    result.status = RunTool(args, sink, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// Splits text in which every line, the last included, must finish with the given end. Empty text
// gives no lines, and "Ah\n\n" gives "Ah" and an empty line. Text left over without an end is
// reported as a failure and dropped.
std::vector<std::string> Lines(const std::string& text, std::string_view end = "\n")
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = text.find(end, at);
        EXPECT_NE(next, std::string::npos) << "the last line has no end";
        // Needed for the loop to finish: with a one-character end, npos + 1 wraps round to 0 and
        // the text would be read from the start again.
        if (next == std::string::npos) {
            break;
        }
        lines.push_back(text.substr(at, next - at));
        at = next + end.size();
    }
    return lines;
}

TEST(RunTest, HelpAndVersionGoToStandardOutput)
{
    const Result help = RunInProcess({"--help"});
    EXPECT_EQ(help.status, kExitSuccess);
    EXPECT_EQ(help.out, UsageText());
    EXPECT_EQ(help.err, "");
    EXPECT_NE(help.out.find("Usage: halvane-words STYLE [options]\n"), std::string::npos);
    EXPECT_EQ(help.out.back(), '\n');

    const Result version = RunInProcess({"--version"});
    EXPECT_EQ(version.status, kExitSuccess);
    EXPECT_EQ(version.out, std::string(halvane::kVersion) + "\n");
    EXPECT_EQ(version.err, "");
}

TEST(RunTest, PossiblePrintsTheCountAndNothingElse)
{
    for (const Style style : kAllStyles) {
        SCOPED_TRACE(std::string(StyleName(style)));
        const Result result = RunInProcess({StyleName(style), "--possible"});
        EXPECT_EQ(result.status, kExitSuccess);
        EXPECT_EQ(result.out, CountPossibleWords(style).ToString() + "\n");
        EXPECT_EQ(result.err, "");
    }
    EXPECT_EQ(RunInProcess({"extended", "--possible"}).out, "3034218186640666890600\n");
}

// The same seed gives the same words on every machine: these were made by the tool itself.
TEST(RunTest, ASeedGivesTheSameWordsEverywhere)
{
    const std::pair<std::string_view, const char*> cases[] = {
        {"canon", "Soono-Atkor-Kassacho\nAtkeesa\nKa-Korro\nTanarro\nToorroh-Kooka\n"},
        {"extended",
            "Hoono-Ossech-Assaachok-Orreehee\nKeerroossee-Hoo-Na\nTeerroo-Chaaso-Achaa\nTchan-Keerr\n"
            "Otk-Tchesoo-Tchessok-Sassatk\n"},
        {"lumai", "ee-ai-ou-e\nei-ouse\noa-a-o\nsai\nou-eisaa\n"},
    };
    for (const auto& [style, words] : cases) {
        SCOPED_TRACE(std::string(style));
        const Result first = RunInProcess({style, "-n", "5", "-s", "42"});
        EXPECT_EQ(first.status, kExitSuccess);
        EXPECT_EQ(first.out, words);
        EXPECT_EQ(first.err, "");
        // Neither the spelling nor the order of the options may influence the words.
        EXPECT_EQ(RunInProcess({style, "--seed=42", "--count=5"}).out, words);
        // A neighbouring seed has to give other words; otherwise the checks above would also pass
        // if the seed were ignored.
        EXPECT_NE(RunInProcess({style, "-n", "5", "-s", "43"}).out, words);
    }
}

TEST(RunTest, MakesTheCountAskedForWithRepeatsKept)
{
    const Result byDefault = RunInProcess({"lumai", "-s", "1"});
    EXPECT_EQ(Lines(byDefault.out).size(), 100U);
    EXPECT_TRUE(RunInProcess({"lumai", "-n", "0"}).out.empty());

    // Short Lumai words repeat often in a thousand.
    const std::vector<std::string> words = Lines(RunInProcess({"lumai", "-n", "1000", "-s", "3"}).out);
    ASSERT_EQ(words.size(), 1000U);
    // Dropping repeats must shorten the list, which proves that this sample really contains some.
    // Without that, the comparison below would say nothing about repeats being kept.
    EXPECT_LT(AsAListHoldsThem(words).size(), words.size());
    EXPECT_EQ(words, MadeWords(Style::Lumai, 1000, 3, false));
}

TEST(RunTest, WithoutASeedEachRunDiffers)
{
    // Twenty words drawn from more than 10^21 possible ones will not coincide by chance in
    // practice.
    EXPECT_NE(RunInProcess({"extended", "-n", "20"}).out, RunInProcess({"extended", "-n", "20"}).out);
}

TEST(RunTest, LineSinkKeepsLinesWholeAcrossBlocksAndBeyondThem)
{
    // "Ka" and its newline take 3 bytes, so this line's text fills the first block exactly and its
    // newline has to go into the next. The other long line does not fit into any single block.
    const std::string nearlyABlock(LineSink::kBlockSize - 3, 'a');
    const std::string longerThanABlock(LineSink::kBlockSize + 5, 'b');
    std::ostringstream out;
    StreamBlockSink stream(out);
    LineSink sink(stream);
    for (const std::string_view line : {std::string_view("Ka"), std::string_view(nearlyABlock),
             std::string_view(longerThanABlock), std::string_view("Ah"), std::string_view("")}) {
        sink.Append(line);
    }
    // Lines may still be waiting in an unfilled block, so the output is complete only after this
    // call.
    sink.Finish();
    EXPECT_EQ(out.str(), "Ka\n" + nearlyABlock + "\n" + longerThanABlock + "\nAh\n\n");
}

TEST(RunTest, OutputLargerThanOneBlockArrivesWhole)
{
    // About three blocks of standard output.
    constexpr std::uint64_t kCount = 3 * LineSink::kBlockSize / 8;
    // Dividing by 8 counts on lines of about eight bytes, newline included. The temporary from
    // to_string lives until the end of this full expression, so the view of it stays valid during
    // the run.
    const std::vector<std::string> words
        = Lines(RunInProcess({"lumai", "-n", std::to_string(kCount), "-s", "5"}).out);
    EXPECT_EQ(words, MadeWords(Style::Lumai, kCount, 5, false));
}

TEST(RunTest, ListIsTheWordsWithoutRepeatsInListOrder)
{
    // Includes the empty list, a single word, and counts on both sides of 100.
    const std::uint64_t counts[] = {0, 1, 99, 100, 101, 250, 1234};
    for (const Style style : kAllStyles) {
        for (const std::uint64_t count : counts) {
            SCOPED_TRACE(std::string(StyleName(style)) + " " + std::to_string(count));
            const std::vector<std::string> made = MadeWords(style, count, 11, false);
            const std::vector<std::string> listed = MadeWords(style, count, 11, true);
            // Ties the list form to the made words first, so that the tool's output can then be
            // compared with a list known to hold the same words.
            EXPECT_EQ(listed, AsAListHoldsThem(made));

            const std::string countText = std::to_string(count);
            const Result result = RunInProcess({StyleName(style), "--list", "-n", countText, "-s", "11"});
            EXPECT_EQ(result.status, kExitSuccess);
            EXPECT_EQ(Lines(result.out), listed);
        }
    }
}

TEST(RunTest, OutputFileHoldsTheSavedListFormatAndNothingGoesToStandardOutput)
{
    const TempFolder folder;
    const std::string path = (folder / "words.txt").string();
    for (const bool list : {false, true}) {
        SCOPED_TRACE(list ? "list" : "made");
        // Written again in each round, so both runs meet an existing file and must replace its
        // content, not add to it.
        WriteBytes(path, "old content\r\n");
        std::vector<std::string_view> args = {"canon", "-n", "300", "-s", "8", "-o", path};
        if (list) {
            args.emplace_back("--list");
        }
        const Result result = RunInProcess(args);
        EXPECT_EQ(result.status, kExitSuccess);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");

        std::string expected;
        for (const std::string& word : MadeWords(Style::ZhorCanon, 300, 8, list)) {
            // The file has "\r\n" line ends, unlike standard output, where the other tests expect
            // "\n".
            expected += word + "\r\n";
        }
        EXPECT_EQ(ReadBytes(path), expected);
        // The folder must hold the one file and nothing else, so a helper file left beside it
        // would fail here.
        EXPECT_EQ(halvane::testing::NamesIn(folder.Path()), std::vector<std::string>{"words.txt"});
    }

    // Asking for no words still replaces the file: the words of the previous round must be gone.
    EXPECT_EQ(RunInProcess({"lumai", "-n", "0", "-o", path}).status, kExitSuccess);
    EXPECT_EQ(ReadBytes(path), "");
}

// A stream that refuses every byte, as a full disk does.
class RefusingBuffer final : public std::streambuf {
protected:
    // No buffer space is ever set up, so single characters arrive here and longer runs in xsputn.
    // Refusing in both makes the ostream go bad on whichever kind of write is tried.
    int_type overflow(int_type /*c*/) override { return traits_type::eof(); }
    std::streamsize xsputn(const char* /*s*/, std::streamsize /*n*/) override { return 0; }
};

TEST(RunTest, AFailedWriteSaysStreamWriteErrorAndExitsOne)
{
    // One row for each kind of output: words as made, a list, the count, the help text and the
    // version. All of them must notice a write that failed, not just the runs that make words.
    const std::vector<std::string_view> cases[] = {
        {"lumai", "-n", "3"},
        {"lumai", "--list", "-n", "3"},
        {"extended", "--possible"},
        {"--help"},
        {"--version"},
    };
    for (const std::vector<std::string_view>& args : cases) {
        SCOPED_TRACE(args.front());
        RefusingBuffer refusing;
        std::ostream out(&refusing);
        std::ostringstream err;
        StreamBlockSink sink(out);
        EXPECT_EQ(RunTool(args, sink, err), kExitWriteFailed);
        EXPECT_EQ(err.str(), "halvane-words: Stream write error\n");
    }
}

// The progress line of a long run, with the clock in the test's hands.
TEST(ProgressTest, ShowsALineInPlaceOnATerminalOnlyAndWipesIt)
{
    using std::chrono::milliseconds;
    const Progress::Clock::time_point start{};
    struct Case {
        const char* name;
        bool onTerminal;
        std::vector<int> updateAtMs; // each update says "made <ms>"
        std::string shown;
    };
    // A line appears once 250 ms have passed since the start or since the last line shown. In the
    // third row 100 is too early, 250 is shown, 300 and 499 come too soon after it, and 500 and
    // 900 are shown. The end then overwrites the 8 characters of "made 900" with 8 spaces between
    // carriage returns.
    const Case cases[] = {
        {"not a terminal", false, {0, 300, 600, 5000}, ""},
        {"a short run", true, {0, 100, 249}, ""},
        {"a few times a second", true, {100, 250, 300, 499, 500, 900},
            "\rmade 250\rmade 500\rmade 900\r        \r"},
        {"a shorter line covers the longer", true, {300, 9000, 9100}, "\rmade 300\rmade 9000\r         \r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream err;
        {
            // The block ends the object's life before err is read, because the final wipe comes
            // from its destructor.
            Progress progress(err, c.onTerminal, start);
            for (const int ms : c.updateAtMs) {
                progress.Update("made " + std::to_string(ms), start + milliseconds(ms));
            }
        }
        EXPECT_EQ(err.str(), c.shown);
    }

    std::ostringstream err;
    Progress progress(err, true, start);
    progress.Replace("sorting");
    EXPECT_EQ(err.str(), "") << "nothing shown yet, nothing replaced";
    progress.Update("made 12", start + milliseconds(400));
    // Replace shows its text at once, without a time. "sort" is padded with 3 spaces to cover the
    // 7 characters of "made 12", and the wipe covers 7 as well.
    progress.Replace("sort");
    progress.Wipe();
    // A second wipe must write nothing, since the line is already gone.
    progress.Wipe();
    EXPECT_EQ(err.str(), "\rmade 12\rsort   \r       \r");
}

TEST(ProgressTest, SaysHowManyWordsOfHowMany)
{
    EXPECT_EQ(ProgressText(0, 100), "made 0 of 100 words");
    EXPECT_EQ(ProgressText(123456789, 1000000000), "made 123456789 of 1000000000 words");
}

// A list run on a terminal leaves nothing of its progress line on screen before its words.
TEST(ProgressTest, ListRunWipesItsLineBeforeTheWords)
{
    std::ostringstream out;
    std::ostringstream err;
    StreamBlockSink sink(out);
    const std::vector<std::string_view> args{"extended", "--list", "-n", "300000", "-s", "3"};
    EXPECT_EQ(RunTool(args, sink, err, true), kExitSuccess);
    // This run uses the real clock, so a fast one may show no progress at all. Then find_last_of
    // gives npos, adding 1 wraps to 0, and the whole text, which is empty, is compared.
    std::string shown = err.str();
    // What the terminal shows at the end: the text after the last carriage return.
    EXPECT_EQ(shown.substr(shown.find_last_of('\r') + 1), "");
    // Compares with the same run without a terminal: showing progress must not change how many
    // words come out.
    EXPECT_EQ(Lines(out.str()).size(),
        Lines(RunInProcess({"extended", "--list", "-n", "300000", "-s", "3"}).out).size());
}

} // namespace
} // namespace halvane::cli
