// The save stopped at each of its named steps: a signal in the saving thread or in another
// one, a failure, a kill, a second save of the same file. Each case runs in a child process,
// which the step's action may end; the parent then looks at what is on disk.

#include "filesave/atomic_file.h"
#include "filesave/save_steps.h"
#include "tests/filesave/save_bytes.h"
#include "tests/support/file_faults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace halvane {
namespace {

namespace fs = std::filesystem;
using testing::NamesIn;
using testing::ReadBytes;
using testing::WriteBytes;

// Longer than the new bytes, so that a missing truncate shows.
const std::string kOldBytes(5000, 'o');
const std::string kNewContent = testing::ManyBytes(3000);

// Which content a file holds, in a few words rather than thousands of bytes.
std::string Content(const fs::path& path)
{
    const std::string bytes = ReadBytes(path);
    if (bytes == kOldBytes) {
        return "old";
    }
    if (bytes == kNewContent) {
        return "new";
    }
    return std::to_string(bytes.size()) + " bytes, neither old nor new";
}

enum class Action {
    None,
    RaiseHere,      // a signal to the saving thread, handled before the step returns
    RaiseElsewhere, // a signal to another thread, which has handled it before the step returns
    Fail,           // the step fails with an errno value
    Kill,           // SIGKILL: the process ends at once, as in a crash
};

struct StepAction {
    SaveStep step;
    Action action;
    int value; // the signal or errno value
};

// What the hook does, set in the child before the save.
std::vector<StepAction> g_plan;
pthread_t g_otherThread;
std::atomic<int> g_handledElsewhere{0};

// The signals the cases send.
sigset_t CaseSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&signals, signal);
    }
    return signals;
}

// A thread of the process that is not saving, like the tool's second thread. It starts with
// the cases' signals blocked and takes them only while it waits: one sent before it waits is
// kept for it, rather than handled where nothing counts it.
void* WaitForSignals(void* /*unused*/)
{
    sigset_t none;
    sigemptyset(&none);
    for (;;) {
        ::sigsuspend(&none); // returns once a handler has run on this thread
        g_handledElsewhere.fetch_add(1);
        g_handledElsewhere.notify_all();
    }
}

int FollowPlan(SaveStep step)
{
    for (StepAction& planned : g_plan) {
        if (planned.step != step || planned.action == Action::None) {
            continue;
        }
        const StepAction now = planned;
        planned.action = Action::None; // once: the restore passes the same steps again
        switch (now.action) {
        case Action::RaiseHere:
            ::raise(now.value);
            break;
        case Action::RaiseElsewhere: {
            const int before = g_handledElsewhere.load();
            ::pthread_kill(g_otherThread, now.value);
            g_handledElsewhere.wait(before);
            break;
        }
        case Action::Fail:
            return now.value;
        case Action::Kill:
            ::raise(SIGKILL);
            break;
        case Action::None:
            break;
        }
    }
    return 0;
}

// How the child's save ended.
enum ChildExit { kSaved = 0, kCannotCreate = 10, kStreamWriteError = 11, kOther = 12 };

struct Outcome {
    int signal = 0;          // the signal that ended the child, or 0
    int exit = -1;           // its exit status otherwise
    std::string messageLine; // the tool's line for a failed save
};

// Saves kNewContent to path in a child process that follows plan.
Outcome SaveInChild(const fs::path& path, const std::vector<StepAction>& plan)
{
    int lineEnds[2];
    EXPECT_EQ(::pipe2(lineEnds, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(lineEnds[0]);
        g_plan = plan;
        // The other thread starts with the cases' signals blocked; this one takes them again.
        const sigset_t signals = CaseSignals();
        sigset_t before;
        ::pthread_sigmask(SIG_BLOCK, &signals, &before);
        const int created = ::pthread_create(&g_otherThread, nullptr, WaitForSignals, nullptr);
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        if (created != 0) {
            ::_exit(kOther);
        }
        SetSaveStepHook(FollowPlan);
        int result = kSaved;
        try {
            testing::SaveBytes(path, kNewContent, 1000);
        } catch (const SaveError& error) {
            const std::string line = error.FullText();
            [[maybe_unused]] const ssize_t written = ::write(lineEnds[1], line.data(), line.size());
            result = std::string(error.what()).starts_with("Cannot create file ") ? kCannotCreate
                                                                                  : kStreamWriteError;
        } catch (...) {
            result = kOther;
        }
        ::_exit(result);
    }
    ::close(lineEnds[1]);
    Outcome outcome;
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(lineEnds[0], buffer, sizeof buffer)) > 0) {
        outcome.messageLine.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(lineEnds[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    } else {
        outcome.exit = WEXITSTATUS(status);
    }
    return outcome;
}

class SaveStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_folder / "words.txt";
        WriteBytes(m_path, kOldBytes);
    }

    // A second name makes the save rewrite the file in place.
    void AddSecondName() const { fs::create_hard_link(m_path, m_folder / "other name.txt"); }

    [[nodiscard]] std::vector<std::string> Names() const { return NamesIn(m_folder.Path()); }

    testing::TempFolder m_folder;
    fs::path m_path;
};

struct SignalCase {
    const char* name;
    bool inPlace;
    std::vector<StepAction> plan;
    bool newContent; // else the old content
};

// Whichever thread a signal comes to, and whenever: the file ends wholly old or wholly new,
// the same under both names, nothing else is left in the folder, and the process ends as that
// signal ends it.
TEST_F(SaveStepsTest, ASignalAtAnyStepLeavesOneWholeContentAndNothingElse)
{
    const std::vector<SignalCase> cases{
        {"just linked, before the rename", false, {{SaveStep::ContentLinked, Action::RaiseHere, SIGINT}},
            true},
        {"just linked, another thread", false, {{SaveStep::ContentLinked, Action::RaiseElsewhere, SIGTERM}},
            true},
        {"copy kept, before the rewrite", true, {{SaveStep::KeptCopyMade, Action::RaiseHere, SIGINT}}, false},
        {"copy kept, another thread", true, {{SaveStep::KeptCopyMade, Action::RaiseElsewhere, SIGHUP}},
            false},
        {"half overwritten", true, {{SaveStep::OverwriteHalfDone, Action::RaiseHere, SIGTERM}}, true},
        {"half overwritten, another thread", true,
            {{SaveStep::OverwriteHalfDone, Action::RaiseElsewhere, SIGINT}}, true},
        {"before the truncate, another thread", true,
            {{SaveStep::BeforeTruncate, Action::RaiseElsewhere, SIGTERM}}, true},
        {"restoring after a failure, another thread", true,
            {{SaveStep::OverwriteHalfDone, Action::Fail, EIO},
                {SaveStep::Restoring, Action::RaiseElsewhere, SIGINT}},
            false},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.inPlace) {
            AddSecondName();
        }
        const std::vector<std::string> namesBefore = Names();
        const Outcome outcome = SaveInChild(m_path, c.plan);
        int expectedSignal = 0;
        for (const StepAction& planned : c.plan) {
            if (planned.action == Action::RaiseHere || planned.action == Action::RaiseElsewhere) {
                expectedSignal = planned.value;
            }
        }
        EXPECT_EQ(outcome.signal, expectedSignal) << "exit status " << outcome.exit;
        EXPECT_EQ(Content(m_path), c.newContent ? "new" : "old");
        if (c.inPlace) {
            EXPECT_TRUE(ReadBytes(m_folder / "other name.txt") == ReadBytes(m_path))
                << "the two names differ";
        }
        EXPECT_EQ(Names(), namesBefore);
        fs::remove(m_folder / "other name.txt");
    }
}

struct FailureCase {
    const char* name;
    bool inPlace;
    SaveStep step;
    int error;
    ChildExit exit;
    const char* line; // the tool's line, with <path> for the file's
};

// A failure at any step: the message the window shows, with the system's reason in the tool's
// line, and the old file byte for byte under both names, with nothing else left.
TEST_F(SaveStepsTest, AFailureAtAnyStepLeavesTheOldFile)
{
    const std::vector<FailureCase> cases{
        {"linking the content", false, SaveStep::ContentLinked, EDQUOT, kCannotCreate,
            "Cannot create file <path>: Disk quota exceeded"},
        {"keeping the copy", true, SaveStep::KeptCopyMade, ENOSPC, kCannotCreate,
            "Cannot create file <path>: No space left on device"},
        {"half overwritten", true, SaveStep::OverwriteHalfDone, EIO, kStreamWriteError,
            "Stream write error: Input/output error"},
        {"before the truncate", true, SaveStep::BeforeTruncate, EFBIG, kStreamWriteError,
            "Stream write error: File too large"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.inPlace) {
            AddSecondName();
        }
        const std::vector<std::string> namesBefore = Names();
        const Outcome outcome = SaveInChild(m_path, {{c.step, Action::Fail, c.error}});
        EXPECT_EQ(outcome.signal, 0);
        EXPECT_EQ(outcome.exit, c.exit);
        std::string line = c.line;
        if (const std::size_t at = line.find("<path>"); at != std::string::npos) {
            line.replace(at, 6, m_path.string());
        }
        EXPECT_EQ(outcome.messageLine, line);
        EXPECT_EQ(Content(m_path), "old");
        if (c.inPlace) {
            EXPECT_EQ(Content(m_folder / "other name.txt"), "old");
        }
        EXPECT_EQ(Names(), namesBefore);
        fs::remove(m_folder / "other name.txt");
    }
}

// The one name beside the file that starts with its own, other than those the test made.
std::optional<std::string> KeptCopyIn(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        if (name.starts_with("words.txt.halvane-") && name.ends_with(".bak")) {
            return name;
        }
    }
    return std::nullopt;
}

// When the old bytes cannot be put back, or the process dies half-way, the copy of them is
// left beside the file, named after it; the line says where; no later save removes it.
TEST_F(SaveStepsTest, TheCopyOfTheOldBytesStaysWhereTheyCouldNotBePutBack)
{
    struct Case {
        const char* name;
        std::vector<StepAction> plan;
        bool killed;
    };
    const std::vector<Case> cases{
        {"restore failed",
            {{SaveStep::OverwriteHalfDone, Action::Fail, EIO}, {SaveStep::Restoring, Action::Fail, EIO}},
            false},
        {"killed half-way", {{SaveStep::OverwriteHalfDone, Action::Kill, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TempFolder folder;
        const fs::path path = folder / "words.txt";
        WriteBytes(path, kOldBytes);
        fs::create_hard_link(path, folder / "other name.txt");
        const Outcome outcome = SaveInChild(path, c.plan);
        const std::optional<std::string> copy = KeptCopyIn(NamesIn(folder.Path()));
        ASSERT_TRUE(copy.has_value());
        EXPECT_EQ(NamesIn(folder.Path()).size(), 3U);
        EXPECT_EQ(Content(folder / *copy), "old");
        EXPECT_EQ(fs::status(folder / *copy).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        if (c.killed) {
            EXPECT_EQ(outcome.signal, SIGKILL);
        } else {
            EXPECT_EQ(outcome.exit, kStreamWriteError);
            EXPECT_EQ(outcome.messageLine,
                "Stream write error: Input/output error; the old content is kept in "
                    + (folder / *copy).string());
        }

        // Later saves, of another file in the folder and of this one, leave the copy alone.
        testing::SaveNewBytes(folder / "notes.txt");
        testing::SaveNewBytes(path);
        EXPECT_EQ(ReadBytes(path), testing::kNewBytes);
        EXPECT_EQ(Content(folder / *copy), "old");
        EXPECT_EQ(NamesIn(folder.Path()).size(), 4U);
    }
}

// True when some process or thread waits for a lock on the file with this inode, as
// /proc/locks shows a waiter: "1: -> FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF".
bool SomeoneWaitsToLock(ino_t inode)
{
    std::ifstream locks("/proc/locks");
    std::string line;
    const std::string tail = ":" + std::to_string(inode) + " ";
    while (std::getline(locks, line)) {
        if (line.find(" -> ") != std::string::npos && line.find(tail) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// State shared with the step hook, which both saves call.
std::atomic<pid_t> g_secondSaver{0};
std::atomic<bool> g_firstSaveOverwriting{false};
std::atomic<bool> g_secondSaveReadTooSoon{false};
std::atomic<ino_t> g_inode{0};
std::function<void()> g_startSecondSave;

int MeetInTheMiddle(SaveStep step)
{
    if (static_cast<pid_t>(::syscall(SYS_gettid)) == g_secondSaver.load()) {
        if (step == SaveStep::KeptCopyMade && g_firstSaveOverwriting.load()) {
            g_secondSaveReadTooSoon.store(true);
        }
        return 0;
    }
    if (step == SaveStep::OverwriteHalfDone) {
        g_firstSaveOverwriting.store(true);
        g_startSecondSave();
        // On once the second save waits for the file, or (the fault) has read it half done.
        while (!SomeoneWaitsToLock(g_inode.load()) && !g_secondSaveReadTooSoon.load()) {
            std::this_thread::yield();
        }
    } else if (step == SaveStep::BeforeTruncate) {
        g_firstSaveOverwriting.store(false);
    }
    return 0;
}

// Two saves of a file with two names at once take turns: the result is one whole output,
// neither fails, and the file stays one file.
TEST_F(SaveStepsTest, TwoSavesOfOneFileTakeTurns)
{
    AddSecondName();
    const std::string secondContent = "second " + testing::ManyBytes(7000);
    std::thread secondSave;
    std::optional<std::string> secondError;
    struct stat status { };
    ASSERT_EQ(::stat(m_path.c_str(), &status), 0);
    g_inode.store(status.st_ino);
    g_startSecondSave = [&] {
        std::atomic<bool> started{false};
        secondSave = std::thread([&] {
            g_secondSaver.store(static_cast<pid_t>(::syscall(SYS_gettid)));
            started.store(true);
            try {
                testing::SaveBytes(m_path, secondContent, 1000);
            } catch (const SaveError& error) {
                secondError = error.FullText();
            }
        });
        while (!started.load()) {
            std::this_thread::yield();
        }
    };
    SetSaveStepHook(MeetInTheMiddle);
    testing::SaveBytes(m_path, kNewContent, 1000);
    secondSave.join();
    SetSaveStepHook(nullptr);
    EXPECT_FALSE(g_secondSaveReadTooSoon.load())
        << "the second save read the file while the first rewrote it";
    EXPECT_FALSE(secondError.has_value()) << secondError.value_or("");
    EXPECT_TRUE(ReadBytes(m_path) == secondContent) << Content(m_path);
    EXPECT_TRUE(ReadBytes(m_folder / "other name.txt") == ReadBytes(m_path)) << "the two names differ";
    EXPECT_EQ(Names(), (std::vector<std::string>{"other name.txt", "words.txt"}));
}

} // namespace
} // namespace halvane
