/*
 * Gathers UTF-8 bytes and turns them into UTF-16 for the console only when the stream is flushed.
 * overflow() and xsputn() just append to m_pending. sync() sends the whole characters and keeps a
 * cut one there for the next flush.
 */
#include "cli/console_stream_windows.h"

#ifdef _WIN32

#include "filesave/windows_text.h"

#include <windows.h>

namespace halvane::cli {
namespace {

// How many bytes at the end of text begin a UTF-8 sequence that is not yet whole.
std::size_t UnfinishedTail(const std::string& text)
{
    // An unfinished sequence has at most three bytes, so looking further back is pointless. For
    // text ending in E2 82, back = 2 finds E2, whose length 3 is more than 2, so two bytes wait.
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0U) != 0x80U) { // a lead byte or ASCII
            const std::size_t length = byte >= 0xF0U ? 4 : byte >= 0xE0U ? 3 : byte >= 0xC0U ? 2 : 1;
            return length > back ? back : 0;
        }
    }
    return 0;
}

} // namespace

ConsoleStream::ConsoleStream(void* handle)
    : std::ostream(nullptr)
    , m_buffer(handle)
{
    // The base is built before m_buffer, so it starts with none; rdbuf() also clears the bad state
    // that a null buffer sets.
    rdbuf(&m_buffer);
}

ConsoleStream::~ConsoleStream()
{
    flush();
}

bool ConsoleStream::IsConsole(void* handle)
{
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

ConsoleStream::Buffer::int_type ConsoleStream::Buffer::overflow(int_type c)
{
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        m_pending += traits_type::to_char_type(c);
    }
    return traits_type::not_eof(c);
}

std::streamsize ConsoleStream::Buffer::xsputn(const char* text, std::streamsize count)
{
    m_pending.append(text, static_cast<std::size_t>(count));
    return count;
}

int ConsoleStream::Buffer::sync()
{
    const std::size_t tail = UnfinishedTail(m_pending);
    const std::wstring wide = WideFromUtf8(std::string_view(m_pending).substr(0, m_pending.size() - tail));
    // Removed before the write, so a later flush does not repeat text after a failure.
    m_pending.erase(0, m_pending.size() - tail);
    std::wstring_view rest = wide;
    while (!rest.empty()) {
        DWORD written = 0;
        // A console takes a limited amount at a time.
        const auto piece = static_cast<DWORD>(rest.size() < 8192 ? rest.size() : 8192);
        if (::WriteConsoleW(m_handle, rest.data(), piece, &written, nullptr) == FALSE || written == 0) {
            return -1;
        }
        rest.remove_prefix(written);
    }
    return 0;
}

} // namespace halvane::cli

#endif
