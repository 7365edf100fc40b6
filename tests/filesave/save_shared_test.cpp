// Saving where other users are: links in a shared folder with the sticky bit, a folder whose
// default access control list would open a file to others, an append-only folder, and a
// temporary folder that cannot be written. As root, as nobody and as a second user (daemon).

#include "filesave/atomic_file.h"
#include "tests/filesave/save_bytes.h"
#include "tests/support/file_faults.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace halvane {
namespace {

namespace fs = std::filesystem;
using testing::kDaemon;
using testing::kNewBytes;
using testing::kNobody;
using testing::NamesIn;
using testing::ReadBytes;
using testing::WriteBytes;

constexpr const char* kOldBytes = "old content\r\n";

// What a child reports through its exit status.
enum ChildResult {
    kSaved = 0,
    kCannotCreate = 10,
    kStreamWriteError = 11,
    kWrongLine = 12,
    kOtherFailure = 13
};

int SaveAndReport(const fs::path& path, const std::string& expectedLine = {})
{
    try {
        testing::SaveNewBytes(path);
        return kSaved;
    } catch (const SaveError& error) {
        if (!expectedLine.empty() && error.FullText() != expectedLine) {
            return kWrongLine;
        }
        return std::string(error.what()).starts_with("Cannot create file ") ? kCannotCreate
                                                                            : kStreamWriteError;
    } catch (...) {
        return kOtherFailure;
    }
}

int SaveAs(unsigned user, const fs::path& path)
{
    if (user == 0) {
        return SaveAndReport(path);
    }
    std::string whyNot;
    const int result = testing::RunAsUser(
        user, [&] { return SaveAndReport(path); }, whyNot);
    EXPECT_GE(result, 0) << whyNot;
    return result;
}

// Turns fs.protected_symlinks on for the life of the object, as most systems have it.
class ProtectedSymlinks {
public:
    explicit ProtectedSymlinks(std::string& whyNot)
    {
        std::ifstream in(kSetting);
        if (!(in >> m_old)) {
            whyNot = "this system has no fs.protected_symlinks";
            return;
        }
        if (!Write("1")) {
            whyNot = "cannot turn fs.protected_symlinks on (needs root)";
            return;
        }
        m_on = true;
    }
    ~ProtectedSymlinks()
    {
        if (m_on) {
            Write(m_old);
        }
    }
    ProtectedSymlinks(const ProtectedSymlinks&) = delete;
    ProtectedSymlinks& operator=(const ProtectedSymlinks&) = delete;

    [[nodiscard]] bool On() const { return m_on; }

private:
    static constexpr const char* kSetting = "/proc/sys/fs/protected_symlinks";
    static bool Write(const std::string& value)
    {
        std::ofstream out(kSetting);
        out << value;
        return static_cast<bool>(out.flush());
    }
    std::string m_old;
    bool m_on = false;
};

struct LinkCase {
    const char* name;
    bool sharedFolder; // else a folder only root may write
    unsigned linkOwner;
    unsigned saver;
    bool dangling;
    int result;
};

// A link is followed only where the system would follow it for an open of the same path: never
// another user's link in a shared folder with the sticky bit. Elsewhere it stays a link and its
// target takes the new content.
TEST(SaveSharedTest, ALinkIsFollowedOnlyWhereTheSystemWouldFollowIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "links of other users need root";
    }
    std::string whyNot;
    const ProtectedSymlinks protection(whyNot);
    if (!protection.On()) {
        GTEST_SKIP() << whyNot;
    }
    const LinkCase cases[] = {
        {"root, through daemon's link in a shared folder", true, kDaemon, 0, false, kCannotCreate},
        {"root, through daemon's dangling link in a shared folder", true, kDaemon, 0, true, kCannotCreate},
        {"nobody, through daemon's link in a shared folder", true, kDaemon, kNobody, false, kCannotCreate},
        {"daemon, through its own link in a shared folder", true, kDaemon, kDaemon, false, kSaved},
        {"root, through its own link in a shared folder", true, 0, 0, false, kSaved},
        {"root, through daemon's link in a private folder", false, kDaemon, 0, false, kSaved},
        {"root, through daemon's dangling link in a private folder", false, kDaemon, 0, true, kSaved},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TempFolder folder;
        ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
        const fs::path linkFolder = folder / "links";
        fs::create_directory(linkFolder);
        ASSERT_EQ(::chmod(linkFolder.c_str(), c.sharedFolder ? 01777 : 0755), 0);
        const fs::path target = folder / "target.txt";
        if (!c.dangling) {
            WriteBytes(target, kOldBytes);
            ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
        }
        const fs::path link = linkFolder / "words.txt";
        fs::create_symlink(target, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

        EXPECT_EQ(SaveAs(c.saver, link), c.result);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        EXPECT_EQ(NamesIn(linkFolder), std::vector<std::string>{"words.txt"});
        if (c.result == kSaved) {
            EXPECT_EQ(ReadBytes(target), kNewBytes);
        } else if (c.dangling) {
            EXPECT_FALSE(fs::exists(target));
        } else {
            EXPECT_EQ(ReadBytes(target), kOldBytes);
        }
    }
}

// An access control list as the system stores it: a version, then (tag, permissions, id)
// entries in order of tag and id.
std::string AccessControlList(const std::vector<std::array<std::uint32_t, 3>>& entries)
{
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes += static_cast<char>((value >> (8 * i)) & 0xFFU);
        }
    };
    put(2, 4);
    for (const auto& [tag, permissions, id] : entries) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return bytes;
}

constexpr std::uint32_t kUserObject = 0x01;
constexpr std::uint32_t kUser = 0x02;
constexpr std::uint32_t kGroupObject = 0x04;
constexpr std::uint32_t kMask = 0x10;
constexpr std::uint32_t kOther = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFFU;
constexpr const char* kAccessName = "system.posix_acl_access";

std::string Attribute(const fs::path& path, const char* name)
{
    std::string value(1024, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    value.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return value;
}

// The new file carries exactly the old one's access control list: not one its folder would
// give a new file, which here would let daemon read a file that was closed to it.
TEST(SaveSharedTest, TheFileKeepsExactlyItsOwnAccessControlList)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "reading as daemon needs root";
    }
    const testing::TempFolder folder;
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    const std::string folderDefault = AccessControlList({{kUserObject, 6, kNoId}, {kUser, 4, kDaemon},
        {kGroupObject, 4, kNoId}, {kMask, 4, kNoId}, {kOther, 0, kNoId}});
    if (::setxattr(
            folder.Path().c_str(), "system.posix_acl_default", folderDefault.data(), folderDefault.size(), 0)
        != 0) {
        GTEST_SKIP() << "no access control lists on this file system";
    }
    const std::string ownList = AccessControlList({{kUserObject, 6, kNoId}, {kUser, 6, kNobody},
        {kGroupObject, 0, kNoId}, {kMask, 6, kNoId}, {kOther, 0, kNoId}});
    struct Case {
        const char* name;
        std::string list; // empty: none beyond the mode
        mode_t mode;
    };
    const Case cases[] = {
        {"no list of its own", "", 0640},
        {"a list of its own", ownList, 0660},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / "words.txt";
        fs::remove(path);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ::removexattr(path.c_str(), kAccessName); // what the folder gave it
        WriteBytes(path, kOldBytes);
        if (!c.list.empty()) {
            ASSERT_EQ(::setxattr(path.c_str(), kAccessName, c.list.data(), c.list.size(), 0), 0);
        }
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        const std::string listBefore = Attribute(path, kAccessName);

        testing::SaveNewBytes(path);
        EXPECT_EQ(ReadBytes(path), kNewBytes);
        EXPECT_EQ(Attribute(path, kAccessName), listBefore);
        struct stat after { };
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        std::string whyNot;
        const int daemonReads = testing::RunAsUser(
            kDaemon, [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC) >= 0 ? 1 : 0; }, whyNot);
        EXPECT_EQ(daemonReads, 0) << whyNot;
        EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"words.txt"});
    }
}

// A folder that takes new names but lets none go: the save succeeds and leaves no name beside
// the file's own, whether the file was there or not.
TEST(SaveSharedTest, AnAppendOnlyFolderIsLeftWithNoExtraName)
{
    struct Case {
        const char* name;
        bool existing;
        bool secondName;
    };
    const Case cases[] = {
        {"new file", false, false},
        {"existing file", true, false},
        {"existing file with two names", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TempFolder folder;
        const fs::path path = folder / "words.txt";
        std::vector<std::string> names;
        if (c.existing) {
            WriteBytes(path, kOldBytes);
            names.emplace_back("words.txt");
        }
        if (c.secondName) {
            fs::create_hard_link(path, folder / "other.txt");
            names.insert(names.begin(), "other.txt");
        }
        std::string whyNot;
        if (!testing::SetAppendOnly(folder.Path(), true, whyNot)) {
            GTEST_SKIP() << whyNot;
        }
        const int result = SaveAndReport(path);
        const std::vector<std::string> after = NamesIn(folder.Path());
        testing::SetAppendOnly(folder.Path(), false, whyNot);
        if (result == kSaved) {
            EXPECT_EQ(ReadBytes(path), kNewBytes);
            if (!c.existing) {
                names.emplace_back("words.txt");
            }
        } else {
            EXPECT_EQ(result, kCannotCreate); // refused before a byte was written
            if (c.existing) {
                EXPECT_EQ(ReadBytes(path), kOldBytes);
            }
        }
        EXPECT_EQ(after, names);
    }
}

// When the file's folder takes no new file and the temporary folder cannot be written either,
// the window's message names the file, and the tool's line the temporary folder that failed.
TEST(SaveSharedTest, AnUnwritableTemporaryFolderIsNamedInTheLine)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "becoming nobody needs root";
    }
    const testing::TempFolder folder;
    const fs::path files = folder / "nw";
    const fs::path temporary = folder / "tmp";
    fs::create_directory(files);
    fs::create_directory(temporary);
    const fs::path path = files / "nf.txt";
    WriteBytes(path, kOldBytes);
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(files.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(temporary.c_str(), 0555), 0);
    const std::string line
        = "Cannot create file " + path.string() + ": " + temporary.string() + ": Permission denied";
    std::string whyNot;
    const int result = testing::RunAsNobody(
        [&] {
            ::setenv("TMPDIR", temporary.c_str(), 1);
            return SaveAndReport(path, line);
        },
        whyNot);
    ASSERT_GE(result, 0) << whyNot;
    EXPECT_EQ(result, kCannotCreate);
    EXPECT_EQ(ReadBytes(path), kOldBytes);
    EXPECT_EQ(NamesIn(files), std::vector<std::string>{"nf.txt"});
    EXPECT_TRUE(NamesIn(temporary).empty());
}

} // namespace
} // namespace halvane
