#pragma once

#if !defined(_WIN32)

#include <sys/types.h>

namespace halvane {

// Replaces the content of the open file targetFd (opened for reading and writing) with the
// first length bytes of contentFd, writing into the file itself, so that it stays the same
// file: its links, owner and attributes are untouched. A complete copy of the old bytes is
// kept first, in backupFolderFd, or in the temporary folder when that fails; any failure puts
// the old bytes back. The copy is removed once the new bytes are on disk.
// Returns 0, or the errno value of the failure together with whether the old file could not
// even be copied (nothing was changed) or the new bytes could not be written.
struct InPlaceResult {
    int error = 0;
    bool backupFailed = false;
};
[[nodiscard]] InPlaceResult WriteInPlace(int targetFd, int contentFd, off_t length, int backupFolderFd);

} // namespace halvane

#endif
