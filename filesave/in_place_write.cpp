#include "filesave/in_place_write.h"

#if !defined(_WIN32)

#include "filesave/file_io.h"
#include "filesave/save_steps.h"
#include "filesave/signal_cleanup.h"
#include "filesave/temporary_file.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace halvane {
namespace {

// Waits for any other save of the same file to finish.
int LockForRewrite(int fd)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

std::unique_ptr<TemporaryFile> CreateKeptCopy(const KeptCopyPlace& place, std::filesystem::path& folderPath)
{
    // Named, so that a crash part-way leaves the old bytes somewhere.
    const TemporaryName name = KeptCopyName(place.fileName);
    if (place.folderFd >= 0) {
        if (auto copy = TemporaryFile::Create(place.folderFd, 0600, TemporaryFile::Naming::Named, name)) {
            folderPath = place.folderPath;
            return copy;
        }
    }
    folderPath = TemporaryFolderPath();
    return TemporaryFile::CreateInTemporaryFolder(0600, TemporaryFile::Naming::Named, name);
}

// Writes length bytes of from over the start of to, cut to that length, and syncs; the steps
// are offered to tests only on the way to the new content, not on the way back.
int Overwrite(int to, int from, off_t length, bool offerSteps)
{
    const auto step = [offerSteps](SaveStep at) { return offerSteps ? AtSaveStep(at) : 0; };
    const off_t half = length / 2;
    if (const int error = CopyRange(from, to, 0, half)) {
        return error;
    }
    if (const int error = step(SaveStep::OverwriteHalfDone)) {
        return error;
    }
    if (const int error = CopyRange(from, to, half, length)) {
        return error;
    }
    if (const int error = step(SaveStep::BeforeTruncate)) {
        return error;
    }
    if (::ftruncate(to, length) != 0) {
        return errno;
    }
    return SyncToDisk(to);
}

} // namespace

InPlaceResult WriteInPlace(int targetFd, int contentFd, off_t length, const KeptCopyPlace& place)
{
    if (const int error = LockForRewrite(targetFd)) {
        return {error, true, {}};
    }
    std::filesystem::path copyFolder;
    const std::unique_ptr<TemporaryFile> copy = CreateKeptCopy(place, copyFolder);
    if (!copy) {
        return {errno, true, {}};
    }
    off_t oldLength = 0;
    if (const int error = CopyWhole(targetFd, copy->Fd(), oldLength)) {
        return {error, true, {}};
    }
    if (const int error = SyncToDisk(copy->Fd())) {
        return {error, true, {}};
    }
    SyncFolder(copy->FolderFd());
    if (const int error = AtSaveStep(SaveStep::KeptCopyMade)) {
        return {error, true, {}};
    }

    // From the first new byte to the last the file is half old, half new: no signal, in any
    // thread, may end the process there.
    const SignalsHeld held;
    const int error = Overwrite(targetFd, contentFd, length, true);
    if (error == 0) {
        return {};
    }
    int restoreError = AtSaveStep(SaveStep::Restoring);
    if (restoreError == 0) {
        restoreError = Overwrite(targetFd, copy->Fd(), oldLength, false);
    }
    if (restoreError == 0) {
        return {error, false, {}};
    }
    // The old bytes could not be put back either: the copy stays, for the user to find.
    InPlaceResult result{error, false, copyFolder / copy->Name()};
    copy->ForgetName();
    return result;
}

} // namespace halvane

#endif
