#pragma once

#include "wordgen/style.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace halvane::web {

// Most words a shared link may ask for: more would keep a phone busy too long.
inline constexpr std::uint64_t kMaxLinkCount = 100'000;

// A link whose values the page refuses; what() says which value and why, in the page's words
// (never the tool's options), quoting at most the first kMaxQuoted characters of the value.
class LinkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kMaxQuoted = 40;

// What a shared link asks for: count attempts of a style's words, taken into the list as the
// window's list takes them, and the seed to make them from.
struct LinkRequest {
    Style style = Style::ZhorCanon;
    std::uint64_t count = 0;
    std::optional<std::uint64_t> seed; // none: seeded from the clock
};

// Reads a shared link's values: STYLE is canon, extended or lumai; COUNT (0 … kMaxLinkCount) and
// SEED (0 … 2^64 - 1) are decimal digits, empty when the link leaves them out (then one press's
// worth of words, and a seed from the clock). Any other
// character, a zero byte included, is refused. Throws LinkError.
[[nodiscard]] LinkRequest RequestFromLink(
    std::string_view style, std::string_view count, std::string_view seed);

} // namespace halvane::web
