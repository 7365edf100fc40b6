#pragma once

#include <string>
#include <string_view>

namespace halvane {

// The text as it can be shown inside a one-line message: tabs, newlines and other control
// characters (C0, DEL and the C1 range) become escapes such as "\n" or "\x1b", and bytes that
// are not UTF-8 become "\xNN", so that nothing can break the line or steer a terminal.
// Letters of any script stay as they are.
[[nodiscard]] std::string EscapedForMessage(std::string_view text);

} // namespace halvane
