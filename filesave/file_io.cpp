#include "filesave/file_io.h"

#if !defined(_WIN32)

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace halvane {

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

int CopyFromStart(int from, int to, off_t length)
{
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::vector<char> buffer(kBlock);
    for (off_t offset = 0; offset < length;) {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got < 0 ? errno : EIO; // the file shrank under us
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put
                = ::pwrite(to, buffer.data() + done, static_cast<std::size_t>(got - done), offset + done);
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put < 0) {
                return errno;
            }
            done += put;
        }
        offset += got;
    }
    return 0;
}

int SyncToDisk(int fd)
{
#ifdef __APPLE__
    // fsync on macOS leaves the data in the drive's cache.
    if (::fcntl(fd, F_FULLFSYNC) == 0) {
        return 0;
    }
#endif
    return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace halvane

#endif
