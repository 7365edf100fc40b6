// The temporary files of a save: a named one goes with SIGINT, SIGTERM and SIGHUP, and what a
// killed save left is removed by the next save in that folder, never anything else: above all
// never a kept copy of a file's old bytes, which may be the only one.

#include "filesave/temporary_file.h"
#include "tests/support/file_faults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace halvane {
namespace {

namespace fs = std::filesystem;
using testing::NamesIn;
using testing::WriteBytes;

int OpenFolder(const fs::path& folder)
{
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// In a child process: makes a named temporary file in folder, then ends by signal.
int StatusOfChildEndedBy(const fs::path& folder, int signal)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const int folderFd = OpenFolder(folder);
        const auto file = TemporaryFile::Create(folderFd, 0600, TemporaryFile::Naming::Named, ContentName());
        if (!file || ::write(file->Fd(), "half", 4) != 4) {
            ::_exit(3);
        }
        ::raise(signal);
        ::_exit(4); // not reached when the signal ends the process
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(TemporaryFileTest, NamedFileGoesWhenTheProcessIsInterrupted)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const testing::TempFolder folder;
        const int status = StatusOfChildEndedBy(folder.Path(), signal);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal); // the usual status for that signal
        EXPECT_TRUE(NamesIn(folder.Path()).empty());
    }
}

TEST(TemporaryFileTest, AKilledSavesFileIsRemovedByTheNextSaveAndNothingElseIs)
{
    const testing::TempFolder folder;
    const int status = StatusOfChildEndedBy(folder.Path(), SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::vector<std::string> leftByKill = NamesIn(folder.Path());
    ASSERT_EQ(leftByKill.size(), 1U);
    EXPECT_TRUE(leftByKill.front().starts_with(".halvane-")) << leftByKill.front();
    EXPECT_LT(leftByKill.front().size(), 32U);

    // Files that look alike but are not a dead save's new content: the user's own, a live
    // process's, and copies of old bytes, which only the save that made them removes.
    const std::string dead = leftByKill.front().substr(0, leftByKill.front().find('-', 9));
    const std::vector<std::string> kept = {
        dead + "-0123abcd.bak",
        "words.txt.halvane-0123abcd.bak",
        ".halvane-1-0123abcd.txt",
        ".halvane-x-0123abcd.tmp",
        ".halvane-" + std::to_string(::getppid()) + "-0123abcd.tmp", // alive: our parent
        "notes.halvane-99999999-0123abcd.tmp",
        "words.txt",
    };
    for (const std::string& name : kept) {
        WriteBytes(folder / name, "the user's");
    }
    const int folderFd = OpenFolder(folder.Path());
    const auto live = TemporaryFile::Create(folderFd, 0600, TemporaryFile::Naming::Named, ContentName());
    ASSERT_TRUE(live);

    RemoveDeadTemporaries(folderFd);

    std::vector<std::string> expected = kept;
    expected.push_back(live->Name());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(folder.Path()), expected);
    ::close(folderFd);
}

TEST(TemporaryFileTest, AnotherUsersFileIsLeftAlone)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a file of another user needs root";
    }
    const testing::TempFolder folder;
    ASSERT_TRUE(WIFSIGNALED(StatusOfChildEndedBy(folder.Path(), SIGKILL)));
    const std::vector<std::string> names = NamesIn(folder.Path());
    ASSERT_EQ(names.size(), 1U);
    ASSERT_EQ(::chown((folder / names.front()).c_str(), testing::kNobody, testing::kNobody), 0);
    const int folderFd = OpenFolder(folder.Path());
    RemoveDeadTemporaries(folderFd);
    ::close(folderFd);
    EXPECT_EQ(NamesIn(folder.Path()), names);
}

TEST(TemporaryFileTest, AnUnnamedFileHasANameOnlyWhenAsked)
{
    const testing::TempFolder folder;
    const int folderFd = OpenFolder(folder.Path());
    {
        const auto file
            = TemporaryFile::Create(folderFd, 0600, TemporaryFile::Naming::UnnamedIfPossible, ContentName());
        ASSERT_TRUE(file);
        if (file->Name().empty()) {
            EXPECT_TRUE(NamesIn(folder.Path()).empty());
            ASSERT_EQ(file->EnsureName(), 0);
        }
        EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{file->Name()});
    }
    EXPECT_TRUE(NamesIn(folder.Path()).empty());
    ::close(folderFd);
}

// The kept copy is found beside the file by its name; a long name is cut to leave room for
// the rest, never inside a letter.
TEST(TemporaryFileTest, AKeptCopyIsNamedAfterItsFile)
{
    const std::string longest(255, 'w');
    const std::string accentAtTheCut = std::string(233, 'a') + "\xc3\xa9" + std::string(20, 'z');
    struct Case {
        std::string file;
        std::string prefix;
    };
    const Case cases[] = {
        {"words.txt", "words.txt.halvane-"},
        {".hidden", ".hidden.halvane-"},
        {longest, std::string(234, 'w') + ".halvane-"},
        {accentAtTheCut, std::string(233, 'a') + ".halvane-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TemporaryName name = KeptCopyName(c.file);
        EXPECT_EQ(name.prefix, c.prefix);
        EXPECT_EQ(name.suffix, ".bak");
        EXPECT_LE(name.prefix.size() + 8 + name.suffix.size(), 255U);
    }
}

} // namespace
} // namespace halvane
