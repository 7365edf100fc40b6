#include "cli/block_sink.h"

#include "wordlist/atomic_file.h"

#include <cerrno>

namespace halvane::cli {
namespace {
constexpr std::string_view kWriteError = "Stream write error";
} // namespace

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
    throw SaveError(std::string(kWriteError));
}

void StreamBlockSink::Write(std::string_view block)
{
    if (!m_stream->write(block.data(), static_cast<std::streamsize>(block.size()))) {
        throw SaveError(std::string(kWriteError));
    }
}

void StreamBlockSink::Flush()
{
    if (!m_stream->flush()) {
        throw SaveError(std::string(kWriteError));
    }
}

} // namespace halvane::cli
