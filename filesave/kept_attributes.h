#pragma once

#if !defined(_WIN32)

#include <sys/stat.h>

namespace halvane {

// Gives the new content's file what a plain overwrite of the old one would keep: owner,
// group, mode (set-id bits included, as the owner is the same) and exactly the old file's
// extended attributes, with them its access control list, and none that the new file took
// from its folder. oldFd is the old file, opened with O_PATH or for reading.
// Returns false when something cannot be kept, so that the caller writes in place instead.
[[nodiscard]] bool KeepAttributes(int oldFd, const struct stat& old, int newFd);

} // namespace halvane

#endif
