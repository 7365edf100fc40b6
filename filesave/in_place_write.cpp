#include "filesave/in_place_write.h"

#if !defined(_WIN32)

#include "filesave/file_io.h"
#include "filesave/signal_cleanup.h"
#include "filesave/temporary_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace halvane {
namespace {

std::unique_ptr<TemporaryFile> CreateBackup(int folderFd)
{
    // Named, so that a crash part-way leaves the old bytes somewhere.
    if (auto backup = TemporaryFile::Create(folderFd, 0600, TemporaryFile::Naming::Named, "bak")) {
        return backup;
    }
    return TemporaryFile::CreateInTemporaryFolder(0600, TemporaryFile::Naming::Named, "bak");
}

// Writes length bytes of from over the start of to, cut to that length, and syncs.
int Overwrite(int to, int from, off_t length)
{
    if (const int error = CopyFromStart(from, to, length)) {
        return error;
    }
    if (::ftruncate(to, length) != 0) {
        return errno;
    }
    return SyncToDisk(to);
}

} // namespace

InPlaceResult WriteInPlace(int targetFd, int contentFd, off_t length, int backupFolderFd)
{
    struct stat old { };
    if (::fstat(targetFd, &old) != 0) {
        return {errno, true};
    }
    const std::unique_ptr<TemporaryFile> backup = CreateBackup(backupFolderFd);
    if (!backup) {
        return {errno, true};
    }
    if (const int error = Overwrite(backup->Fd(), targetFd, old.st_size)) {
        return {error, true};
    }

    // From here the file is half old, half new until the end: no signal may stop us there.
    const SignalsHeld held;
    const int error = Overwrite(targetFd, contentFd, length);
    if (error != 0 && Overwrite(targetFd, backup->Fd(), old.st_size) != 0) {
        // The old bytes could not be put back either: keep the copy where the user can find it.
        backup->ForgetName();
    }
    return {error, false};
}

} // namespace halvane

#endif
