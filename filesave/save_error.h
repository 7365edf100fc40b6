#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace halvane {

// A save that did not happen. what() is exactly "Cannot create file <path>" or "Stream write
// error", as the window shows it; the rest is for the tool's fuller line.
class SaveError : public std::runtime_error {
public:
    // failedPath: the place that failed when it was not the file itself; keptCopy: where the
    // file's old bytes are, when a failed save could not put them back.
    explicit SaveError(const std::string& message, int systemError = 0, std::filesystem::path failedPath = {},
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
    int m_systemError = 0;
    std::filesystem::path m_failedPath;
    std::filesystem::path m_keptCopy;
};

// Throws SaveError("Cannot create file <path>"), the path as the user gave it, on one line.
[[noreturn]] void ThrowCannotCreate(const std::filesystem::path& requested, int systemError);

// The same, naming failedPath, which is not the file itself, as the place that failed.
[[noreturn]] void ThrowCannotCreate(
    const std::filesystem::path& requested, int systemError, const std::filesystem::path& failedPath);

// Throws SaveError("Stream write error"), naming keptCopy when the old bytes are there.
[[noreturn]] void ThrowWriteError(int systemError, const std::filesystem::path& keptCopy = {});

} // namespace halvane
