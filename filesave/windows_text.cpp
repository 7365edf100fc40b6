/*
 * Converts text between UTF-16 and UTF-8 and turns Windows error codes into std::error_code values
 * with readable messages. Each conversion calls the system twice, once to measure and once to fill
 * a string of that size. LastWindowsError pairs the thread's last error with the shared category,
 * whose message() asks the system for its sentence and passes it through Utf8FromWide.
 */
#include "filesave/windows_text.h"

#ifdef _WIN32

#include <windows.h>

#include <limits>

namespace halvane {
namespace {

class WindowsErrors final : public std::error_category {
public:
    [[nodiscard]] const char* name() const noexcept override { return "windows"; }

    [[nodiscard]] std::string message(int code) const override
    {
        wchar_t* text = nullptr;
        const DWORD length = ::FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        // When the system has no sentence, length is 0 and text stays null, which leads to the
        // numbered fallback below.
        std::wstring sentence(text != nullptr ? text : L"", length);
        ::LocalFree(text);
        // The system's sentences end with ".\r\n"; a message line carries neither.
        while (!sentence.empty()
            && (sentence.back() == L'\r' || sentence.back() == L'\n' || sentence.back() == L' ')) {
            sentence.pop_back();
        }
        if (!sentence.empty() && sentence.back() == L'.') {
            sentence.pop_back();
        }
        for (wchar_t& c : sentence) {
            if (c == L'\r' || c == L'\n') {
                c = L' ';
            }
        }
        if (sentence.empty()) {
            // Unsigned, so that code -1 reads as 4294967295.
            return "Windows error " + std::to_string(static_cast<DWORD>(code));
        }
        return Utf8FromWide(sentence);
    }
};

} // namespace

std::string Utf8FromWide(std::wstring_view wide)
{
    // One UTF-16 unit takes at most three UTF-8 bytes, so this limit keeps the measured length
    // within int. Longer input gives an empty string, as empty input does.
    if (wide.empty() || wide.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 3)) {
        return {};
    }
    const int wideLength = static_cast<int>(wide.size());
    const int length
        = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::wstring WideFromUtf8(std::string_view utf8)
{
    if (utf8.empty() || utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return {};
    }
    const int utf8Length = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), utf8Length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), utf8Length, wide.data(), length);
    return wide;
}

const std::error_category& WindowsErrorCategory()
{
    static const WindowsErrors category;
    return category;
}

std::error_code LastWindowsError()
{
    // Braces evaluate left to right, so the error is read before the category's first use can
    // build it.
    return {static_cast<int>(::GetLastError()), WindowsErrorCategory()};
}

} // namespace halvane

#endif
