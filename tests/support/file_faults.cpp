/*
 * Brings about real storage and permission failures through Linux system calls; those held by an
 * object are undone in its destructor. The two flag setters share one helper that edits a file's
 * flag word, and folder cleanup calls them before deleting, because flagged entries refuse
 * removal. A small mount sits on a temporary folder it owns, so it has to be detached before that
 * folder goes. Work for another user runs in a forked child and reports back only through its exit
 * status.
 */
#include "tests/support/file_faults.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace halvane::testing {
namespace {

std::string ErrnoText(int error)
{
    return std::strerror(error);
}

// Clears immutable and append-only flags left below a folder, so that it can be removed.
void ClearImmutableBelow(const fs::path& folder)
{
    // The error code keeps the walk from throwing, as it runs inside a destructor; the first error
    // ends it.
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::string ignored;
        SetImmutable(it->path(), false, ignored);
        SetAppendOnly(it->path(), false, ignored);
    }
}

} // namespace

TempFolder::TempFolder()
{
    std::random_device device;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("halvane-test-" + std::to_string(device()));
        // False means the name is already taken, so another number is tried; other failures throw
        // from here.
        if (fs::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("TempFolder: cannot make a temporary folder");
}

TempFolder::~TempFolder()
{
    std::error_code error;
    std::string ignored;
    // The folder's own flags go first, then those below it, then its permissions are widened: an
    // immutable folder refuses a chmod, and entries cannot be deleted from an immutable or
    // append-only one.
    SetImmutable(m_path, false, ignored);
    SetAppendOnly(m_path, false, ignored);
    ClearImmutableBelow(m_path);
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(m_path, error);
}

std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("ReadBytes: cannot open " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings a late write error to light; the stream's destructor would swallow it.
    if (!out.flush()) {
        throw std::runtime_error("WriteBytes: cannot write " + path.string());
    }
}

std::unique_ptr<SmallFileSystem> SmallFileSystem::Mount(std::size_t bytes, std::string& whyNot)
{
    std::unique_ptr<SmallFileSystem> fileSystem(new SmallFileSystem());
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", fileSystem->Path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
        whyNot = "cannot mount a small tmpfs here (needs root): " + ErrnoText(errno);
        return nullptr;
    }
    // Set only after the mount succeeded, so that on the failure path above the destructor just
    // removes the empty folder.
    fileSystem->m_mounted = true;
    return fileSystem;
}

SmallFileSystem::~SmallFileSystem()
{
    // This body runs before m_folder is destroyed, so the folder is no longer a mount point when
    // it is removed. MNT_DETACH lets the unmount succeed even while a file there is still open.
    if (m_mounted) {
        ::umount2(Path().c_str(), MNT_DETACH);
    }
}

// Not const: it changes the file system this object mounted.
void SmallFileSystem::Fill() // NOLINT(readability-make-member-function-const)
{
    const fs::path filler = Path() / "filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("SmallFileSystem::Fill: " + ErrnoText(errno));
    }
    static const std::vector<char> block(4096, 'x');
    // A short write still counts as progress; the loop ends once a whole block gets nothing in.
    // Single bytes then take up any remainder smaller than a block.
    while (::write(fd, block.data(), block.size()) > 0) { }
    while (::write(fd, block.data(), 1) > 0) { }
    ::close(fd);
}

void SmallFileSystem::RemountReadOnly() // NOLINT(readability-make-member-function-const)
{
    if (::mount(nullptr, Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        throw std::runtime_error("SmallFileSystem::RemountReadOnly: " + ErrnoText(errno));
    }
}

namespace {

bool SetFlag(const fs::path& path, int flag, bool on, std::string& whyNot)
{
    // Read-only, because an immutable file cannot be opened for writing even by root; O_NONBLOCK
    // keeps a FIFO from blocking the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        whyNot = "cannot open " + path.string() + ": " + ErrnoText(errno);
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The ioctl replaces the whole flag word, so the other flags are carried over: with
        // immutable (0x10) and append-only (0x20) both set, 0x30, clearing immutable leaves 0x20.
        flags = on ? (flags | flag) : (flags & ~flag);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (!done) {
        whyNot = "cannot set the file's flags here (needs root and a file system that has them): "
            + ErrnoText(errno);
    }
    ::close(fd);
    return done;
}

} // namespace

bool SetImmutable(const fs::path& path, bool immutable, std::string& whyNot)
{
    return SetFlag(path, FS_IMMUTABLE_FL, immutable, whyNot);
}

bool SetAppendOnly(const fs::path& path, bool appendOnly, std::string& whyNot)
{
    return SetFlag(path, FS_APPEND_FL, appendOnly, whyNot);
}

FileSizeLimit::FileSizeLimit(std::size_t bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_oldSoft = limit.rlim_cur;
    // Only the soft limit moves; the hard limit stays, so the destructor can raise the soft one
    // again without privileges.
    limit.rlim_cur = bytes;
    // Ignored before the limit drops, so no write in between can raise a signal that ends the
    // process. The destructor goes the other way round, limit first and handler last.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        throw std::runtime_error("FileSizeLimit: " + ErrnoText(errno));
    }
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_oldSoft;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_oldHandler);
}

int RunAsNobody(const std::function<int()>& work, std::string& whyNot)
{
    return RunAsUser(kNobody, work, whyNot);
}

// The result is the low eight bits of what work returns, so 256 would arrive as 0. Status 125 is
// reserved for a failed change of user, so work must not return it.
int RunAsUser(unsigned user, const std::function<int()>& work, std::string& whyNot)
{
    if (::geteuid() != 0) {
        whyNot = "cannot become another user here (needs root)";
        return -1;
    }
    std::fflush(nullptr); // nothing buffered is written twice
    const pid_t child = ::fork();
    if (child < 0) {
        whyNot = "fork: " + ErrnoText(errno);
        return -1;
    }
    if (child == 0) {
        // The user id goes last: once it is given up, the process may no longer change its groups.
        // _exit then skips the parent's exit handlers and buffered output copied by the fork.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) {
            ::_exit(125);
        }
        ::_exit(work());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        // A signal can interrupt the wait while the child still runs, so only other errors give
        // up.
        if (errno != EINTR) {
            whyNot = "waitpid: " + ErrnoText(errno);
            return -1;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 125) {
        whyNot = "the child could not become user " + std::to_string(user) + " or did not end normally";
        return -1;
    }
    return WEXITSTATUS(status);
}

bool SetUserAttribute(
    const fs::path& path, const std::string& name, const std::string& value, std::string& whyNot)
{
    // The name is passed as it is, so it needs its namespace prefix, such as "user."; flags of 0
    // create the attribute or replace an existing one.
    if (::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) != 0) {
        whyNot = "no user extended attributes on " + path.string() + ": " + ErrnoText(errno);
        return false;
    }
    return true;
}

std::string UserAttribute(const fs::path& path, const std::string& name)
{
    std::string value(256, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    // A failed read gives -1 and so an empty string; that includes a value longer than the
    // 256-byte buffer.
    value.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return value;
}

} // namespace halvane::testing
