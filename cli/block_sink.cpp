#include "cli/block_sink.h"

#include "filesave/save_error.h"

#include <cerrno>

namespace halvane::cli {

void FileBlockSink::Write(std::string_view block)
{
    errno = 0;
    if (std::fwrite(block.data(), 1, block.size(), m_file) != block.size()) {
        Fail();
    }
}

void FileBlockSink::Flush()
{
    errno = 0;
    if (std::fflush(m_file) != 0) {
        Fail();
    }
}

void FileBlockSink::Fail()
{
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
