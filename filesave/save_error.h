#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace halvane {

// A save that did not happen. what() is exactly "Cannot create file <path>" or "Stream write
// error", as the window shows it; Reason() is the system's word for why, when it gave one.
class SaveError : public std::runtime_error {
public:
    explicit SaveError(const std::string& message, int systemError = 0)
        : std::runtime_error(message)
        , m_systemError(systemError)
    {
    }

    // "Permission denied", "No space left on device", …; empty when the cause is not known.
    [[nodiscard]] std::string Reason() const;

private:
    int m_systemError = 0;
};

// Throws SaveError("Cannot create file <path>"), the path as the user gave it, on one line.
[[noreturn]] void ThrowCannotCreate(const std::filesystem::path& requested, int systemError);

// Throws SaveError("Stream write error").
[[noreturn]] void ThrowWriteError(int systemError);

} // namespace halvane
