#pragma once

#if !defined(_WIN32)

#include <sys/types.h>

#include <string_view>

// Small POSIX helpers for the save. Each returns 0 on success or the errno value of the
// failure, so that the caller can report the system's reason.
namespace halvane {

// Writes all of bytes, going on after short writes and interruptions.
[[nodiscard]] int WriteAll(int fd, std::string_view bytes);

// Copies length bytes from the start of one file to the start of another.
[[nodiscard]] int CopyFromStart(int from, int to, off_t length);

// Makes the file's content and size durable; on macOS that takes F_FULLFSYNC.
[[nodiscard]] int SyncToDisk(int fd);

} // namespace halvane

#endif
