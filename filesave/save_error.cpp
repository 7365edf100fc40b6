#include "filesave/save_error.h"

#include "filesave/message_text.h"

#include <system_error>

namespace halvane {

std::string SaveError::Reason() const
{
    return m_systemError == 0 ? std::string() : std::generic_category().message(m_systemError);
}

void ThrowCannotCreate(const std::filesystem::path& requested, int systemError)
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
    throw SaveError("Stream write error", systemError);
}

} // namespace halvane
