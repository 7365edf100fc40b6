// What a replaced file keeps: owner, group, mode, extended attributes and links, as a plain
// overwrite would; and the rewrite in place where a rename cannot keep them, tried as root and
// as the unprivileged user nobody on a real file system.

#include "filesave/atomic_file.h"
#include "tests/filesave/save_bytes.h"
#include "tests/support/file_faults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace halvane {
namespace {

namespace fs = std::filesystem;
using testing::kNewBytes;
using testing::kNobody;
using testing::NamesIn;
using testing::ReadBytes;
using testing::SaveNewBytes;
using testing::WriteBytes;

constexpr const char* kOldBytes = "old content\r\n";
struct stat StatusOf(const fs::path& path)
{
    struct stat status { };
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// What the child reports through its exit status.
enum ChildResult { kSaved = 0, kCannotCreate = 10, kStreamWriteError = 11, kOtherFailure = 12 };

int SaveAndReport(const fs::path& path)
{
    try {
        SaveNewBytes(path);
        return kSaved;
    } catch (const SaveError& error) {
        return std::string(error.what()).starts_with("Cannot create file ") ? kCannotCreate
                                                                            : kStreamWriteError;
    } catch (...) {
        return kOtherFailure;
    }
}

// Saves to path as nobody, in a child process; what came of it.
int SaveAsNobody(const fs::path& path)
{
    std::string whyNot;
    const int result = testing::RunAsNobody([&] { return SaveAndReport(path); }, whyNot);
    EXPECT_GE(result, 0) << whyNot;
    return result;
}

class SaveKeepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nobody may pass through the folder, and write in it when a test opens it up.
        fs::permissions(
            m_folder.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        m_path = m_folder / "words.txt";
        WriteBytes(m_path, kOldBytes);
    }

    void Own(uid_t user, gid_t group, mode_t mode) const
    {
        ASSERT_EQ(::chown(m_path.c_str(), user, group), 0);
        ASSERT_EQ(::chmod(m_path.c_str(), mode), 0);
    }

    void SetFolderMode(mode_t mode) const { ASSERT_EQ(::chmod(m_folder.Path().c_str(), mode), 0); }

    testing::TempFolder m_folder;
    fs::path m_path;
};

TEST_F(SaveKeepsTest, RootKeepsAnotherUsersOwnerGroupAndModeWithItsSetIdBits)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    for (const mode_t mode : {mode_t{0600}, mode_t{06755}, mode_t{02770}}) {
        SCOPED_TRACE(mode);
        Own(kNobody, kNobody, mode);
        SaveNewBytes(m_path);
        const struct stat after = StatusOf(m_path);
        EXPECT_EQ(after.st_uid, kNobody);
        EXPECT_EQ(after.st_gid, kNobody);
        EXPECT_EQ(after.st_mode & 07777, mode); // the owner is the same, so the set-id bits stay
        EXPECT_EQ(ReadBytes(m_path), kNewBytes);
        EXPECT_EQ(NamesIn(m_folder.Path()), std::vector<std::string>{"words.txt"});
    }
}

TEST_F(SaveKeepsTest, TheGroupStaysInASetGidFolder)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a folder of another group needs root";
    }
    ASSERT_EQ(::chown(m_folder.Path().c_str(), 0, kNobody), 0);
    SetFolderMode(02755);
    Own(0, 0, 0644);
    SaveNewBytes(m_path);
    EXPECT_EQ(StatusOf(m_path).st_gid, 0U); // not the folder's group, which a new file would take
    EXPECT_EQ(ReadBytes(m_path), kNewBytes);
}

TEST_F(SaveKeepsTest, ExtendedAttributesStay)
{
    std::string whyNot;
    if (!testing::SetUserAttribute(m_path, "user.origin", "the game master's notes", whyNot)) {
        GTEST_SKIP() << whyNot;
    }
    SaveNewBytes(m_path);
    EXPECT_EQ(testing::UserAttribute(m_path, "user.origin"), "the game master's notes");
    EXPECT_EQ(ReadBytes(m_path), kNewBytes);
    EXPECT_EQ(NamesIn(m_folder.Path()), std::vector<std::string>{"words.txt"});
}

TEST_F(SaveKeepsTest, HardLinksStayOneFile)
{
    const fs::path other = m_folder / "other name.txt";
    fs::create_hard_link(m_path, other);
    const ino_t inode = StatusOf(m_path).st_ino;
    SaveNewBytes(m_path);
    EXPECT_EQ(ReadBytes(m_path), kNewBytes);
    EXPECT_EQ(ReadBytes(other), kNewBytes);
    EXPECT_EQ(StatusOf(m_path).st_ino, inode);
    EXPECT_EQ(StatusOf(m_path).st_nlink, 2U);
    EXPECT_EQ(NamesIn(m_folder.Path()), (std::vector<std::string>{"other name.txt", "words.txt"}));
}

TEST_F(SaveKeepsTest, AFailedRewriteInPlacePutsTheOldBytesBack)
{
    // Room for the old file, the new content and the copy of the old bytes, not for the file
    // to grow to its new size: the rewrite in place fails part-way.
    std::string whyNot;
    const auto fileSystem = testing::SmallFileSystem::Mount(std::size_t{448} << 10U, whyNot);
    if (!fileSystem) {
        GTEST_SKIP() << whyNot;
    }
    const fs::path path = fileSystem->Path() / "words.txt";
    const fs::path other = fileSystem->Path() / "other.txt";
    const std::string oldBytes(std::size_t{100} << 10U, 'o');
    WriteBytes(path, oldBytes);
    fs::create_hard_link(path, other);
    try {
        testing::SaveBytes(path, testing::ManyBytes(std::size_t{200} << 10U), std::size_t{1} << 16U);
        ADD_FAILURE() << "the save succeeded";
    } catch (const SaveError& error) {
        EXPECT_STREQ(error.what(), "Stream write error");
        EXPECT_EQ(error.Reason(), "No space left on device");
    }
    EXPECT_EQ(ReadBytes(path), oldBytes);
    EXPECT_EQ(ReadBytes(other), oldBytes);
    EXPECT_EQ(NamesIn(fileSystem->Path()), (std::vector<std::string>{"other.txt", "words.txt"}));
}

struct NobodyCase {
    const char* name;
    mode_t folderMode;
    uid_t fileOwner;
    mode_t fileMode;
    int result;
};

// As nobody: a file nobody may read and write is saved whatever its folder allows, in place
// where the folder or the owner forbids a replace, and keeps its owner; anything else is
// refused and left.
TEST_F(SaveKeepsTest, AsAnUnprivilegedUser)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "becoming nobody needs root";
    }
    const NobodyCase cases[] = {
        {"own file, open folder", 0777, kNobody, 0644, kSaved},
        {"own file, locked folder", 0555, kNobody, 0644, kSaved},
        {"another's writable file, locked folder", 0555, 0, 0666, kSaved},
        {"another's writable file, open folder", 0777, 0, 0666, kSaved},
        {"another's writable file, shared sticky folder", 01777, 0, 0666, kSaved},
        {"own read-only file", 0777, kNobody, 0444, kCannotCreate},
        {"another's file", 0777, 0, 0644, kCannotCreate},
        {"another's file, locked folder", 0555, 0, 0644, kCannotCreate},
        // Whether it would be replaced or rewritten: its old bytes could not be kept.
        {"own write-only file, locked folder", 0555, kNobody, 0200, kCannotCreate},
        {"own write-only file, open folder", 0777, kNobody, 0200, kCannotCreate},
    };
    for (const NobodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(m_path, kOldBytes);
        Own(c.fileOwner, c.fileOwner, c.fileMode);
        SetFolderMode(c.folderMode);
        const int result = SaveAsNobody(m_path);
        SetFolderMode(0755);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(ReadBytes(m_path), c.result == kSaved ? kNewBytes : kOldBytes);
        EXPECT_EQ(StatusOf(m_path).st_uid, c.fileOwner);
        EXPECT_EQ(StatusOf(m_path).st_mode & 07777, c.fileMode);
        EXPECT_EQ(NamesIn(m_folder.Path()), std::vector<std::string>{"words.txt"});
    }
}

TEST_F(SaveKeepsTest, SetIdBitsAreNeverHandedToAnotherUser)
{
    // Nobody writes root's set-user-id file, which nobody may write: the file stays root's and,
    // as with any write by another user, loses its set-id bits.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "becoming nobody needs root";
    }
    Own(0, 0, 06777);
    SetFolderMode(0777);
    EXPECT_EQ(SaveAsNobody(m_path), kSaved);
    EXPECT_EQ(ReadBytes(m_path), kNewBytes);
    EXPECT_EQ(StatusOf(m_path).st_uid, 0U);
    EXPECT_EQ(StatusOf(m_path).st_mode & 07000, 0U);
}

} // namespace
} // namespace halvane
