/*
 * Turns the command line into an action with its options, or throws UsageError with a message for
 * the user. ParseArguments() runs a Parser whose loop applies options as it meets them and sets
 * the other arguments aside; the style and the combinations of options are checked after the loop.
 * A bad option is therefore reported before a missing style. A request for help or the version
 * returns at once, so what follows it is not looked at, but an error ahead of it still throws.
 */
#include "cli/arguments.h"

#include "filesave/message_text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

namespace halvane::cli {
namespace {

enum class OptionId { Count, Seed, List, Output, Possible, Help, Version };

struct KnownOption {
    OptionId id;
    std::string_view shortName; // empty when there is none
    std::string_view longName;
    bool takesValue;
};

// ReadOption() looks options up here; a new entry also needs its case in Apply() and its line in
// UsageText().
constexpr std::array kOptions = {
    KnownOption{OptionId::Count, "-n", "--count", true},
    KnownOption{OptionId::Seed, "-s", "--seed", true},
    KnownOption{OptionId::List, "", "--list", false},
    KnownOption{OptionId::Output, "-o", "--output", true},
    KnownOption{OptionId::Possible, "", "--possible", false},
    KnownOption{OptionId::Help, "-h", "--help", false},
    KnownOption{OptionId::Version, "", "--version", false},
};

constexpr std::string_view kStyleChoice = "choose canon, extended or lumai";

// Kept on one line, whatever the user typed: a newline or an escape sequence is shown, not sent.
std::string Quoted(std::string_view text)
{
    return "\"" + EscapedForMessage(text) + "\"";
}

[[noreturn]] void Fail(std::string_view option, std::string_view problem)
{
    throw UsageError(std::string(option) + ": " + std::string(problem));
}

// A whole number in decimal digits, 0 … max.
std::uint64_t ParseWholeNumber(std::string_view option, std::string_view text, std::uint64_t max)
{
    if (text.empty()) {
        Fail(option, "the value is empty");
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // The sign is set aside first, so that "-5" is reported as negative but "-" and "-x" as not a
    // number.
    const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) {
        Fail(option, Quoted(text) + " is not a whole number");
    }
    if (text.front() == '-') {
        Fail(option, Quoted(text) + " is negative");
    }
    std::uint64_t value = 0;
    for (const char digit : digits) {
        const auto digitValue = static_cast<std::uint64_t>(digit - '0');
        // Tested before multiplying, so that value can neither wrap nor pass max. With max
        // 1000000000 and value 100000000, a 0 may follow, but a 1 gives (max - 1) / 10 = 99999999
        // and fails. This relies on max being at least 9.
        if (value > (max - digitValue) / 10) {
            Fail(option, Quoted(text) + " is too large (at most " + std::to_string(max) + ")");
        }
        value = value * 10 + digitValue;
    }
    return value;
}

// One option as it appeared: which, the name as the user wrote it, and its value.
struct Occurrence {
    // Points into kOptions, which lasts for the whole run; the two views below may point into the
    // caller's arguments, which must stay alive while parsing.
    const KnownOption* option = nullptr;
    std::string_view name;
    std::string_view value;
};

// Good for one Parse() call: the lists of what was seen are not cleared, so a second call would
// report options as repeated.
class Parser {
public:
    Parser(std::span<const std::string_view> args, bool slashQuestionAsksForHelp)
        : m_args(args)
        , m_slashQuestionAsksForHelp(slashQuestionAsksForHelp)
    {
    }

    Arguments Parse()
    {
        bool optionsEnded = false;
        // The loop head has no step because m_next moves in two places: here for the argument
        // itself, and in ReadOption() when an option takes the next argument as its value.
        for (m_next = 0; m_next < m_args.size();) {
            const std::string_view arg = m_args[m_next++];
            if (!optionsEnded && m_slashQuestionAsksForHelp && arg == "/?") {
                return {Action::ShowHelp, {}};
            }
            // A lone "-" and an empty argument count as positional, as does everything after "--".
            if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
                m_positional.push_back(arg);
            } else if (arg == "--") {
                optionsEnded = true;
            } else {
                const Occurrence occurrence = ReadOption(arg);
                if (occurrence.option->id == OptionId::Help) {
                    return {Action::ShowHelp, {}};
                }
                if (occurrence.option->id == OptionId::Version) {
                    return {Action::ShowVersion, {}};
                }
                Apply(occurrence);
            }
        }
        // Help and version have returned by now, so they work without a STYLE.
        ApplyPositional();
        CheckCombinations();
        return {Action::MakeWords, m_options};
    }

private:
    Occurrence ReadOption(std::string_view arg)
    {
        const bool isLong = arg.starts_with("--");
        // "--seed=7" gives "--seed"; without "=", find() returns npos and substr() keeps the whole
        // argument. A short name is the first two characters, so "-n5" gives "-n".
        const std::string_view name = isLong ? arg.substr(0, arg.find('=')) : arg.substr(0, 2);
        const auto* const known
            = std::find_if(kOptions.begin(), kOptions.end(), [&](const KnownOption& option) {
                  return isLong ? option.longName == name : option.shortName == name;
              });
        // Short switches cannot be bundled: "-hx" is unknown as a whole, while "--help=x" is found
        // and fails below because it takes no value.
        if (known == kOptions.end() || (!isLong && !known->takesValue && arg.size() > 2)) {
            throw UsageError("unknown option " + Quoted(isLong ? name : arg));
        }

        Occurrence occurrence{known, name, {}};
        // "--output=" counts as attached too: its value is empty, and the next argument is not
        // taken in its place.
        const bool attached = isLong ? name.size() < arg.size() : arg.size() > 2;
        if (!known->takesValue) {
            if (attached) {
                Fail(name, "takes no value");
            }
        } else if (attached) {
            occurrence.value = arg.substr(isLong ? name.size() + 1 : 2);
        } else if (m_next < m_args.size()) {
            // Taken whatever it looks like, so "-o -x" names the file "-x", and "-n -5" reaches
            // ParseWholeNumber() to be reported as negative.
            occurrence.value = m_args[m_next++];
        } else {
            Fail(name, "missing value");
        }

        // Compared by id and not by name, so "-n 1 --count 2" is a repeat.
        if (std::find(m_seen.begin(), m_seen.end(), known->id) != m_seen.end()) {
            Fail(name, "given more than once");
        }
        m_seen.push_back(known->id);
        m_given.push_back(occurrence);
        return occurrence;
    }

    void Apply(const Occurrence& occurrence)
    {
        switch (occurrence.option->id) {
        case OptionId::Count:
            m_options.count = ParseWholeNumber(occurrence.name, occurrence.value, kMaxCount);
            break;
        case OptionId::Seed:
            m_options.seed = ParseWholeNumber(
                occurrence.name, occurrence.value, std::numeric_limits<std::uint64_t>::max());
            break;
        case OptionId::List:
            m_options.list = true;
            break;
        case OptionId::Output:
            if (occurrence.value.empty()) {
                Fail(occurrence.name, "the file name is empty");
            }
            // UTF-8 on Windows, where main gets the arguments as UTF-16; on other systems
            // the bytes pass as they are.
            m_options.output
                = std::filesystem::path(std::u8string(occurrence.value.begin(), occurrence.value.end()));
            break;
        case OptionId::Possible:
            m_options.possible = true;
            break;
        case OptionId::Help:
        // Parse() returns before applying these two; the cases only complete the switch.
        case OptionId::Version:
            break;
        }
    }

    void ApplyPositional()
    {
        if (m_positional.empty()) {
            throw UsageError("missing STYLE: " + std::string(kStyleChoice));
        }
        // The first positional argument is the style, and an unknown style is reported before any
        // surplus argument.
        const std::optional<Style> style = StyleFromName(m_positional.front());
        if (!style) {
            throw UsageError(
                "unknown style " + Quoted(m_positional.front()) + ": " + std::string(kStyleChoice));
        }
        m_options.style = *style;
        if (m_positional.size() > 1) {
            throw UsageError("unexpected argument " + Quoted(m_positional[1]));
        }
    }

    // --possible prints one number and makes no words, so word options make no sense with it.
    void CheckCombinations() const
    {
        if (!m_options.possible) {
            return;
        }
        // Looked up for its name in the message. It is there to be found, since ReadOption()
        // records the option before Apply() sets the flag.
        const auto possible = std::find_if(m_given.begin(), m_given.end(),
            [](const Occurrence& given) { return given.option->id == OptionId::Possible; });
        // m_given keeps the order of the command line, so "-n 5 --possible --list" complains of
        // -n.
        for (const Occurrence& given : m_given) {
            if (given.option->id != OptionId::Possible) {
                throw UsageError(
                    std::string(possible->name) + " cannot be combined with " + std::string(given.name));
            }
        }
    }

    std::span<const std::string_view> m_args;
    bool m_slashQuestionAsksForHelp = false;
    std::size_t m_next = 0;
    std::vector<std::string_view> m_positional;
    std::vector<OptionId> m_seen;
    std::vector<Occurrence> m_given;
    Options m_options;
};

} // namespace

// The program's own name must not be in args, or it would be read as the style.
Arguments ParseArguments(std::span<const std::string_view> args, bool slashQuestionAsksForHelp)
{
    return Parser(args, slashQuestionAsksForHelp).Parse();
}

std::string_view UsageText()
{
    return "Usage: halvane-words STYLE [options]\n"
           "Makes random words in the Zhor and Lumai languages of the Halvane setting.\n"
           "\n"
           "STYLE is canon, extended or lumai.\n"
           "\n"
           "Options:\n"
           "  -n, --count N      words to make, 0 to 1000000000 (default 100, one button press)\n"
           "  -s, --seed N       repeatable output: the same N gives the same words everywhere\n"
           "                     (0 to 18446744073709551615; without it, seeded from the clock)\n"
           "      --list         drop repeats (letter case ignored) and print in list order,\n"
           "                     as the window's list holds them\n"
           "  -o, --output FILE  write FILE in the saved-list format, replacing it atomically,\n"
           "                     instead of standard output (FILE may begin with a dash)\n"
           "      --possible     print how many different words STYLE can make, and nothing else\n"
           "  -h, --help         show this help and exit\n"
           "      --version      show the program's version and exit\n"
           "\n"
           "Exit status: 0 on success, 1 when the words cannot be written, 2 for bad arguments.\n";
}

} // namespace halvane::cli
