/*
 * Moves bytes between open descriptors and makes them durable. CopyRange and CopyWhole share the
 * loop in Copy, which reads and writes at explicit offsets, so neither descriptor's file position
 * matters or moves. WriteAll writes at the current position instead, so it also works on pipes and
 * sockets.
 */
#include "filesave/file_io.h"

#if !defined(_WIN32)

#include "filesave/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace halvane {
namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;

int WriteAllAt(int fd, const char* data, std::size_t size, off_t offset)
{
    for (std::size_t done = 0; done < size;) {
        const ssize_t put = ::pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            return errno;
        }
        done += static_cast<std::size_t>(put);
    }
    return 0;
}

// Copies from offset at up to end (or the end of the file when end is negative).
int Copy(int from, int to, off_t& at, off_t end)
{
    std::vector<char> buffer(kBlock);
    while (end < 0 || at < end) {
        // From 0 to an end of 2,500,000 the requests are 1,048,576, 1,048,576 and 402,848 bytes; a
        // short read only adds a round.
        const std::size_t wanted
            = end < 0 ? kBlock : static_cast<std::size_t>(std::min<off_t>(end - at, kBlock));
        const ssize_t got = ::pread(from, buffer.data(), wanted, at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            return end < 0 ? 0 : EIO; // the file is shorter than it should be
        }
        if (const int error = WriteAllAt(to, buffer.data(), static_cast<std::size_t>(got), at)) {
            return error;
        }
        // Moves on only once the whole piece is written, so after a failure it does not count a
        // partly written one.
        at += got;
    }
    return 0;
}

} // namespace

int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int CopyRange(int from, int to, off_t begin, off_t end)
{
    return Copy(from, to, begin, end);
}

int CopyWhole(int from, int to, off_t& length)
{
    length = 0;
    // length doubles as the running offset, so it must start at 0 and ends as the byte count.
    return Copy(from, to, length, -1);
}

int SyncToDisk(int fd)
{
#ifdef __APPLE__
    // fsync on macOS leaves the data in the drive's cache.
    if (::fcntl(fd, F_FULLFSYNC) == 0) {
        return 0;
    }
#endif
    // Also the fallback where F_FULLFSYNC is refused.
    return ::fsync(fd) == 0 ? 0 : errno;
}

void SyncFolder(int folderFd)
{
    // Opened anew because the caller's descriptor may be O_PATH, which fsync rejects.
    const UniqueFd folder(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen()) {
        ::fsync(folder.Get());
    }
}

} // namespace halvane

#endif
