#include "wordlist/atomic_file.h"

#include "wordgen/random_source.h"

#include <cerrno>
#include <optional>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define HALVANE_POSIX 1
#endif

namespace fs = std::filesystem;

namespace halvane {
namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 16;
constexpr int kNameAttempts = 64;

// Whether this process may write the existing file (root may write a read-only one).
bool MayWrite(const fs::path& path)
{
#ifdef HALVANE_POSIX
    return ::access(path.c_str(), W_OK) == 0;
#else
    return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
#endif
}

std::FILE* CreateNew(const fs::path& path)
{
    // "x": fail rather than open a file that already exists (or a link planted in its place).
#ifdef _WIN32
    return ::_wfopen(path.c_str(), L"wbx");
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

fs::path TemporaryName(const fs::path& folder, RandomSource& source)
{
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string name = ".halvane-save-";
    for (int i = 0; i < 12; ++i) {
        name += kHexDigits[source.Draw(16)];
    }
    name += ".tmp";
    return folder / name;
}

// Where writing to path lands: symbolic links followed to the file they name, which need not
// exist yet (a dangling link is written through too, as opening it for writing would). Nothing
// for a loop or a link that cannot be read.
std::optional<fs::path> FollowLinks(fs::path path)
{
    constexpr int kMaxLinks = 40; // as the kernel allows
    for (int links = 0; links < kMaxLinks; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) {
            return path;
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

// Makes a rename survive a crash; a folder that cannot be synced does not fail the save.
void SyncFolder([[maybe_unused]] const fs::path& folder)
{
#ifdef HALVANE_POSIX
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

} // namespace

AtomicFile::AtomicFile(const fs::path& path)
    : m_requested(path)
    , m_target(path)
{
    std::error_code error;
    const std::optional<fs::path> target = FollowLinks(path);
    if (!target) {
        FailCreate();
    }
    m_target = *target;
    const fs::file_status status = fs::status(m_target, error);
    if (fs::exists(status) && (!fs::is_regular_file(status) || !MayWrite(m_target))) {
        FailCreate();
    }

    fs::path folder = m_target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    RandomSource source;
    source.Seed();
    for (int attempt = 0; attempt < kNameAttempts && m_file == nullptr; ++attempt) {
        m_temporary = TemporaryName(folder, source);
        errno = 0;
        m_file = CreateNew(m_temporary);
        if (m_file == nullptr && errno != EEXIST) {
            break;
        }
    }
    if (m_file == nullptr) {
        m_temporary.clear();
        FailCreate();
    }
    std::setvbuf(m_file, nullptr, _IONBF, 0); // we buffer ourselves, in large blocks
    if (fs::exists(status)) {
        // The new content takes the old file's permissions; failing to copy them is no reason
        // to lose the save.
        fs::permissions(m_temporary, status.permissions(), error);
    }
    m_buffer.reserve(kBufferSize);
}

AtomicFile::~AtomicFile()
{
    Discard();
}

void AtomicFile::Write(std::string_view bytes)
{
    if (m_file == nullptr) {
        FailWrite();
    }
    if (m_buffer.size() + bytes.size() > kBufferSize) {
        Flush();
    }
    if (bytes.size() >= kBufferSize) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
            FailWrite();
        }
        return;
    }
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

void AtomicFile::Flush()
{
    if (!m_buffer.empty() && std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size()) {
        FailWrite();
    }
    m_buffer.clear();
}

void AtomicFile::Commit()
{
    if (m_file == nullptr) {
        FailWrite();
    }
    Flush();
    if (std::fflush(m_file) != 0) {
        FailWrite();
    }
#ifdef HALVANE_POSIX
    if (::fsync(::fileno(m_file)) != 0) {
        FailWrite();
    }
#endif
    const int closed = std::fclose(m_file);
    m_file = nullptr;
    if (closed != 0) {
        FailWrite();
    }
    std::error_code error;
    fs::rename(m_temporary, m_target, error);
    if (error) {
        FailCreate();
    }
    m_committed = true;
    SyncFolder(m_target.parent_path().empty() ? fs::path(".") : m_target.parent_path());
}

void AtomicFile::Discard() noexcept
{
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_committed && !m_temporary.empty()) {
        std::error_code ignored;
        fs::remove(m_temporary, ignored);
        m_temporary.clear();
    }
}

void AtomicFile::FailCreate()
{
    Discard();
    throw SaveError("Cannot create file " + m_requested.string());
}

void AtomicFile::FailWrite()
{
    Discard();
    throw SaveError("Stream write error");
}

} // namespace halvane
