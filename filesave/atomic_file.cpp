#include "filesave/atomic_file.h"

#include "filesave/save_destination.h"

#include <cstring>

namespace halvane {

AtomicFile::AtomicFile(const std::filesystem::path& path)
    : m_destination(OpenSaveDestination(path))
    // Left uninitialised: every byte is written before it is sent.
    , m_buffer(new char[kBufferSize])
{
}

AtomicFile::~AtomicFile() = default;

void AtomicFile::WriteLong(std::string_view bytes)
{
    if (bytes.size() > kBufferSize - m_used) {
        Flush();
    }
    if (bytes.size() >= kBufferSize) {
        Send(bytes);
        return;
    }
    std::memcpy(m_buffer.get() + m_used, bytes.data(), bytes.size());
    m_used += bytes.size();
}

void AtomicFile::Flush()
{
    if (m_used != 0) {
        Send({m_buffer.get(), m_used});
    }
    m_used = 0;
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
    if (!m_destination) {
        ThrowWriteError(0);
    }
    const std::unique_ptr<SaveDestination> destination = std::move(m_destination);
    destination->Finish();
}

} // namespace halvane
