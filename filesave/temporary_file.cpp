/*
 * Makes the files that hold a save's bytes and clears away those that ended processes left behind.
 * Create tries for a file without a name where allowed, and otherwise draws random names until one
 * is free; EnsureName can link an unnamed file in later. A name the object owns is listed for
 * removal on a signal, and the destructor unlinks it unless ForgetName came first. The cleaning
 * goes by the process id in the name, then by the lock.
 */
#include "filesave/temporary_file.h"

#if !defined(_WIN32)

#include "filesave/random_name.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <optional>

namespace halvane {
namespace {

constexpr std::string_view kPrefix = ".halvane-";
constexpr std::string_view kContentSuffix = ".tmp";
constexpr int kHexDigits = 8;
constexpr int kNameAttempts = 64;
#ifdef NAME_MAX
constexpr std::size_t kLongestName = NAME_MAX;
#else
constexpr std::size_t kLongestName = 255;
#endif

std::string NewName(const TemporaryName& naming)
{
    return naming.prefix + RandomHexDigits(kHexDigits) + naming.suffix;
}

// The writer's process id, when name has the form ContentName gives.
std::optional<pid_t> WriterOf(std::string_view name)
{
    if (!name.starts_with(kPrefix)) {
        return std::nullopt;
    }
    name.remove_prefix(kPrefix.size());
    pid_t pid = 0;
    // from_chars accepts a minus sign, hence the test for pid <= 0 below; it reports an error for
    // no digits and for a number too large for pid_t.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    name.remove_prefix(static_cast<std::size_t>(end - name.data()));
    // Exactly 1 + 8 + 4 = 13 characters must follow the id: .halvane-4711-1a2b3c4d.tmp leaves
    // -1a2b3c4d.tmp. The size is tested before front(), which needs a non-empty view.
    if (error != std::errc() || pid <= 0 || name.size() != 1 + kHexDigits + kContentSuffix.size()
        || name.front() != '-' || !name.ends_with(kContentSuffix)) {
        return std::nullopt;
    }
    for (int i = 1; i <= kHexDigits; ++i) {
        const char c = name[static_cast<std::size_t>(i)];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return std::nullopt;
        }
    }
    return pid;
}

bool ProcessHasEnded(pid_t pid)
{
    // Signal 0 only probes. EPERM means that another user's process has the id, which counts as
    // alive.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

bool Lock(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Removes folderFd/name when it is a dead save's file; leaves it otherwise.
void RemoveIfDead(int folderFd, const char* name)
{
    const std::optional<pid_t> writer = WriterOf(name);
    if (!writer || *writer == ::getpid() || !ProcessHasEnded(*writer)) {
        return;
    }
    // O_NONBLOCK keeps a FIFO under this name from blocking the open, and O_NOFOLLOW refuses a
    // symbolic link.
    const UniqueFd file(::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened { };
    struct stat named { };
    // The lock decides last: a writer in another process id namespace looks ended here but still
    // holds it.
    if (!file.IsOpen() || ::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)
        || opened.st_uid != ::geteuid() || !Lock(file.Get())) {
        return;
    }
    // Still the same file under that name, now that we hold its lock.
    if (::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev
        && named.st_ino == opened.st_ino) {
        ::unlinkat(folderFd, name, 0);
    }
}

} // namespace

TemporaryName ContentName()
{
    return {std::string(kPrefix) + std::to_string(::getpid()) + '-', std::string(kContentSuffix)};
}

TemporaryName KeptCopyName(std::string_view fileName)
{
    constexpr std::string_view kSuffix = ".bak";
    // Shortened so that the whole fits, and never in the middle of a UTF-8 character.
    const std::size_t room = kLongestName - kPrefix.size() - kHexDigits - kSuffix.size();
    // With a limit of 255, room is 255 - 9 - 8 - 4 = 234 bytes.
    std::size_t kept = std::min(fileName.size(), room);
    // fileName[kept] is the first byte dropped; while it is a continuation byte, the cut moves
    // back. A two-byte character at 233 and 234 turns kept from 234 into 233. A name that fits
    // skips the loop.
    while (
        kept > 0 && kept < fileName.size() && (static_cast<unsigned char>(fileName[kept]) & 0xC0U) == 0x80U) {
        --kept;
    }
    return {std::string(fileName.substr(0, kept)) + std::string(kPrefix), std::string(kSuffix)};
}

std::string TemporaryFolderPath()
{
    const char* const configured = std::getenv("TMPDIR");
    return configured != nullptr && *configured != '\0' ? configured : "/tmp";
}

TemporaryFile::TemporaryFile(UniqueFd folder, UniqueFd file, std::string name, TemporaryName naming)
    : m_folder(std::move(folder))
    , m_fd(std::move(file))
    , m_name(std::move(name))
    , m_naming(std::move(naming))
{
    if (!m_name.empty()) {
        m_removedOnSignal = std::make_unique<RemovedOnSignal>(m_folder.Get(), m_name.c_str());
    }
}

std::unique_ptr<TemporaryFile> TemporaryFile::Create(
    int folderFd, mode_t mode, [[maybe_unused]] Naming naming, TemporaryName name)
{
    // A descriptor of its own, so that later links and unlinks work even after the caller closes
    // folderFd.
    UniqueFd folder(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    if (!folder.IsOpen()) {
        return nullptr;
    }
#if defined(__linux__) && defined(O_TMPFILE)
    if (naming != Naming::Named) {
        UniqueFd file(::openat(folder.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        if (file.IsOpen()) {
            Lock(file.Get()); // taken before it has a name, so never seen unlocked
            return std::unique_ptr<TemporaryFile>(
                new TemporaryFile(std::move(folder), std::move(file), {}, std::move(name)));
        }
        // Older kernels and some file systems (FAT, network ones) have no unnamed files.
        if (naming == Naming::Unnamed || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
            return nullptr;
        }
    }
#endif
    if (naming == Naming::Unnamed) {
        // Where O_TMPFILE is not compiled in, no call has failed yet, so errno is set by hand.
        errno = EOPNOTSUPP;
        return nullptr;
    }
    // No signal between making the name and listing it for removal.
    const SignalsHeld held;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string chosen = NewName(name);
        // O_EXCL: never open a file that is there already, or a link planted in its place.
        UniqueFd file(
            ::openat(folder.Get(), chosen.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (file.IsOpen()) {
            // A cleaner sees the name unlocked until here, but also sees this process alive.
            Lock(file.Get());
            return std::unique_ptr<TemporaryFile>(
                new TemporaryFile(std::move(folder), std::move(file), std::move(chosen), std::move(name)));
        }
        // Only a taken name is worth another try; a read-only folder would refuse the next one
        // too.
        if (errno != EEXIST) {
            return nullptr;
        }
    }
    return nullptr;
}

std::unique_ptr<TemporaryFile> TemporaryFile::CreateInTemporaryFolder(
    mode_t mode, Naming naming, TemporaryName name)
{
    const UniqueFd folder(::open(TemporaryFolderPath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen()) {
        return nullptr;
    }
    return Create(folder.Get(), mode, naming, std::move(name));
}

TemporaryFile::~TemporaryFile()
{
    // Runs before the members are destroyed, so the name goes while the lock is still held.
    if (!m_name.empty()) {
        ::unlinkat(m_folder.Get(), m_name.c_str(), 0);
    }
}

int TemporaryFile::LinkAs(const std::string& name) const
{
    // For descriptor 7 this is /proc/self/fd/7, a symbolic link; AT_SYMLINK_FOLLOW makes linkat
    // name the file behind it.
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd.Get());
    // Through /proc, as an unprivileged process may; without /proc, AT_EMPTY_PATH needs
    // privilege.
    if (::linkat(AT_FDCWD, self.c_str(), m_folder.Get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
#ifdef AT_EMPTY_PATH
    // A missing /proc gives ENOENT; other errors, EEXIST among them, go straight to the caller.
    if (errno == ENOENT && ::linkat(m_fd.Get(), "", m_folder.Get(), name.c_str(), AT_EMPTY_PATH) == 0) {
        return 0;
    }
#endif
    return errno;
}

int TemporaryFile::EnsureName()
{
    if (!m_name.empty()) {
        return 0;
    }
    // No signal between linking the name in and listing it for removal.
    const SignalsHeld held;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = NewName(m_naming);
        const int error = LinkAs(name);
        if (error == 0) {
            m_name = std::move(name);
            m_removedOnSignal = std::make_unique<RemovedOnSignal>(m_folder.Get(), m_name.c_str());
            return 0;
        }
        if (error != EEXIST) {
            return error;
        }
    }
    return EEXIST;
}

void TemporaryFile::ForgetName()
{
    // Calls off both removals: the signal handler's by the reset, the destructor's by the empty
    // name.
    m_removedOnSignal.reset();
    m_name.clear();
}

void RemoveDeadTemporaries(int folderFd)
{
    // Opened anew, as a duplicate would share its reading position with folderFd.
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) {
        return;
    }
    // On success the stream owns listFd and closedir closes it; on failure it is still ours to
    // close.
    DIR* const folder = ::fdopendir(listFd);
    if (folder == nullptr) {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(folder)) {
        // A kept copy whose name happens to start with the prefix still fails WriterOf, as it ends
        // in .bak.
        if (std::string_view(entry->d_name).starts_with(kPrefix)) {
            RemoveIfDead(folderFd, entry->d_name);
        }
    }
    ::closedir(folder);
}

} // namespace halvane

#endif
