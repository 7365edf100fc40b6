#pragma once

#if !defined(_WIN32)

#include <sys/types.h>

#include <string_view>

// Small POSIX helpers for the save. Each returns 0 on success or the errno value of the
// failure, so that the caller can report the system's reason.
namespace halvane {

// Writes all of bytes, going on after short writes and interruptions.
[[nodiscard]] int WriteAll(int fd, std::string_view bytes);

// Copies the bytes from offset begin to end of one file to the same place in another; EIO
// when the first ends sooner.
[[nodiscard]] int CopyRange(int from, int to, off_t begin, off_t end);

// Copies a whole file, to its end, to the start of another; length is what was copied.
[[nodiscard]] int CopyWhole(int from, int to, off_t& length);

// Makes the file's content and size durable; on macOS that takes F_FULLFSYNC.
[[nodiscard]] int SyncToDisk(int fd);

// Makes a name made or renamed in the folder survive a crash; a folder that cannot be synced
// is no failure.
void SyncFolder(int folderFd);

} // namespace halvane

#endif
