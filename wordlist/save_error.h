#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace halvane {

// An errno value as a code; 0 gives no code.
[[nodiscard]] inline std::error_code ErrnoCode(int value)
{
    return value == 0 ? std::error_code() : std::error_code(value, std::generic_category());
}

// A save that did not happen. what() is exactly "Cannot create file <path>" or "Stream write
// error", as the window shows it; Reason() is the system's word for why, when it gave one.
class SaveError : public std::runtime_error {
public:
    // systemError: an errno value, 0 when there is none.
    explicit SaveError(const std::string& message, int systemError = 0)
        : SaveError(message, ErrnoCode(systemError))
    {
    }
    // A code of any category, such as a Windows error.
    SaveError(const std::string& message, std::error_code systemError)
        : std::runtime_error(message)
        , m_systemError(systemError)
    {
    }

    // "Permission denied", "No space left on device", …; empty when the cause is not known.
    [[nodiscard]] std::string Reason() const;

private:
    std::error_code m_systemError;
};

// Throws SaveError("Cannot create file <path>"), the path as the user gave it, on one line.
[[noreturn]] void ThrowCannotCreate(const std::filesystem::path& requested, int systemError);
[[noreturn]] void ThrowCannotCreate(const std::filesystem::path& requested, std::error_code systemError);

// Throws SaveError("Stream write error").
[[noreturn]] void ThrowWriteError(int systemError);
[[noreturn]] void ThrowWriteError(std::error_code systemError);

} // namespace halvane
