#pragma once

// Real file-system faults for the save tests: a full disk, a read-only file system, an
// immutable file, a file size limit, another user. They need privileges the machine may lack, so each
// reports why it cannot be set up, and the test skips with that reason.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace halvane::testing {

// A fresh folder under the system's temporary folder, removed with all it holds.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    [[nodiscard]] std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// The names in a folder, sorted; a test compares it before and after a failed save to see
// that no temporary file was left behind.
[[nodiscard]] std::vector<std::string> NamesIn(const std::filesystem::path& folder);

[[nodiscard]] std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// A small tmpfs mounted at a new folder for the life of the object (needs root).
class SmallFileSystem {
public:
    // Returns nothing, with the reason in whyNot, when the mount is not allowed here.
    static std::unique_ptr<SmallFileSystem> Mount(std::size_t bytes, std::string& whyNot);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_folder.Path(); }

    // Fills the file system to the last byte with a filler file, so that the next write fails.
    void Fill();
    // Makes the file system read-only; what it holds stays readable. Throws on failure.
    void RemountReadOnly();

private:
    SmallFileSystem() = default;
    TempFolder m_folder;
    bool m_mounted = false;
};

// Sets or clears the immutable flag, which stops even root from changing, renaming or
// replacing the file. Returns false, with the reason in whyNot, where it cannot be set.
bool SetImmutable(const std::filesystem::path& path, bool immutable, std::string& whyNot);
// The same for the append-only flag: a folder with it takes new names but lets none go.
bool SetAppendOnly(const std::filesystem::path& path, bool appendOnly, std::string& whyNot);

// Limits the size of files this process writes, for the life of the object; writing past it
// fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long m_oldSoft = 0;
    void (*m_oldHandler)(int) = nullptr;
};

// Runs work in a child process as the unprivileged user nobody (uid and gid 65534, no
// supplementary groups) and returns its exit status, or -1 with the reason in whyNot when that
// cannot be done (it needs root). CI runs as root, where every access check passes.
int RunAsNobody(const std::function<int()>& work, std::string& whyNot);
inline constexpr unsigned kNobody = 65534;
// The same as another unprivileged user (uid and gid both user), such as kDaemon: a second
// user for shared folders.
int RunAsUser(unsigned user, const std::function<int()>& work, std::string& whyNot);
inline constexpr unsigned kDaemon = 1;

// Sets a user extended attribute; false, with the reason, where the file system has none.
bool SetUserAttribute(const std::filesystem::path& path, const std::string& name, const std::string& value,
    std::string& whyNot);
// The attribute's value, empty when it is not there.
[[nodiscard]] std::string UserAttribute(const std::filesystem::path& path, const std::string& name);

} // namespace halvane::testing
