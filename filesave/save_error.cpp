/*
 * Builds the texts of a failed save and throws them. The throw helpers escape the requested path
 * before it enters the message, while the failed place and the kept copy travel as paths and are
 * escaped when FullText joins the line.
 */
#include "filesave/save_error.h"

#include "filesave/message_text.h"

#include <system_error>

namespace halvane {
namespace {

// UTF-8 on every system: string() would throw or garble a Windows name outside the ANSI
// code page.
std::string OneLine(const std::filesystem::path& path)
{
    // The view below points into this string, so it must outlive the call.
    const std::u8string name = path.u8string();
    return EscapedForMessage({reinterpret_cast<const char*>(name.data()), name.size()});
}

} // namespace

std::string SaveError::Reason() const
{
    // A zero code tests false; its message would otherwise read like success.
    return m_systemError ? m_systemError.message() : std::string();
}

std::string SaveError::FullText() const
{
    std::string text = what();
    // An absent part leaves no separator behind.
    if (!m_failedPath.empty()) {
        text += ": " + OneLine(m_failedPath);
    }
    const std::string reason = Reason();
    if (!reason.empty()) {
        text += ": " + reason;
    }
    if (!m_keptCopy.empty()) {
        text += "; the old content is kept in " + OneLine(m_keptCopy);
    }
    return text;
}

void ThrowCannotCreate(const std::filesystem::path& requested, int systemError)
{
    ThrowCannotCreate(requested, ErrnoCode(systemError));
}

void ThrowCannotCreate(const std::filesystem::path& requested, std::error_code systemError)
{
    throw SaveError("Cannot create file " + OneLine(requested), systemError);
}

void ThrowCannotCreate(
    const std::filesystem::path& requested, int systemError, const std::filesystem::path& failedPath)
{
    throw SaveError("Cannot create file " + OneLine(requested), systemError, failedPath);
}

void ThrowWriteError(int systemError, const std::filesystem::path& keptCopy)
{
    // The empty braces stand for the failed place, so that keptCopy lands in its own parameter.
    throw SaveError("Stream write error", systemError, {}, keptCopy);
}

void ThrowWriteError(std::error_code systemError)
{
    throw SaveError("Stream write error", systemError);
}

} // namespace halvane
