/*
 * Checks how a command line becomes an action and a set of options, and how a bad one is refused.
 * Good argument lists go through ParseArguments and are compared option by option with an expected
 * Options built by With, while help and version lists are judged by their action. Bad lists go
 * through twice: directly, where a UsageError must be thrown, and through RunTool, which must turn
 * the same mistake into a message and an exit status. The argument lists are string views over
 * literals, so a table row has no text to keep alive.
 */
#include "cli/arguments.h"
#include "cli/block_sink.h"
#include "cli/run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace halvane::cli {
namespace {

using Args = std::vector<std::string_view>;

struct GoodCase {
    const char* name;
    Args args;
    Options expected;
};

// Starts from a default Options, so a row states just what differs from the defaults. The default
// values themselves are not pinned by this, because both sides of the comparison would change
// together. The change is a plain function pointer, so the lambdas passed in cannot capture
// anything.
Options With(Style style, void (*change)(Options&) = nullptr)
{
    Options options;
    options.style = style;
    if (change != nullptr) {
        change(options);
    }
    return options;
}

// Compares field by field so that a failure names the option that differs, and EXPECT lets the
// remaining fields be checked too. A field added to Options goes unchecked until it gets a line
// here.
void ExpectSameOptions(const Options& actual, const Options& expected)
{
    EXPECT_EQ(actual.style, expected.style);
    EXPECT_EQ(actual.count, expected.count);
    EXPECT_EQ(actual.seed, expected.seed);
    EXPECT_EQ(actual.list, expected.list);
    EXPECT_EQ(actual.possible, expected.possible);
    EXPECT_EQ(actual.output, expected.output);
}

TEST(ArgumentsTest, ReadsEveryOptionInEveryForm)
{
    // A value may be the next argument, follow a short option directly, or follow a long one after
    // "=", so "-n 5", "-n5" and "--count=5" mean the same. The argument after -o is taken as it
    // stands even when it starts with a dash. Numbers are decimal: "007" is 7, not octal. The
    // largest seed, 18446744073709551615, is 2^64 - 1, which ~std::uint64_t{0} spells on the
    // expected side.
    const GoodCase cases[] = {
        {"defaults", {"lumai"}, With(Style::Lumai)},
        {"canon", {"canon"}, With(Style::ZhorCanon)},
        {"extended", {"extended"}, With(Style::ZhorExtended)},
        {"short count", {"canon", "-n", "5"}, With(Style::ZhorCanon, [](Options& o) { o.count = 5; })},
        {"attached short count", {"canon", "-n5"}, With(Style::ZhorCanon, [](Options& o) { o.count = 5; })},
        {"long count", {"canon", "--count", "0"}, With(Style::ZhorCanon, [](Options& o) { o.count = 0; })},
        {"long count with =", {"canon", "--count=7"},
            With(Style::ZhorCanon, [](Options& o) { o.count = 7; })},
        {"leading zeros", {"canon", "-n", "007"}, With(Style::ZhorCanon, [](Options& o) { o.count = 7; })},
        {"largest count", {"canon", "-n", "1000000000"},
            With(Style::ZhorCanon, [](Options& o) { o.count = kMaxCount; })},
        {"options before the style", {"-n", "3", "--list", "lumai"},
            With(Style::Lumai,
                [](Options& o) {
                    o.count = 3;
                    o.list = true;
                })},
        {"seed zero", {"canon", "-s", "0"}, With(Style::ZhorCanon, [](Options& o) { o.seed = 0; })},
        {"largest seed", {"canon", "--seed=18446744073709551615"},
            With(Style::ZhorCanon, [](Options& o) { o.seed = ~std::uint64_t{0}; })},
        {"attached seed", {"canon", "-s42"}, With(Style::ZhorCanon, [](Options& o) { o.seed = 42; })},
        {"list", {"canon", "--list"}, With(Style::ZhorCanon, [](Options& o) { o.list = true; })},
        {"possible", {"extended", "--possible"},
            With(Style::ZhorExtended, [](Options& o) { o.possible = true; })},
        {"output", {"canon", "-o", "my words.txt"},
            With(Style::ZhorCanon, [](Options& o) { o.output = "my words.txt"; })},
        {"output with a leading dash", {"canon", "-o", "-x.txt"},
            With(Style::ZhorCanon, [](Options& o) { o.output = "-x.txt"; })},
        {"long output with a leading dash", {"canon", "--output=-x.txt"},
            With(Style::ZhorCanon, [](Options& o) { o.output = "-x.txt"; })},
        {"attached short output", {"canon", "-o-x.txt"},
            With(Style::ZhorCanon, [](Options& o) { o.output = "-x.txt"; })},
        {"everything", {"lumai", "-n", "12", "-s", "9", "--list", "-o", "w.txt"},
            With(Style::Lumai,
                [](Options& o) {
                    o.count = 12;
                    o.seed = 9;
                    o.list = true;
                    o.output = "w.txt";
                })},
        {"style after --", {"-n", "1", "--", "lumai"}, With(Style::Lumai, [](Options& o) { o.count = 1; })},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Arguments arguments = ParseArguments(c.args);
        EXPECT_EQ(arguments.action, Action::MakeWords);
        ExpectSameOptions(arguments.options, c.expected);
    }
}

TEST(ArgumentsTest, HelpAndVersionWinOverWhatFollowsThem)
{
    // Whichever of the two comes first decides, so "--version --help" shows the version. An
    // unknown option after --help is not reported, and neither is an unknown style before -h. A
    // bad value before help is still an error, as the row with "-n", "x", "--help" in the bad
    // cases shows.
    const std::pair<Args, Action> cases[] = {
        {{"--help"}, Action::ShowHelp},
        {{"-h"}, Action::ShowHelp},
        {{"lumai", "-n", "5", "--help"}, Action::ShowHelp},
        {{"--help", "--no-such-option"}, Action::ShowHelp},
        {{"no-such-style", "-h"}, Action::ShowHelp},
        {{"--version"}, Action::ShowVersion},
        {{"--version", "--help"}, Action::ShowVersion},
    };
    for (const auto& [args, action] : cases) {
        // Taking the front needs a non-empty list, which every row here has.
        SCOPED_TRACE(args.front());
        EXPECT_EQ(ParseArguments(args).action, action);
    }
}

// "/?" is help where Windows conventions hold, wherever an option may stand; elsewhere, and
// as an option's value or after "--", it is an ordinary argument.
TEST(ArgumentsTest, SlashQuestionMarkIsHelpOnlyWhereAskedFor)
{
    struct SlashCase {
        Args args;
        bool slashQuestionAsksForHelp;
        Action action;
    };
    // In the -o row "/?" is consumed as the file name, so the line is a normal request for words.
    // In the last row --version was read first and wins.
    const SlashCase cases[] = {
        {{"/?"}, true, Action::ShowHelp},
        {{"lumai", "-n", "5", "/?"}, true, Action::ShowHelp},
        {{"/?", "--no-such-option"}, true, Action::ShowHelp},
        {{"lumai", "-o", "/?"}, true, Action::MakeWords},
        {{"--version", "/?"}, true, Action::ShowVersion},
    };
    for (const SlashCase& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Arguments arguments = ParseArguments(c.args, c.slashQuestionAsksForHelp);
        EXPECT_EQ(arguments.action, c.action);
        // The one row that makes words is the -o row, so the text must have arrived as the output
        // path.
        if (c.action == Action::MakeWords) {
            EXPECT_EQ(arguments.options.output, std::filesystem::path("/?"));
        }
    }
    // With the flag off, "/?" alone is read as an unknown style, and after "lumai" as an argument
    // too many. Both are errors.
    const Args notHelp[] = {{"/?"}, {"lumai", "/?"}};
    for (const Args& args : notHelp) {
        EXPECT_THROW((void)ParseArguments(args, false), UsageError);
    }
    // Even with the flag on, "--" ends the options. "lumai" has already filled the style, so "/?"
    // is one argument too many.
    EXPECT_THROW((void)ParseArguments(Args{"lumai", "--", "/?"}, true), UsageError);
}

struct BadCase {
    Args args;
    // The text without the program name in front and the newline behind, which the loop adds. It
    // names an option as the user spelled it: after "-n 1 --count=1" the complaint is about
    // "--count", the second spelling, although both set the same option.
    const char* message;
};

// Every bad use, run in-process: one line on standard error, nothing on standard output, status 2.
TEST(ArgumentsTest, BadUseSaysWhatIsWrongOnOneLineAndExitsTwo)
{
    // Pins which message wins when several could apply. "-0" counts as negative although its value
    // is zero, while "-" and "--list" after -n are not whole numbers. 1000000001 is one above the
    // largest count. 18446744073709551616 is 2^64, which no 64-bit integer holds, so it must be
    // reported as too large and not wrap round to 0. "--possible" clashes with the other options
    // in either order, and "--count=" is an empty value, not a missing one.
    const BadCase cases[] = {
        {{}, "missing STYLE: choose canon, extended or lumai"},
        {{"-n", "5"}, "missing STYLE: choose canon, extended or lumai"},
        {{"Lumai"}, "unknown style \"Lumai\": choose canon, extended or lumai"},
        {{""}, "unknown style \"\": choose canon, extended or lumai"},
        {{"-"}, "unknown style \"-\": choose canon, extended or lumai"},
        {{"/?"}, "unknown style \"/?\": choose canon, extended or lumai"}, // help only on Windows
        {{"lumai", "canon"}, "unexpected argument \"canon\""},
        {{"lumai", "--", "-n"}, "unexpected argument \"-n\""},
        {{"lumai", "--bogus"}, "unknown option \"--bogus\""},
        {{"lumai", "--bogus=1"}, "unknown option \"--bogus\""},
        {{"lumai", "-x"}, "unknown option \"-x\""},
        {{"lumai", "-hn"}, "unknown option \"-hn\""},
        {{"lumai", "--Count=5"}, "unknown option \"--Count\""},
        {{"lumai", "-n"}, "-n: missing value"},
        {{"lumai", "--count"}, "--count: missing value"},
        {{"lumai", "-s"}, "-s: missing value"},
        {{"lumai", "-o"}, "-o: missing value"},
        {{"lumai", "--output"}, "--output: missing value"},
        {{"lumai", "-n", ""}, "-n: the value is empty"},
        {{"lumai", "--count="}, "--count: the value is empty"},
        {{"lumai", "-n", "-5"}, "-n: \"-5\" is negative"},
        {{"lumai", "--count=-0"}, "--count: \"-0\" is negative"},
        {{"lumai", "-n", "abc"}, "-n: \"abc\" is not a whole number"},
        {{"lumai", "-n", "-"}, "-n: \"-\" is not a whole number"},
        {{"lumai", "-n", "+5"}, "-n: \"+5\" is not a whole number"},
        {{"lumai", "-n", " 5"}, "-n: \" 5\" is not a whole number"},
        {{"lumai", "-n", "5 "}, "-n: \"5 \" is not a whole number"},
        {{"lumai", "-n", "5.0"}, "-n: \"5.0\" is not a whole number"},
        {{"lumai", "-n", "1e3"}, "-n: \"1e3\" is not a whole number"},
        {{"lumai", "-n", "0x10"}, "-n: \"0x10\" is not a whole number"},
        {{"lumai", "-n", "\xd9\xa3"}, "-n: \"\xd9\xa3\" is not a whole number"}, // Arabic-Indic three
        {{"lumai", "-n", "--list"}, "-n: \"--list\" is not a whole number"},
        {{"lumai", "-n", "1000000001"}, "-n: \"1000000001\" is too large (at most 1000000000)"},
        {{"lumai", "-n", "18446744073709551616"},
            "-n: \"18446744073709551616\" is too large (at most 1000000000)"},
        {{"lumai", "-n", "99999999999999999999999999"},
            "-n: \"99999999999999999999999999\" is too large (at most 1000000000)"},
        {{"lumai", "-s", "-1"}, "-s: \"-1\" is negative"},
        {{"lumai", "--seed", "x1"}, "--seed: \"x1\" is not a whole number"},
        {{"lumai", "--seed="}, "--seed: the value is empty"},
        {{"lumai", "-s", "18446744073709551616"},
            "-s: \"18446744073709551616\" is too large (at most 18446744073709551615)"},
        {{"lumai", "-n", "1", "-n", "2"}, "-n: given more than once"},
        {{"lumai", "-n", "1", "--count=1"}, "--count: given more than once"},
        {{"lumai", "-s", "1", "--seed", "1"}, "--seed: given more than once"},
        {{"lumai", "--list", "--list"}, "--list: given more than once"},
        {{"lumai", "-o", "a", "--output=b"}, "--output: given more than once"},
        {{"lumai", "--possible", "--possible"}, "--possible: given more than once"},
        {{"lumai", "--list=yes"}, "--list: takes no value"},
        {{"lumai", "--possible="}, "--possible: takes no value"},
        {{"lumai", "--help=me"}, "--help: takes no value"},
        {{"lumai", "-o", ""}, "-o: the file name is empty"},
        {{"lumai", "--output="}, "--output: the file name is empty"},
        {{"lumai", "--possible", "-n", "5"}, "--possible cannot be combined with -n"},
        {{"lumai", "--list", "--possible"}, "--possible cannot be combined with --list"},
        {{"lumai", "--possible", "-o", "x.txt"}, "--possible cannot be combined with -o"},
        {{"lumai", "--seed=1", "--possible"}, "--possible cannot be combined with --seed"},
        {{"lumai", "-n", "x", "--help"}, "-n: \"x\" is not a whole number"},
        // What the user typed is echoed on one line, never sent to the terminal as it is.
        {{"lumai", "-n", "1\n2"}, R"(-n: "1\n2" is not a whole number)"},
        {{"lumai", "-s", "\x1b[2J"}, R"(-s: "\x1b[2J" is not a whole number)"},
        {{"klin\r\ngon"}, R"(unknown style "klin\r\ngon": choose canon, extended or lumai)"},
        {{"lumai", "--bo\tgus"}, R"(unknown option "--bo\tgus")"},
    };
    for (const BadCase& c : cases) {
        // Brackets round each argument make empty ones and stray spaces visible in a failure:
        // "lumai", "-n", "" shows as " [lumai] [-n] []". A list without arguments shows as empty
        // text.
        std::string shown;
        for (const std::string_view arg : c.args) {
            shown += " [" + std::string(arg) + "]";
        }
        SCOPED_TRACE(shown);
        // Checks the parser alone first, so a wrong exit status further down can be told apart
        // from a mistake that was not noticed at all.
        EXPECT_THROW((void)ParseArguments(c.args), UsageError);

        // Fresh streams for each case, so text from one case cannot satisfy or spoil the next.
        std::ostringstream out;
        std::ostringstream err;
        StreamBlockSink outSink(out);
        // RunTool must handle the UsageError itself; an exception escaping from it would fail the
        // test here.
        EXPECT_EQ(RunTool(c.args, outSink, err), kExitUsage);
        // Comparing the whole text also proves that there is a single line. In the raw-string rows
        // the expected "\n" is a backslash and a letter, two characters, while the argument held a
        // real newline, so the newline added here is the only one.
        EXPECT_EQ(err.str(), "halvane-words: " + std::string(c.message) + "\n");
        EXPECT_EQ(out.str(), "");
    }
}

} // namespace
} // namespace halvane::cli
