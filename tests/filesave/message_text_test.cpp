/*
 * Compares EscapedForMessage with a table of exact outputs: printable text passes unchanged, while
 * control characters and bytes that are not valid UTF-8 come out as visible escapes.
 */
#include "filesave/message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace halvane {
namespace {

TEST(MessageTextTest, ControlCharactersAndBrokenBytesAreShownEscaped)
{
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain", "words-1.txt", "words-1.txt"},
        {"letters of other scripts", "w\xc3\xb6rter \xe6\x97\xa5\xf0\x9f\x99\x82",
            "w\xc3\xb6rter \xe6\x97\xa5\xf0\x9f\x99\x82"},
        {"line breaks and tab", "a\nb\r\tc", R"(a\nb\r\tc)"},
        {"terminal escape", "\x1b[31mred", "\\x1b[31mred"},
        {"zero byte and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"C1 control in UTF-8",
            "a\xc2\x9b"
            "1m",
            "a\\u009b1m"},
        {"no-break space is a letter's neighbour",
            "a\xc2\xa0"
            "b",
            "a\xc2\xa0"
            "b"},
        {"lone continuation byte",
            "a\x9b"
            "b",
            "a\\x9bb"},
        {"cut sequence at the end", "a\xe6\x97", "a\\xe6\\x97"},
        {"overlong form", "\xc0\xaf", R"(\xc0\xaf)"},
        {"surrogate", "\xed\xa0\x80", R"(\xed\xa0\x80)"},
    };
    for (const Case& c : cases) {
        // A failed EXPECT_EQ lets the loop go on, so the trace tells which row failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EscapedForMessage(c.text), c.shown);
    }
}

} // namespace
} // namespace halvane
