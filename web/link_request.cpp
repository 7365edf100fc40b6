/*
 * Turns a link's three text values into a LinkRequest, checking style, then count, then seed, so
 * the LinkError is about the first bad one. Both numbers go through one digit parser that tests
 * its limit before each step, and every refusal quotes the value through one helper that shortens
 * it.
 */
#include "web/link_request.h"

#include "filesave/message_text.h"
#include "wordlist/word_list.h"

#include <algorithm>
#include <limits>
#include <string>

namespace halvane::web {
namespace {

// A value as a message shows it: escaped, on one line, cut after kMaxQuoted characters so that
// a huge value neither widens the page nor floods a screen reader.
std::string Quoted(std::string_view text)
{
    std::size_t end = 0;
    for (std::size_t characters = 0; end < text.size() && characters < kMaxQuoted; ++characters) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
            ++end; // the rest of one UTF-8 character
        }
    }
    const bool cut = end < text.size();
    // The cut comes before the escaping, so the limit counts the value's own characters and no
    // escape is split.
    return "\"" + EscapedForMessage(text.substr(0, end)) + (cut ? "…\"" : "\"");
}

// Empty text passes the digit test and yields 0, so callers deal with a left-out value first. max
// must be at least 9, or max - digitValue could wrap.
std::uint64_t WholeNumber(
    std::string_view name, std::string_view text, std::uint64_t max, std::string_view range)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto refuse = [&] {
        throw LinkError("the " + std::string(name) + " " + Quoted(text) + " is not " + std::string(range));
    };
    if (!std::all_of(text.begin(), text.end(), isDigit)) {
        refuse();
    }
    std::uint64_t value = 0;
    for (const char digit : text) {
        const auto digitValue = static_cast<std::uint64_t>(digit - '0');
        // Tested before multiplying, so value cannot overflow even at the largest 64-bit max. With
        // max 100,000 and value 10,000, a next digit 0 passes (the bound is 10,000) but 1 is
        // refused (the bound is 9,999).
        if (value > (max - digitValue) / 10) {
            refuse();
        }
        value = value * 10 + digitValue;
    }
    return value;
}

} // namespace

LinkRequest RequestFromLink(std::string_view style, std::string_view count, std::string_view seed)
{
    LinkRequest request;
    request.count = WordList::kBatchAttempts;
    const auto known = StyleFromName(style);
    if (!known) {
        throw LinkError("the style " + Quoted(style) + " is not one of canon, extended and lumai");
    }
    request.style = *known;
    static_assert(kMaxLinkCount == 100'000, "the message below names the limit");
    if (!count.empty()) {
        request.count = WholeNumber("count", count, kMaxLinkCount, "a whole number from 0 to 100,000");
    }
    if (!seed.empty()) {
        request.seed = WholeNumber("seed", seed, std::numeric_limits<std::uint64_t>::max(),
            "a whole number from 0 to 18446744073709551615");
    }
    return request;
}

} // namespace halvane::web
