// Saving the list: the exact bytes, replacing a file, and every failure on a real file system,
// each with its exact message, the old file byte for byte as it was and no temporary file left.

#include "tests/support/file_faults.h"
#include "filesave/atomic_file.h"
#include "wordlist/word_list.h"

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

WordList ListOf(const std::vector<std::string>& words)
{
    WordList list;
    for (const std::string& word : words) {
        list.Add(word);
    }
    return list;
}

// Words enough to need several writes of the file's buffer.
WordList LongList(int count)
{
    WordList list;
    RandomSource source(3);
    for (int i = 0; i < count; ++i) {
        std::string word;
        for (int letter = 0; letter < 12; ++letter) {
            word += static_cast<char>('a' + source.Draw(26));
        }
        list.Add(word);
    }
    return list;
}

std::string SavedFormOf(const WordList& list)
{
    std::string bytes;
    for (const std::string_view word : list) {
        bytes += word;
        bytes += "\r\n";
    }
    return bytes;
}

class SaveTest : public ::testing::Test {
protected:
    // Saves, expecting the failure with exactly this message, and checks that nothing changed
    // in the folder: the same names, and the old file (if any) with the same bytes.
    static void ExpectFailure(
        const WordList& list, const fs::path& path, const fs::path& folder, const std::string& message)
    {
        const std::vector<std::string> namesBefore = NamesIn(folder);
        std::error_code ignored; // a link loop has no status
        const bool existed = fs::is_regular_file(path, ignored);
        const std::string bytesBefore = existed ? ReadBytes(path) : "";
        try {
            list.SaveToFile(path);
            ADD_FAILURE() << "the save to " << path << " succeeded";
        } catch (const SaveError& error) {
            EXPECT_EQ(error.what(), message);
        }
        EXPECT_EQ(NamesIn(folder), namesBefore);
        EXPECT_EQ(fs::is_regular_file(path, ignored), existed);
        if (existed) {
            EXPECT_EQ(ReadBytes(path), bytesBefore);
        }
    }

    static std::string CannotCreate(const fs::path& path) { return "Cannot create file " + path.string(); }

    testing::TempFolder m_folder;
    const std::string m_oldBytes = "old content, longer than the new one\r\n";
};

TEST_F(SaveTest, WritesEachWordWithCrLfInListOrder)
{
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"example", {"la", "Cha-Toos", "Ah"}, "Ah\r\nCha-Toos\r\nla\r\n"},
        {"one word", {"Ka"}, std::string{'K', 'a', 13, 10}},
        {"empty list", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = m_folder / "words.txt";
        ListOf(c.words).SaveToFile(path);
        EXPECT_EQ(ReadBytes(path), c.bytes);
        EXPECT_EQ(fs::file_size(path), c.bytes.size());
        EXPECT_EQ(NamesIn(m_folder.Path()), std::vector<std::string>{"words.txt"});
    }
}

TEST_F(SaveTest, WritesALongListWhole)
{
    const WordList list = LongList(60000); // 840 kB, many buffers
    const fs::path path = m_folder / "long.txt";
    list.SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), SavedFormOf(list));
}

TEST_F(SaveTest, ReplacesAnExistingFileAndKeepsItsPermissions)
{
    const fs::path path = m_folder / "words.txt";
    WriteBytes(path, m_oldBytes);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ListOf({"Ka"}).SaveToFile(path);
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
    fs::create_symlink("target.txt", link);
    ListOf({"Ka", "la"}).SaveToFile(link);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(ReadBytes(target), "Ka\r\nla\r\n");
    EXPECT_EQ(NamesIn(m_folder.Path()), (std::vector<std::string>{"link.txt", "target.txt"}));
}

TEST_F(SaveTest, NewFileGetsTheUsualPermissions)
{
    // Like any new file: read and write for all, less the process's umask.
    const mode_t mask = ::umask(027);
    const fs::path path = m_folder / "words.txt";
    ListOf({"Ka"}).SaveToFile(path);
    ::umask(mask);
    EXPECT_EQ(fs::status(path).permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(SaveTest, WritesThroughADanglingSymbolicLink)
{
    const fs::path link = m_folder / "link.txt";
    fs::create_symlink("target.txt", link);
    ListOf({"Ka"}).SaveToFile(link);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(ReadBytes(m_folder / "target.txt"), "Ka\r\n");
}

TEST_F(SaveTest, AcceptsNamesWithSpacesNonAsciiLettersAndALeadingDash)
{
    for (const char* name : {"my words.txt", "w\xc3\xb6rter \xc3\xb1.txt", "-n.txt", "--list"}) {
        SCOPED_TRACE(name);
        const fs::path path = m_folder / name;
        ListOf({"Ka"}).SaveToFile(path);
        EXPECT_EQ(ReadBytes(path), "Ka\r\n");
    }
    EXPECT_EQ(NamesIn(m_folder.Path()).size(), 4U);
}

TEST_F(SaveTest, AcceptsANameRelativeToTheWorkingFolder)
{
    const fs::path before = fs::current_path();
    fs::current_path(m_folder.Path());
    ListOf({"Ka"}).SaveToFile("-dash.txt");
    fs::current_path(before);
    EXPECT_EQ(ReadBytes(m_folder / "-dash.txt"), "Ka\r\n");
    EXPECT_EQ(NamesIn(m_folder.Path()), std::vector<std::string>{"-dash.txt"});
}

TEST_F(SaveTest, FailsInAFolderThatDoesNotExist)
{
    const fs::path path = m_folder / "missing" / "words.txt";
    ExpectFailure(ListOf({"Ka"}), path, m_folder.Path(), CannotCreate(path));
}

TEST_F(SaveTest, FailsOnAPathThatIsAFolder)
{
    const fs::path path = m_folder / "words.txt";
    fs::create_directory(path);
    ExpectFailure(ListOf({"Ka"}), path, m_folder.Path(), CannotCreate(path));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(NamesIn(path).empty());
}

TEST_F(SaveTest, FailsOnASymbolicLinkLoop)
{
    const fs::path path = m_folder / "loop.txt";
    fs::create_symlink("loop.txt", path);
    ExpectFailure(ListOf({"Ka"}), path, m_folder.Path(), CannotCreate(path));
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
    ExpectFailure(ListOf({"Ka"}), path, m_folder.Path(), CannotCreate(path));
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
    WriteBytes(existing, m_oldBytes);
    fileSystem->RemountReadOnly();
    ExpectFailure(ListOf({"Ka"}), existing, fileSystem->Path(), CannotCreate(existing));
    const fs::path fresh = fileSystem->Path() / "new.txt";
    ExpectFailure(ListOf({"Ka"}), fresh, fileSystem->Path(), CannotCreate(fresh));
}

TEST_F(SaveTest, FailsWhenTheFileSystemIsFull)
{
    std::string whyNot;
    const auto fileSystem = testing::SmallFileSystem::Mount(256U << 10U, whyNot);
    if (!fileSystem) {
        GTEST_SKIP() << whyNot;
    }
    const fs::path path = fileSystem->Path() / "words.txt";
    WriteBytes(path, m_oldBytes);
    fileSystem->Fill();
    // A short list fails when its one buffer is written at the end; a long one part-way.
    ExpectFailure(ListOf({"Ka", "la"}), path, fileSystem->Path(), "Stream write error");
    ExpectFailure(LongList(20000), path, fileSystem->Path(), "Stream write error");
    const fs::path fresh = fileSystem->Path() / "new.txt";
    ExpectFailure(ListOf({"Ka"}), fresh, fileSystem->Path(), "Stream write error");
}

TEST_F(SaveTest, FailsPastTheFileSizeLimit)
{
    const fs::path path = m_folder / "words.txt";
    WriteBytes(path, m_oldBytes);
    const testing::FileSizeLimit limit(4096);
    ExpectFailure(LongList(1000), path, m_folder.Path(), "Stream write error");
}

} // namespace
} // namespace halvane
