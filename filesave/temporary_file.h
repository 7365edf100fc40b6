#pragma once

#if !defined(_WIN32)

#include "filesave/signal_cleanup.h"
#include "filesave/unique_fd.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

namespace halvane {

// How a temporary file is named: prefix, random hexadecimal digits, suffix.
struct TemporaryName {
    std::string prefix;
    std::string suffix;
};

// The new content of a save: ".halvane-<pid>-<8 hex digits>.tmp", short whatever the target's
// name, and recognisable by the next save in that folder once its writer is gone.
[[nodiscard]] TemporaryName ContentName();
// The copy of a file's old bytes kept while it is rewritten in place: "<file>.halvane-<8 hex
// digits>.bak", the file's name shortened where the whole would be too long. No other save
// ever removes it: after a crash it may hold the only copy of the old bytes.
[[nodiscard]] TemporaryName KeptCopyName(std::string_view fileName);

// The user's temporary folder: $TMPDIR, else /tmp.
[[nodiscard]] std::string TemporaryFolderPath();

// A file the save writes before it becomes final, or a copy kept while a file is rewritten in
// place. It holds an exclusive lock for its whole life. Destroying the object removes its
// name, if it has one; SIGINT, SIGTERM and SIGHUP remove it too.
class TemporaryFile {
public:
    enum class Naming {
        UnnamedIfPossible, // O_TMPFILE where the file system offers it: a kill leaves nothing
        Unnamed,           // O_TMPFILE or nothing
        Named,
    };

    // Creates the file in the folder, readable and writable as mode (less the umask) allows.
    // Returns nothing, with errno set, when it cannot be made.
    static std::unique_ptr<TemporaryFile> Create(
        int folderFd, mode_t mode, Naming naming, TemporaryName name);
    // The same in TemporaryFolderPath(), for when the target's own folder takes no new file.
    static std::unique_ptr<TemporaryFile> CreateInTemporaryFolder(
        mode_t mode, Naming naming, TemporaryName name);

    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    [[nodiscard]] int Fd() const { return m_fd.Get(); }
    [[nodiscard]] int FolderFd() const { return m_folder.Get(); }
    // Empty while the file has no name.
    [[nodiscard]] const std::string& Name() const { return m_name; }

    // Gives an unnamed file a name in its folder, so that it can be renamed; 0 or errno.
    [[nodiscard]] int EnsureName();
    // Gives an unnamed file exactly this name in its folder, which must be free; 0 or errno.
    [[nodiscard]] int LinkAs(const std::string& name) const;
    // The name is no longer this file's to remove (it was renamed over the target, or it is
    // left for the user).
    void ForgetName();

private:
    TemporaryFile(UniqueFd folder, UniqueFd file, std::string name, TemporaryName naming);

    UniqueFd m_folder;
    UniqueFd m_fd;
    std::string m_name;
    TemporaryName m_naming;
    std::unique_ptr<RemovedOnSignal> m_removedOnSignal;
};

// Removes what saves that were killed left in the folder: content files named as ContentName
// names them, owned by this user, whose process has ended and whose lock nobody holds.
void RemoveDeadTemporaries(int folderFd);

} // namespace halvane

#endif
