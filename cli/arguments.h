#pragma once

#include "wordgen/style.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

namespace halvane::cli {

// A count of words to make, as one press of a word button makes.
inline constexpr std::uint64_t kDefaultCount = 100;
// Larger counts are taken for a typing mistake: a billion words is some ten gigabytes of text.
inline constexpr std::uint64_t kMaxCount = 1'000'000'000;

struct Options {
    Style style = Style::ZhorCanon;
    std::uint64_t count = kDefaultCount;
    std::optional<std::uint64_t> seed; // none: seeded from the clock
    bool list = false;
    bool possible = false;
    std::optional<std::filesystem::path> output; // none: standard output
};

enum class Action { MakeWords, ShowHelp, ShowVersion };

struct Arguments {
    Action action = Action::MakeWords;
    Options options;
};

// Bad use of the command line; what() is one line naming the option and the bad value.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Windows users type "/?" for help; elsewhere it is no option.
#ifdef _WIN32
inline constexpr bool kSlashQuestionAsksForHelp = true;
#else
inline constexpr bool kSlashQuestionAsksForHelp = false;
#endif

// Reads the arguments after the program's name. Options may come before or after STYLE;
// "--count=N" and "-nN" work as well as "--count N" and "-n N", and an option's value is the
// next argument even when it begins with a dash. "--" ends the options. --help and --version
// (and "/?" where slashQuestionAsksForHelp) win over anything after them. Throws UsageError.
[[nodiscard]] Arguments ParseArguments(
    std::span<const std::string_view> args, bool slashQuestionAsksForHelp = kSlashQuestionAsksForHelp);

// The text --help prints.
[[nodiscard]] std::string_view UsageText();

} // namespace halvane::cli
