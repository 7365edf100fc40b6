#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>
#include <system_error>

namespace halvane {

// UTF-16, as Windows passes names and text, to UTF-8, as the program keeps them; and back.
// Ill-formed input becomes U+FFFD.
[[nodiscard]] std::string Utf8FromWide(std::wstring_view wide);
[[nodiscard]] std::wstring WideFromUtf8(std::string_view utf8);

// Windows error codes (GetLastError()), whose message() is the system's own sentence for the
// code, in the user's language and in UTF-8, on one line and without its closing full stop.
[[nodiscard]] const std::error_category& WindowsErrorCategory();

// GetLastError() as a code of WindowsErrorCategory().
[[nodiscard]] std::error_code LastWindowsError();

} // namespace halvane

#endif
