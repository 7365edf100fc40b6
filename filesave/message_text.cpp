/*
 * Walks the input from front to back and cuts each handled piece off it. Printable ASCII is
 * copied, control characters are escaped, and from 0x80 up a strict UTF-8 check decides between
 * copying a whole sequence and escaping a single byte. Every round removes at least one byte, so
 * the loop ends on any input, and empty input gives an empty string.
 */
#include "filesave/message_text.h"

#include <array>
#include <cstdint>

namespace halvane {
namespace {

void AppendHexEscape(std::string& out, std::uint32_t value, char kind, int digits)
{
    static constexpr std::string_view kHexDigits = "0123456789abcdef";
    out += '\\';
    out += kind;
    // Highest digit first: 0x1b with two digits shifts by 4, then by 0, giving \x1b.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out += kHexDigits[(value >> static_cast<unsigned>(shift)) & 0xFU];
    }
}

// The length of the well-formed UTF-8 sequence at the start of text, 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only start overlong forms, so two-byte leads begin at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test comes first, so that a sequence cut off at the end is never read past.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string EscapedForMessage(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text.front());
        if (lead >= 0x20 && lead < 0x7F) {
            out += text.front();
            text.remove_prefix(1);
            continue;
        }
        if (lead < 0x80) {
            switch (lead) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                // DEL comes here too, as \x7f.
                AppendHexEscape(out, lead, 'x', 2);
                break;
            }
            text.remove_prefix(1);
            continue;
        }
        const std::size_t length = Utf8SequenceLength(text);
        // Only the lead is dropped, so a valid character right behind a stray byte survives.
        if (length == 0) {
            AppendHexEscape(out, lead, 'x', 2);
            text.remove_prefix(1);
            continue;
        }
        // U+0080 … U+009F are control characters too (C1); in UTF-8 they are C2 80 … C2 9F.
        const auto second = static_cast<unsigned char>(text[1]);
        if (lead == 0xC2 && second < 0xA0) {
            AppendHexEscape(out, second, 'u', 4);
        } else {
            out += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    return out;
}

} // namespace halvane
