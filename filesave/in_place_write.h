#pragma once

#if !defined(_WIN32)

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace halvane {

// Where the copy of the old bytes is kept during a rewrite in place: beside the file, named
// after it, or in the temporary folder when the file's folder takes no such name.
struct KeptCopyPlace {
    int folderFd = -1;                // the file's folder; -1 when no name may be made there
    std::filesystem::path folderPath; // for messages
    std::string fileName;
};

struct InPlaceResult {
    int error = 0;                  // 0, or the errno value of the failure
    bool fileUntouched = false;     // the failure came before the file was changed
    std::filesystem::path keptCopy; // where the old bytes are, when they could not be put back
};

// Replaces the content of the open file targetFd (opened for reading and writing) with the
// first length bytes of contentFd, writing into the file itself, so that it stays the same
// file: its links, owner and attributes are untouched. Under an exclusive lock on the file,
// so that two saves of it take turns; with a complete copy of the old bytes kept first, on
// disk, which puts them back if anything fails, and which goes once the new bytes are on disk.
// No signal stops it between the first new byte and the last.
[[nodiscard]] InPlaceResult WriteInPlace(
    int targetFd, int contentFd, off_t length, const KeptCopyPlace& place);

} // namespace halvane

#endif
