#pragma once

#include "filesave/save_error.h"
#include "memory/short_copy.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

namespace halvane {

class SaveDestination;

// Replaces a file's whole content, all at once or not at all, keeping what a plain overwrite
// keeps: owner, group, mode, extended attributes and hard links.
//
// A regular file is replaced by a new one written beside it, synced and renamed over it; where
// that would change what the file is (several links, an owner this user cannot give, a folder
// this user may not write), it is rewritten in place, under a lock, with a copy of its old bytes
// kept beside it until the new ones are on disk. Either way a failure leaves the old content;
// a failed or interrupted save leaves nothing behind, and a killed one at worst that copy,
// named after the file. Devices, pipes, sockets and /dev/stdout, /dev/stderr or /dev/fd/N are
// written through, as the shell's ">" would; a symbolic link is written through, not replaced,
// where the system lets an open of the path follow it.
// On Windows, NUL, CON and other devices and pipes are written through; the target is opened
// before anything else, so that a name the system cannot hold is refused at once.
class AtomicFile {
public:
    // Throws SaveError("Cannot create file <path>") when the target is a folder, exists but
    // cannot be written, or nowhere can be found to write the new content.
    explicit AtomicFile(const std::filesystem::path& path);
    ~AtomicFile();

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Buffered; throws SaveError("Stream write error") when writing fails.
    void Write(std::string_view bytes)
    {
        // A list's words and line ends are a few bytes each: copied in fixed-size pieces, not
        // through a call, until the buffer is full.
        if (bytes.size() <= kShortWrite && bytes.size() <= kBufferSize - m_used) [[likely]] {
            CopyShort(m_buffer.get() + m_used, bytes.data(), bytes.size());
            m_used += bytes.size();
            return;
        }
        WriteLong(bytes);
    }

    // Throws SaveError("Stream write error") when the data cannot be written or synced, and
    // SaveError("Cannot create file <path>") when the target cannot be replaced.
    void Commit();

private:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 20;
    static constexpr std::size_t kShortWrite = 64;

    void WriteLong(std::string_view bytes);
    void Flush();
    void Send(std::string_view bytes);

    std::unique_ptr<SaveDestination> m_destination; // null once committed or failed
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
};

} // namespace halvane
