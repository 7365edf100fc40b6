#pragma once

#if !defined(_WIN32)

#include "filesave/signal_cleanup.h"
#include "filesave/unique_fd.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

namespace halvane {

// A file the save writes before it becomes final, or a backup kept while a file is
// rewritten in place. It holds an exclusive lock for its whole life, and a name, if it has
// one, of the form ".halvane-<pid>-<8 hex digits>.<kind>": short, whatever the target's name,
// and recognisable by the next save in that folder once its writer is gone. Destroying the
// object removes the name; SIGINT, SIGTERM and SIGHUP remove it too.
class TemporaryFile {
public:
    enum class Naming {
        UnnamedIfPossible, // O_TMPFILE where the file system offers it: a kill leaves nothing
        Named,
    };

    // Creates the file in the folder, readable and writable as mode (less the umask) allows.
    // Returns nothing, with errno set, when it cannot be made.
    static std::unique_ptr<TemporaryFile> Create(
        int folderFd, mode_t mode, Naming naming, std::string_view kind);
    // The same in the user's temporary folder ($TMPDIR, else /tmp), for when the target's own
    // folder takes no new file.
    static std::unique_ptr<TemporaryFile> CreateInTemporaryFolder(
        mode_t mode, Naming naming, std::string_view kind);

    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    [[nodiscard]] int Fd() const { return m_fd.Get(); }
    [[nodiscard]] int FolderFd() const { return m_folder.Get(); }
    // Empty while the file has no name.
    [[nodiscard]] const std::string& Name() const { return m_name; }

    // Gives an unnamed file a name in its folder, so that it can be renamed; 0 or errno.
    [[nodiscard]] int EnsureName();
    // The name is no longer this file's to remove (it was renamed over the target).
    void ForgetName();

private:
    TemporaryFile(UniqueFd folder, UniqueFd file, std::string name, std::string kind);

    UniqueFd m_folder;
    UniqueFd m_fd;
    std::string m_name;
    std::string m_kind;
    std::unique_ptr<RemovedOnSignal> m_removedOnSignal;
};

// Removes what saves that were killed left in the folder: files named as TemporaryFile names
// them, owned by this user, whose process has ended and whose lock nobody holds.
void RemoveDeadTemporaries(int folderFd);

} // namespace halvane

#endif
