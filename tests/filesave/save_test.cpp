// Replacing a file: the exact bytes, and every failure on a real file system, each with its
// exact message, the old file byte for byte as it was and no temporary file left.

#include "filesave/atomic_file.h"
#include "tests/filesave/save_bytes.h"
#include "tests/support/file_faults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace halvane {
namespace {

namespace fs = std::filesystem;
using testing::NamesIn;
using testing::ReadBytes;
using testing::WriteBytes;

// Saves over files in a fresh folder for each test and compares names, bytes and permissions
// afterwards. Tests of success call testing::SaveBytes and look at the result themselves. Tests of
// failure first build the obstacle, then hand the path to ExpectFailure, which records the folder,
// tries the save and compares again. Obstacles that the system may refuse to set up, such as a
// mount or an immutable file, skip the test with the reason given.
class SaveTest : public ::testing::Test {
protected:
    // Saves, expecting the failure with exactly this message, and checks that nothing changed
    // in the folder: the same names, and the old file (if any) with the same bytes.
    static void ExpectFailure(
        std::string_view bytes, const fs::path& path, const fs::path& folder, const std::string& message)
    {
        const std::vector<std::string> namesBefore = NamesIn(folder);
        std::error_code ignored; // a link loop has no status
        // False for a missing file, a folder or a link loop; the bytes are then not compared, and
        // such tests check the rest themselves.
        const bool existed = fs::is_regular_file(path, ignored);
        const std::string bytesBefore = existed ? ReadBytes(path) : "";
        try {
            testing::SaveBytes(path, bytes);
            ADD_FAILURE() << "the save to " << path << " succeeded";
        } catch (const SaveError& error) {
            EXPECT_EQ(error.what(), message);
        }
        // A temporary file left behind by the failed save would show here as an extra name.
        EXPECT_EQ(NamesIn(folder), namesBefore);
        EXPECT_EQ(fs::is_regular_file(path, ignored), existed);
        if (existed) {
            EXPECT_EQ(ReadBytes(path), bytesBefore);
        }
    }

    // The path goes in as it is, so this suits only paths without control characters, which the
    // real message escapes.
    static std::string CannotCreate(const fs::path& path) { return "Cannot create file " + path.string(); }

    testing::TempFolder m_folder;
    // At 38 bytes it is longer than the short texts saved over it, so an overwrite that did not
    // cut the file would leave a visible tail.
    const std::string m_oldBytes = "old content, longer than the new one\r\n";
};

TEST_F(SaveTest, WritesExactlyTheBytesGiven)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t pieceSize;
    };
    // The list form of std::string keeps the zero byte, where a plain literal would end at it. In
    // the last case 2,621,440 is not a multiple of 61: 26 bytes are left over.
    const std::vector<Case> cases{
        {"lines", "Ah\r\nCha-Toos\r\nla\r\n", 3},
        {"zero bytes and high bytes", std::string{'K', '\0', '\xff', 13, 10}, 1},
        {"nothing", "", 1},
        {"one piece of many buffers", testing::ManyBytes(std::size_t{3} << 20U), std::size_t{3} << 20U},
        {"many pieces of many buffers", testing::ManyBytes(std::size_t{5} << 19U), 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The path is the same for every case and is not removed in between, so the first case
        // creates the file and the later ones replace it; "nothing" has to empty a file of five
        // bytes.
        const fs::path path = m_folder / "words.txt";
        testing::SaveBytes(path, c.bytes, c.pieceSize);
        EXPECT_EQ(ReadBytes(path), c.bytes);
        EXPECT_EQ(NamesIn(m_folder.Path()), std::vector<std::string>{"words.txt"});
    }
}

TEST_F(SaveTest, ReplacesAnExistingFileAndKeepsItsPermissions)
{
    const fs::path path = m_folder / "words.txt";
    WriteBytes(path, m_oldBytes);
    // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so a
    // replacement that lost the old mode would be noticed there.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    testing::SaveBytes(path, "Ka\r\n");
    EXPECT_EQ(ReadBytes(path), "Ka\r\n");
    EXPECT_EQ(fs::status(path).permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(NamesIn(m_folder.Path()), std::vector<std::string>{"words.txt"});
}

TEST_F(SaveTest, WritesThroughASymbolicLink)
{
    const fs::path target = m_folder / "target.txt";
    const fs::path link = m_folder / "link.txt";
    WriteBytes(target, m_oldBytes);
    // A relative link is resolved from the link's own folder, not from the working folder.
    fs::create_symlink("target.txt", link);
    testing::SaveBytes(link, "Ka\r\nla\r\n");
    // symlink_status looks at the link itself; status would follow it and hide a link replaced by
    // a plain file.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(ReadBytes(target), "Ka\r\nla\r\n");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(NamesIn(m_folder.Path()), (std::vector<std::string>{"link.txt", "target.txt"}));
}

TEST_F(SaveTest, NewFileGetsTheUsualPermissions)
{
    // Like any new file: read and write for all, less the process's umask.
    const mode_t mask = ::umask(027);
    const fs::path path = m_folder / "words.txt";
    testing::SaveBytes(path, "Ka\r\n");
    ::umask(mask);
    EXPECT_EQ(fs::status(path).permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(SaveTest, WritesThroughADanglingSymbolicLink)
{
    const fs::path link = m_folder / "link.txt";
    // The target does not exist yet: the save has to create it where the link points and leave the
    // link in place.
    fs::create_symlink("target.txt", link);
    testing::SaveBytes(link, "Ka\r\n");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(ReadBytes(m_folder / "target.txt"), "Ka\r\n");
}

TEST_F(SaveTest, AcceptsNamesWithSpacesNonAsciiLettersAndALeadingDash)
{
    for (const char* name : {"my words.txt", "w\xc3\xb6rter \xc3\xb1.txt", "-n.txt", "--list"}) {
        SCOPED_TRACE(name);
        const fs::path path = m_folder / name;
        testing::SaveBytes(path, "Ka\r\n");
        EXPECT_EQ(ReadBytes(path), "Ka\r\n");
    }
    EXPECT_EQ(NamesIn(m_folder.Path()).size(), 4U);
}

TEST_F(SaveTest, AcceptsANameRelativeToTheWorkingFolder)
{
    const fs::path before = fs::current_path();
    // Only a relative name puts the dash at the very front of the path, which joining it to a
    // folder would hide. The working folder is shared by the whole process, so it is restored
    // before the checks.
    fs::current_path(m_folder.Path());
    testing::SaveBytes("-dash.txt", "Ka\r\n");
    fs::current_path(before);
    EXPECT_EQ(ReadBytes(m_folder / "-dash.txt"), "Ka\r\n");
    EXPECT_EQ(NamesIn(m_folder.Path()), std::vector<std::string>{"-dash.txt"});
}

TEST_F(SaveTest, FailsInAFolderThatDoesNotExist)
{
    const fs::path path = m_folder / "missing" / "words.txt";
    // The outer folder is the one compared, so a save that created "missing" on its way would be
    // caught.
    ExpectFailure("Ka\r\n", path, m_folder.Path(), CannotCreate(path));
}

TEST_F(SaveTest, FailsOnAPathThatIsAFolder)
{
    const fs::path path = m_folder / "words.txt";
    fs::create_directory(path);
    ExpectFailure("Ka\r\n", path, m_folder.Path(), CannotCreate(path));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(NamesIn(path).empty());
}

TEST_F(SaveTest, FailsOnASymbolicLinkLoop)
{
    const fs::path path = m_folder / "loop.txt";
    // The link names itself, so following it never reaches a file.
    fs::create_symlink("loop.txt", path);
    ExpectFailure("Ka\r\n", path, m_folder.Path(), CannotCreate(path));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
}

TEST_F(SaveTest, FailsOnAnImmutableFile)
{
    const fs::path path = m_folder / "words.txt";
    WriteBytes(path, m_oldBytes);
    std::string whyNot;
    if (!testing::SetImmutable(path, true, whyNot)) {
        GTEST_SKIP() << whyNot;
    }
    // ExpectFailure records mismatches without ending the test, so the flag is still cleared
    // below; an immutable file cannot be deleted with its folder.
    ExpectFailure("Ka\r\n", path, m_folder.Path(), CannotCreate(path));
    testing::SetImmutable(path, false, whyNot);
}

TEST_F(SaveTest, FailsOnAReadOnlyFileSystem)
{
    std::string whyNot;
    const auto fileSystem = testing::SmallFileSystem::Mount(1U << 20U, whyNot);
    if (!fileSystem) {
        GTEST_SKIP() << whyNot;
    }
    const fs::path existing = fileSystem->Path() / "words.txt";
    // The old file has to be written before the remount, after which nothing can be.
    WriteBytes(existing, m_oldBytes);
    fileSystem->RemountReadOnly();
    ExpectFailure("Ka\r\n", existing, fileSystem->Path(), CannotCreate(existing));
    const fs::path fresh = fileSystem->Path() / "new.txt";
    ExpectFailure("Ka\r\n", fresh, fileSystem->Path(), CannotCreate(fresh));
}

TEST_F(SaveTest, FailsWhenTheFileSystemIsFull)
{
    std::string whyNot;
    const auto fileSystem = testing::SmallFileSystem::Mount(256U << 10U, whyNot);
    if (!fileSystem) {
        GTEST_SKIP() << whyNot;
    }
    const fs::path path = fileSystem->Path() / "words.txt";
    // Written before Fill, while there is still room for it.
    WriteBytes(path, m_oldBytes);
    fileSystem->Fill();
    // A short save fails when its one buffer is written at the end; a long one part-way.
    ExpectFailure("Ka\r\nla\r\n", path, fileSystem->Path(), "Stream write error");
    // 280 KiB is more than the whole 256 KiB file system, so this could not fit even if it were
    // empty.
    ExpectFailure(
        testing::ManyBytes(std::size_t{280} << 10U), path, fileSystem->Path(), "Stream write error");
    const fs::path fresh = fileSystem->Path() / "new.txt";
    ExpectFailure("Ka\r\n", fresh, fileSystem->Path(), "Stream write error");
}

TEST_F(SaveTest, FailsPastTheFileSizeLimit)
{
    const fs::path path = m_folder / "words.txt";
    WriteBytes(path, m_oldBytes);
    const testing::FileSizeLimit limit(4096);
    // The limit of 4096 lies between the 38 old bytes and the 14000 new ones, so the save runs
    // into it part-way.
    ExpectFailure(testing::ManyBytes(14000), path, m_folder.Path(), "Stream write error");
}

} // namespace
} // namespace halvane
