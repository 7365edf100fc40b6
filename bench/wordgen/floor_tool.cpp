// The floor as a program, to measure from outside beside halvane-words (instructions with
// callgrind, processor time with time):
//     halvane-words-floor STYLE -n COUNT -s SEED
// writes the same bytes as `halvane-words STYLE -n COUNT -s SEED`.

#include "bench/wordgen/floor_words.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

using halvane::bench::FloorStyle;

// Passes the generator's blocks to stdout. Write() cannot report a failure to its caller, so a
// short write ends the process with status 1 on the spot.
class StandardOutput final : public halvane::bench::FloorOutput {
public:
    void Write(std::string_view block) override
    {
        if (std::fwrite(block.data(), 1, block.size(), stdout) != block.size()) {
            std::perror("halvane-words-floor");
            std::exit(1);
        }
    }
};

std::optional<FloorStyle> StyleNamed(std::string_view name)
{
    if (name == "canon") {
        return FloorStyle::Canon;
    }
    if (name == "extended") {
        return FloorStyle::Extended;
    }
    if (name == "lumai") {
        return FloorStyle::Lumai;
    }
    return std::nullopt;
}

// The whole text must be one number: from_chars stops at the first character that is not a digit,
// so "12x" leaves end short and gives nothing, as do "", "-1" and values beyond 64 bits.
std::optional<std::uint64_t> Number(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

int main(int argc, char* argv[])
{
    std::optional<FloorStyle> style;
    std::optional<std::uint64_t> count;
    std::optional<std::uint64_t> seed;
    bool understood = true;
    for (int i = 1; i < argc && understood; ++i) {
        const std::string_view arg = argv[i];
        // A trailing "-n" with no value fails the bounds check and drops to the branches below,
        // which end in the usage message.
        if (arg == "-n" && i + 1 < argc) {
            count = Number(argv[++i]);
        } else if (arg == "-s" && i + 1 < argc) {
            seed = Number(argv[++i]);
        } else if (!style) {
            style = StyleNamed(arg);
        } else {
            understood = false;
        }
    }
    // A number that did not parse leaves its optional empty, just as a missing option does, so one
    // test covers both.
    if (!understood || !style || !count || !seed) {
        std::fputs("usage: halvane-words-floor canon|extended|lumai -n COUNT -s SEED\n", stderr);
        return 2;
    }
    StandardOutput output;
    halvane::bench::WriteFloorWords(*style, *seed, *count, output);
    // fwrite may only have filled stdio's buffer, so a full disk can first show at this flush;
    // without it, lost output could still exit with 0.
    if (std::fflush(stdout) != 0) {
        std::perror("halvane-words-floor");
        return 1;
    }
    return 0;
}
