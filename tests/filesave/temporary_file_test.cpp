// The temporary files of a save: a named one goes with SIGINT, SIGTERM and SIGHUP, and what a
// killed save left is removed by the next save in that folder, never anything else.

#include "tests/support/file_faults.h"
#include "filesave/temporary_file.h"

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
        const auto file = TemporaryFile::Create(folderFd, 0600, TemporaryFile::Naming::Named, "tmp");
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

    // Files that look alike but are not a dead save's: the user's own, a live process's.
    const std::vector<std::string> kept = {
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
    const auto live = TemporaryFile::Create(folderFd, 0600, TemporaryFile::Naming::Named, "tmp");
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
            = TemporaryFile::Create(folderFd, 0600, TemporaryFile::Naming::UnnamedIfPossible, "tmp");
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

} // namespace
} // namespace halvane
