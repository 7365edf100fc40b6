#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace halvane {

// An errno value as a code; 0 gives no code.
[[nodiscard]] inline std::error_code ErrnoCode(int value)
{
    return value == 0 ? std::error_code() : std::error_code(value, std::generic_category());
}

// A save that did not happen. what() is exactly "Cannot create file <path>" or "Stream write
// error", as the window shows it; the rest is for the tool's fuller line.
class SaveError : public std::runtime_error {
public:
    // systemError: an errno value, 0 when there is none. failedPath: the place that failed
    // when it was not the file itself; keptCopy: where the file's old bytes are, when a failed
    // save could not put them back.
    explicit SaveError(const std::string& message, int systemError = 0, std::filesystem::path failedPath = {},
        std::filesystem::path keptCopy = {})
        : SaveError(message, ErrnoCode(systemError), std::move(failedPath), std::move(keptCopy))
    {
    }
    // A code of any category, such as a Windows error.
    SaveError(const std::string& message, std::error_code systemError, std::filesystem::path failedPath = {},
        std::filesystem::path keptCopy = {})
        : std::runtime_error(message)
        , m_systemError(systemError)
        , m_failedPath(std::move(failedPath))
        , m_keptCopy(std::move(keptCopy))
    {
    }

    // "Permission denied", "No space left on device", …; empty when the cause is not known.
    [[nodiscard]] std::string Reason() const;

    [[nodiscard]] const std::filesystem::path& FailedPath() const { return m_failedPath; }
    [[nodiscard]] const std::filesystem::path& KeptCopy() const { return m_keptCopy; }

    // The whole line the tool shows: what(), then the failed place and the reason, then where
    // the old bytes are; on one line whatever the names hold.
    [[nodiscard]] std::string FullText() const;

private:
    std::error_code m_systemError;
    std::filesystem::path m_failedPath;
    std::filesystem::path m_keptCopy;
};

// Throws SaveError("Cannot create file <path>"), the path as the user gave it, on one line.
[[noreturn]] void ThrowCannotCreate(const std::filesystem::path& requested, int systemError);
[[noreturn]] void ThrowCannotCreate(const std::filesystem::path& requested, std::error_code systemError);

// The same, naming failedPath, which is not the file itself, as the place that failed.
[[noreturn]] void ThrowCannotCreate(
    const std::filesystem::path& requested, int systemError, const std::filesystem::path& failedPath);

// Throws SaveError("Stream write error"), naming keptCopy when the old bytes are there.
[[noreturn]] void ThrowWriteError(int systemError, const std::filesystem::path& keptCopy = {});
[[noreturn]] void ThrowWriteError(std::error_code systemError);

} // namespace halvane
