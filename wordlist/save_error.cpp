#include "wordlist/save_error.h"

#include "wordlist/message_text.h"

#include <system_error>

namespace halvane {

std::string SaveError::Reason() const
{
    return m_systemError ? m_systemError.message() : std::string();
}

void ThrowCannotCreate(const std::filesystem::path& requested, int systemError)
{
    ThrowCannotCreate(requested, ErrnoCode(systemError));
}

void ThrowCannotCreate(const std::filesystem::path& requested, std::error_code systemError)
{
    // UTF-8 on every system: string() would throw or garble a Windows name outside the ANSI
    // code page.
    const std::u8string name = requested.u8string();
    throw SaveError(
        "Cannot create file " + EscapedForMessage({reinterpret_cast<const char*>(name.data()), name.size()}),
        systemError);
}

void ThrowWriteError(int systemError)
{
    ThrowWriteError(ErrnoCode(systemError));
}

void ThrowWriteError(std::error_code systemError)
{
    throw SaveError("Stream write error", systemError);
}

} // namespace halvane
