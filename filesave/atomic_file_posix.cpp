#include "filesave/save_destination.h"

#if !defined(_WIN32)

#include "filesave/file_io.h"
#include "filesave/in_place_write.h"
#include "filesave/kept_attributes.h"
#include "filesave/save_error.h"
#include "filesave/save_steps.h"
#include "filesave/signal_cleanup.h"
#include "filesave/temporary_file.h"
#include "filesave/unique_fd.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

namespace fs = std::filesystem;

namespace halvane {
namespace {

#ifdef __linux__
// A folder this user may write but not list can still be saved into.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
constexpr int kOldFileFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
constexpr int kOldFileFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
#endif

// The open descriptor that /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N stands
// for. Opening such a name would make a new, unshared opening of whatever is behind it, or
// fail outright for a pipe.
std::optional<int> DescriptorNamedBy(const fs::path& path)
{
    const std::string name = path.lexically_normal().string();
    if (name == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (name == "/dev/stderr") {
        return STDERR_FILENO;
    }
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
        if (name.starts_with(folder) && name.size() > folder.size()) {
            int fd = -1;
            const char* const end = name.data() + name.size();
            const auto [last, error] = std::from_chars(name.data() + folder.size(), end, fd);
            if (error == std::errc() && last == end) {
                return fd;
            }
        }
    }
    return std::nullopt;
}

// Where writing to path lands: a descriptor it names, or the file its symbolic links lead to,
// which need not exist yet (a dangling link is written through, as opening it would). Nothing
// for a loop or a link that cannot be read.
struct Landing {
    fs::path path;
    std::optional<int> descriptor;
};

std::optional<Landing> FollowLinks(fs::path path)
{
    constexpr int kMaxLinks = 40; // as the kernel allows
    for (int links = 0; links < kMaxLinks; ++links) {
        if (const std::optional<int> fd = DescriptorNamedBy(path)) {
            return Landing{path, fd};
        }
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) {
            return Landing{path, std::nullopt};
        }
        const fs::path next = fs::read_symlink(path, error);
        if (error) {
            return std::nullopt;
        }
        // Relative to the link's folder, left for the kernel to resolve as it would.
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

UniqueFd ConnectToSocket(const fs::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    if (name.size() >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return {};
    }
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.IsOpen()
        && ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        socket.Reset();
    }
    return socket;
}

// A device, pipe, socket or inherited descriptor: the bytes go straight to it, as the
// shell's ">" would send them. There is nothing to replace, so nothing to roll back.
class ThroughDestination final : public SaveDestination {
public:
    explicit ThroughDestination(UniqueFd fd)
        : m_fd(std::move(fd))
    {
    }

    void Write(std::string_view bytes) override
    {
        if (const int error = WriteAll(m_fd.Get(), bytes)) {
            ThrowWriteError(error);
        }
    }

    void Finish() override
    {
        struct stat status { };
        if (::fstat(m_fd.Get(), &status) == 0 && S_ISREG(status.st_mode)) {
            if (const int error = SyncToDisk(m_fd.Get())) {
                ThrowWriteError(error);
            }
        }
    }

private:
    UniqueFd m_fd;
};

// True when the folder takes new names but lets none be removed or replaced (append-only) or
// takes none at all (immutable): a save there must leave no name but the file's own.
bool FolderKeepsEveryName([[maybe_unused]] int folderFd)
{
#if defined(__linux__) && defined(STATX_ATTR_APPEND)
    struct statx status { };
    if (::statx(folderFd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS, &status) == 0) {
        return (status.stx_attributes & (STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE)) != 0;
    }
#endif
    return false;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A regular file, or one yet to be made: the new content goes to a temporary file, which
// then replaces the old file by a rename or, where a rename would change what the file is,
// by a rewrite in place.
class ReplacingDestination final : public SaveDestination {
public:
    // target is where the requested path's links lead; opened is what the system found at the
    // requested path, following its links under its own rules, or nothing when no file is
    // there yet. The two must agree.
    ReplacingDestination(fs::path requested, const fs::path& target, const std::optional<struct stat>& opened)
        : m_requested(std::move(requested))
        , m_folderPath(target.parent_path().empty() ? fs::path(".") : target.parent_path())
        , m_name(target.filename().string())
    {
        m_folder = UniqueFd(::open(m_folderPath.c_str(), kFolderFlags));
        if (!m_folder.IsOpen()) {
            CannotCreate(errno);
        }
        if (m_name.empty() || m_name == "." || m_name == "..") {
            CannotCreate(EISDIR);
        }
        FindOldFile(opened);
        m_keepsEveryName = FolderKeepsEveryName(m_folder.Get());
        RemoveDeadTemporaries(m_folder.Get());
        MakeContent();
    }

    void Write(std::string_view bytes) override
    {
        if (const int error = WriteAll(m_content->Fd(), bytes)) {
            ThrowWriteError(error);
        }
        m_length += static_cast<off_t>(bytes.size());
    }

    void Finish() override
    {
        if (const int error = SyncToDisk(m_content->Fd())) {
            ThrowWriteError(error);
        }
        if (!m_target.IsOpen() && Replace()) {
            return;
        }
        KeptCopyPlace place{m_keepsEveryName ? -1 : m_folder.Get(), m_folderPath, m_name};
        const InPlaceResult result = WriteInPlace(m_target.Get(), m_content->Fd(), m_length, place);
        if (result.error == 0) {
            return;
        }
        if (result.fileUntouched) {
            CannotCreate(result.error);
        }
        ThrowWriteError(result.error, result.keptCopy);
    }

private:
    [[noreturn]] void CannotCreate(int error) const { ThrowCannotCreate(m_requested, error); }

    // The file now at the name, if any: a regular file this user may read and write, and the
    // one the system found.
    void FindOldFile(const std::optional<struct stat>& opened)
    {
        struct stat old { };
        if (::fstatat(m_folder.Get(), m_name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
            if (!S_ISREG(old.st_mode)) {
                CannotCreate(S_ISDIR(old.st_mode) ? EISDIR : EEXIST); // changed under us
            }
            // Read too: a file whose old bytes cannot be kept is never overwritten. Root may
            // write a read-only file; a save as root does not.
            if (::faccessat(m_folder.Get(), m_name.c_str(), R_OK | W_OK, 0) != 0) {
                CannotCreate(errno);
            }
            m_old = old;
        } else if (errno != ENOENT) {
            CannotCreate(errno);
        }
        // The file found by following the links must be the one the system opened.
        if (opened.has_value() != m_old.has_value() || (opened && !SameFile(*opened, *m_old))) {
            CannotCreate(EAGAIN);
        }
    }

    // The file that takes the new content, and whether it will replace the old one by a rename.
    void MakeContent()
    {
        // Where no name could be removed again, the content may only be an unnamed file.
        m_content = TemporaryFile::Create(m_folder.Get(), m_old ? 0600 : 0666,
            m_keepsEveryName ? TemporaryFile::Naming::Unnamed : TemporaryFile::Naming::UnnamedIfPossible,
            ContentName());
        if (!m_content) {
            const int error = m_keepsEveryName ? EPERM : errno;
            if (!m_old || (error != EACCES && error != EPERM)) {
                CannotCreate(error);
            }
            // The file may be written, its folder not: the content waits in the temporary folder.
            m_content = TemporaryFile::CreateInTemporaryFolder(
                0600, TemporaryFile::Naming::UnnamedIfPossible, ContentName());
            if (!m_content) {
                ThrowCannotCreate(m_requested, errno, TemporaryFolderPath());
            }
            OpenForRewrite();
        } else if (m_old) {
            const UniqueFd oldFile(::openat(m_folder.Get(), m_name.c_str(), kOldFileFlags));
            if (m_keepsEveryName || m_old->st_nlink > 1 || !oldFile.IsOpen()
                || !KeepAttributes(oldFile.Get(), *m_old, m_content->Fd())) {
                OpenForRewrite();
            }
        }
    }

    // Puts the new content in the old file's place by a rename, or where no file is yet, by a
    // link; false when the file must be rewritten in place instead.
    bool Replace()
    {
        // No signal between the new name and the rename: nothing left behind, nothing half done.
        const SignalsHeld held;
        if (m_keepsEveryName) {
            // An unnamed file (nothing else was allowed here) takes the file's own name at once.
            if (const int error = m_content->LinkAs(m_name)) {
                CannotCreate(error);
            }
            SyncFolder(m_folder.Get());
            return true;
        }
        if (const int error = m_content->EnsureName()) {
            CannotCreate(error);
        }
        if (const int error = AtSaveStep(SaveStep::ContentLinked)) {
            CannotCreate(error);
        }
        if (::renameat(m_folder.Get(), m_content->Name().c_str(), m_folder.Get(), m_name.c_str()) == 0) {
            m_content->ForgetName();
            SyncFolder(m_folder.Get());
            return true;
        }
        // Another user's file in a shared folder with the sticky bit may be written, not
        // replaced.
        const int error = errno;
        if (!m_old || (error != EPERM && error != EACCES)) {
            CannotCreate(error);
        }
        OpenForRewrite();
        return false;
    }

    void OpenForRewrite()
    {
        // Read too: the old bytes are copied before they are overwritten.
        m_target
            = UniqueFd(::openat(m_folder.Get(), m_name.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
        if (!m_target.IsOpen()) {
            CannotCreate(errno);
        }
        struct stat opened { };
        if (::fstat(m_target.Get(), &opened) != 0 || !SameFile(opened, *m_old)) {
            CannotCreate(EAGAIN); // replaced meanwhile
        }
    }

    fs::path m_requested;
    fs::path m_folderPath;
    std::string m_name;
    UniqueFd m_folder;
    std::optional<struct stat> m_old;
    bool m_keepsEveryName = false;
    std::unique_ptr<TemporaryFile> m_content;
    off_t m_length = 0;
    UniqueFd m_target; // open only when the file is rewritten in place
};

} // namespace

std::unique_ptr<SaveDestination> OpenSaveDestination(const fs::path& path)
{
    const std::optional<Landing> landing = FollowLinks(path);
    if (!landing) {
        ThrowCannotCreate(path, ELOOP);
    }
    if (landing->descriptor) {
        UniqueFd fd(::fcntl(*landing->descriptor, F_DUPFD_CLOEXEC, 0));
        if (!fd.IsOpen()) {
            ThrowCannotCreate(path, errno);
        }
        return std::make_unique<ThroughDestination>(std::move(fd));
    }
    // Opened through the system first, so that a link is followed only where the system would
    // follow it for an open of the same path (it refuses, for one, another user's link in a
    // shared folder with the sticky bit).
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            ThrowCannotCreate(path, errno);
        }
        return std::make_unique<ReplacingDestination>(path, landing->path, std::nullopt);
    }
    if (S_ISREG(status.st_mode)) {
        return std::make_unique<ReplacingDestination>(path, landing->path, status);
    }
    UniqueFd fd;
    if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) {
        fd = UniqueFd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    } else if (S_ISSOCK(status.st_mode)) {
        fd = ConnectToSocket(landing->path);
    } else {
        // A folder; or a disk, which a word list is never meant to overwrite.
        errno = S_ISDIR(status.st_mode) ? EISDIR : ENOTSUP;
    }
    if (!fd.IsOpen()) {
        ThrowCannotCreate(path, errno);
    }
    return std::make_unique<ThroughDestination>(std::move(fd));
}

} // namespace halvane

#endif
