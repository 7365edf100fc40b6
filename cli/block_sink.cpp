#include "cli/block_sink.h"

#include "filesave/save_error.h"

#ifdef _WIN32
#include "filesave/windows_text.h"

#include <windows.h>
#endif

#include <cerrno>

namespace halvane::cli {
namespace {

// The C runtime's errno for a failed write says little on Windows (a closed pipe gives
// EINVAL); the system's own code, cleared before each call, says what happened.
void ClearSystemError()
{
#ifdef _WIN32
    ::SetLastError(ERROR_SUCCESS);
#endif
}

} // namespace

void FileBlockSink::Write(std::string_view block)
{
    errno = 0;
    ClearSystemError();
    if (std::fwrite(block.data(), 1, block.size(), m_file) != block.size()) {
        Fail();
    }
}

void FileBlockSink::Flush()
{
    errno = 0;
    ClearSystemError();
    if (std::fflush(m_file) != 0) {
        Fail();
    }
}

void FileBlockSink::Fail()
{
#ifdef _WIN32
    // A pipe whose reader has gone: Windows says it is being closed, Wine that it is no
    // longer connected.
    const std::error_code error = LastWindowsError();
    if (error.value() == ERROR_NO_DATA || error.value() == ERROR_BROKEN_PIPE
        || error.value() == ERROR_PIPE_NOT_CONNECTED) {
        throw OutputClosed();
    }
    if (error) {
        ThrowWriteError(error);
    }
#endif
    // EPIPE arrives only where SIGPIPE is ignored; otherwise the signal has already ended us.
    if (errno == EPIPE) {
        throw OutputClosed();
    }
    ThrowWriteError(errno);
}

void StreamBlockSink::Write(std::string_view block)
{
    if (!m_stream->write(block.data(), static_cast<std::streamsize>(block.size()))) {
        ThrowWriteError(0);
    }
}

void StreamBlockSink::Flush()
{
    if (!m_stream->flush()) {
        ThrowWriteError(0);
    }
}

} // namespace halvane::cli
