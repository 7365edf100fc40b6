/*
 * Gathers written bytes in a buffer and passes them on to a save destination, which Commit
 * finishes. When a write to the destination throws, the destination is dropped at once, and later
 * attempts to send or commit end in a write error.
 */
#include "wordlist/atomic_file.h"

namespace halvane {
namespace {
constexpr std::size_t kBufferSize = std::size_t{1} << 20;
} // namespace

AtomicFile::AtomicFile(const std::filesystem::path& path)
    : m_destination(OpenSaveDestination(path))
{
    m_buffer.reserve(kBufferSize);
}

AtomicFile::~AtomicFile() = default;

void AtomicFile::Write(std::string_view bytes)
{
    if (m_buffer.size() + bytes.size() > kBufferSize) {
        Flush();
    }
    // A block this large skips the buffer. Order still holds, because the flush above has already
    // sent whatever was waiting.
    if (bytes.size() >= kBufferSize) {
        Send(bytes);
        return;
    }
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

void AtomicFile::Flush()
{
    if (!m_buffer.empty()) {
        Send({m_buffer.data(), m_buffer.size()});
    }
    m_buffer.clear();
}

void AtomicFile::Send(std::string_view bytes)
{
    if (!m_destination) {
        ThrowWriteError(0); // used after a failure
    }
    try {
        m_destination->Write(bytes);
    } catch (...) {
        m_destination.reset(); // a failed save is over: what it made goes now
        throw;
    }
}

void AtomicFile::Commit()
{
    Flush();
    // Flush sends nothing when the buffer is empty, so a destination that is already gone has to
    // be caught here as well.
    if (!m_destination) {
        ThrowWriteError(0);
    }
    // Taking ownership first releases the destination on return even if Finish throws, and leaves
    // a second Commit to fail the check above.
    const std::unique_ptr<SaveDestination> destination = std::move(m_destination);
    destination->Finish();
}

} // namespace halvane
