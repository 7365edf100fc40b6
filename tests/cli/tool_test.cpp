/*
 * Runs the built tool as a child process and checks what its user can observe: exit status or
 * signal, both output streams, and the names and bytes left in a folder. Expected words come from
 * InProcessOutput, which runs the same arguments and seed inside the test process; WithCrLf turns
 * them into the form the tool gives to "-o" output. Tests that act while the child runs hold a
 * ToolProcess, the others call RunToolProcess. Save tests use a fresh TempFolder for each launch
 * sequence and compare its list of names, so a leftover temporary file fails them. The fault tests
 * at the end skip themselves where the system does not let them set up the fault.
 */
#include "cli/block_sink.h"
#include "cli/run.h"
#include "halvane/version.h"
#include "tests/cli/tool_process.h"
#include "tests/support/file_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace halvane::testing {
namespace {

namespace fs = std::filesystem;

// The same arguments run in this process: what the executable must print.
std::string InProcessOutput(const std::vector<std::string>& args)
{
    // The views point into args, which must outlive the call. As in ToolLaunch, the program's name
    // is not among them.
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out;
    std::ostringstream err;
    cli::StreamBlockSink sink(out);
    // An EXPECT, since ASSERT macros need a function that returns void. After a failure the text
    // written so far is still returned, and the caller's comparison goes on.
    EXPECT_EQ(cli::RunTool(views, sink, err), cli::kExitSuccess) << err.str();
    return out.str();
}

// Words on plain standard output end in "\n", those written through "-o" in "\r\n". "Ka\nla\n", 6
// bytes, becomes "Ka\r\nla\r\n", 8 bytes. The input must have bare "\n" only: an existing "\r\n"
// would become "\r\r\n".
std::string WithCrLf(const std::string& lines)
{
    std::string bytes;
    for (const char c : lines) {
        bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return bytes;
}

// One command line with its exact status and both streams, compared in full, so a changed word in
// a message fails the case.
struct StatusCase {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

// Status 2 marks a command line the tool cannot accept: one line on standard error, nothing on
// standard output. A count of 0 is valid and prints nothing. In "-n -1" the second argument must
// be taken as the value of -n, so the complaint is that it is negative, not that a value is
// missing or an option unknown.
TEST(ToolTest, ExitStatusesAndStreams)
{
    const StatusCase cases[] = {
        {{"--version"}, 0, std::string(halvane::kVersion) + "\n", ""},
        {{"canon", "--possible"}, 0, "9202031616855\n", ""},
        {{"lumai", "-n", "0"}, 0, "", ""},
        {{"lumai", "-n", "abc"}, 2, "", "halvane-words: -n: \"abc\" is not a whole number\n"},
        {{}, 2, "", "halvane-words: missing STYLE: choose canon, extended or lumai\n"},
        {{"klingon"}, 2, "", "halvane-words: unknown style \"klingon\": choose canon, extended or lumai\n"},
        {{"lumai", "--bogus"}, 2, "", "halvane-words: unknown option \"--bogus\"\n"},
        {{"lumai", "-s"}, 2, "", "halvane-words: -s: missing value\n"},
        {{"lumai", "-n", "1", "-n", "1"}, 2, "", "halvane-words: -n: given more than once\n"},
        {{"lumai", "-n", "-1"}, 2, "", "halvane-words: -n: \"-1\" is negative\n"},
        {{"lumai", "extra"}, 2, "", "halvane-words: unexpected argument \"extra\"\n"},
    };
    for (const StatusCase& c : cases) {
        // back() on an empty vector is undefined, so the case without arguments needs its own
        // label.
        SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args.back());
        const ToolResult result = RunToolProcess(c.args);
        EXPECT_EQ(result.exitStatus, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
    const ToolResult help = RunToolProcess({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    // rfind from position 0 can match only at the very start, so this checks the first line and
    // leaves the rest of the help text free to change.
    EXPECT_EQ(help.out.rfind("Usage: halvane-words STYLE [options]\n", 0), 0U);
    EXPECT_EQ(help.err, "");
}

// Comparing two child processes shows that nothing particular to one process, such as an address
// or the time, gets into the words. Comparing with the run in this process shows that the
// executable adds or changes nothing on the way to standard output.
TEST(ToolTest, ASeedGivesTheSameWordsInEveryProcess)
{
    for (const bool list : {false, true}) {
        std::vector<std::string> args = {"extended", "-n", "2000", "-s", "2024"};
        if (list) {
            args.emplace_back("--list");
        }
        SCOPED_TRACE(list ? "list" : "made");
        const ToolResult first = RunToolProcess(args);
        const ToolResult second = RunToolProcess(args);
        EXPECT_EQ(first.exitStatus, 0);
        EXPECT_EQ(first.out, second.out);
        EXPECT_EQ(first.out, InProcessOutput(args));
    }
    // Without -s the runs must not share a seed, so two lists of fifty words have to differ.
    EXPECT_NE(RunToolProcess({"canon", "-n", "50"}).out, RunToolProcess({"canon", "-n", "50"}).out);
}

// Standard output on a full disk, or none at all: the words are lost, and the tool says so.
TEST(ToolTest, UnwritableStandardOutputSaysStreamWriteErrorAndExitsOne)
{
    // Each write to /dev/full fails with ENOSPC. O_CLOEXEC closes this descriptor in the child at
    // execv; the copy that dup2 makes as standard output does not carry the flag and stays open.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0) << "no /dev/full here";
    // Lengths from one line to a million words: the error must be noticed in the middle of the
    // output and also when a short text may sit in a buffer until the last flush.
    const std::vector<std::string> cases[] = {
        {"lumai", "-n", "3"},
        {"lumai", "-n", "1000000"},
        {"canon", "--list", "-n", "300"},
        {"extended", "--possible"},
        {"--help"},
        {"--version"},
    };
    const std::pair<int, const char*> outputs[] = {
        {full, "No space left on device"},
        {ToolLaunch::kClosed, "Bad file descriptor"},
    };
    for (const auto& [output, reason] : outputs) {
        for (const std::vector<std::string>& args : cases) {
            // The parentheses make a std::string first; adding the two character pointers would
            // not compile. A trace reads "No space left on device: 3".
            SCOPED_TRACE(reason + (": " + args.back()));
            ToolLaunch launch(args);
            launch.outputDescriptor = output;
            const ToolResult result = RunToolProcess(launch);
            EXPECT_EQ(result.exitStatus, 1);
            EXPECT_EQ(result.err, "halvane-words: Stream write error: " + std::string(reason) + "\n");
        }
    }
    ::close(full);
}

// A pipe whose reader has gone, as after "| head": the tool stops and says nothing.
TEST(ToolTest, ClosedPipeEndsTheToolQuietly)
{
    // By default the signal itself ends the child. With SIGPIPE ignored, a setting that survives
    // execv, the write fails with EPIPE instead and the tool has to stop by its own decision, with
    // status 1. Neither way may it print a message.
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE as by default");
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        ::close(ends[0]);
        // The read end is closed before the launch, so the child's first write already meets a
        // broken pipe, whatever the timing.
        ToolLaunch launch({"lumai", "-n", "100000"});
        launch.outputDescriptor = ends[1];
        launch.ignoreBrokenPipe = ignored;
        const ToolResult result = RunToolProcess(launch);
        ::close(ends[1]);
        if (ignored) {
            EXPECT_EQ(result.exitStatus, 1);
        } else {
            EXPECT_EQ(result.signal, SIGPIPE);
        }
        EXPECT_EQ(result.err, "");
    }
}

// Finish() has no time limit, so a tool that went on after its reader left would show as a test
// that hangs for a billion words, not as a failed comparison.
TEST(ToolTest, ReaderThatStopsEarlyEndsALongRunQuickly)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ToolLaunch launch({"extended", "-n", "1000000000"});
    launch.outputDescriptor = ends[1];
    ToolProcess process(launch);
    ::close(ends[1]);
    // With this process's copy of the write end closed, read returns 0 if the child dies without
    // output; otherwise it would block for good.
    char firstBytes[64];
    EXPECT_GT(::read(ends[0], firstBytes, sizeof firstBytes), 0);
    ::close(ends[0]);
    const ToolResult result = process.Finish();
    EXPECT_EQ(result.signal, SIGPIPE);
    EXPECT_EQ(result.err, "");
}

// The last field is the name expected in the folder, which can differ from the argument:
// "./-x.txt" must create "-x.txt".
struct NameCase {
    const char* name;
    std::vector<std::string> outputArgs; // run in the folder
    const char* file;
};

// The child runs inside the folder, so the names can be given bare and their first character
// really is a dash. With a full path in front, the tool would never see an argument that looks
// like an option. After -o even "--list" has to be a file name.
TEST(ToolTest, OutputFileNamesWithSpacesLettersAndLeadingDashes)
{
    const NameCase cases[] = {
        {"spaces", {"-o", "my words.txt"}, "my words.txt"},
        {"non-ASCII letters", {"-o", "w\xc3\xb6rter \xc3\xa6\xc3\xb8.txt"},
            "w\xc3\xb6rter \xc3\xa6\xc3\xb8.txt"},
        {"leading dash after -o", {"-o", "-x.txt"}, "-x.txt"},
        {"leading dash after --output=", {"--output=-x.txt"}, "-x.txt"},
        {"leading dash behind ./", {"-o", "./-x.txt"}, "-x.txt"},
        {"two leading dashes", {"-o", "--list"}, "--list"},
    };
    const std::vector<std::string> words = {"lumai", "-n", "500", "-s", "6"};
    const std::string expected = WithCrLf(InProcessOutput(words));
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        ToolLaunch launch(words);
        launch.args.insert(launch.args.end(), c.outputArgs.begin(), c.outputArgs.end());
        launch.workingFolder = folder.Path();
        const ToolResult result = RunToolProcess(launch);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
        // Exactly one name: this catches a name altered on the way as well as a temporary file
        // left beside it.
        EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{c.file});
        EXPECT_EQ(ReadBytes(folder / c.file), expected);
    }
}

// The old file is 100000 bytes, longer than fifty lines of words. A save that wrote over its
// beginning without cutting it would leave a tail of "x" and fail the comparison.
TEST(ToolTest, OutputFileIsReplacedWhole)
{
    const TempFolder folder;
    const fs::path path = folder / "words.txt";
    WriteBytes(path, std::string(100000, 'x'));
    const std::vector<std::string> args = {"canon", "--list", "-n", "50", "-s", "1"};
    ToolLaunch launch(args);
    launch.args.insert(launch.args.end(), {"-o", path.string()});
    const ToolResult result = RunToolProcess(launch);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(ReadBytes(path), WithCrLf(InProcessOutput(args)));
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"words.txt"});
}

// Must differ from everything the saves here write, because the tests tell an untouched file from
// a new one by these bytes.
const std::string kOldBytes = "Ka\r\nla\r\n";

// Waits until the child has a file open in folder (an unnamed one shows as "folder/#inode
// (deleted)"): the save has begun. False when the child ended first.
bool WaitForOpenFileIn(int pid, const fs::path& folder)
{
    // Linux shows each open descriptor of a process here as a symbolic link to its file.
    const fs::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
    // At most 2000 rounds with 5 ms between them, so about 10 seconds before it gives up.
    for (int attempt = 0; attempt < 2000; ++attempt) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(descriptors, error)) {
            // The child may close a descriptor between the listing and this call; the link then
            // cannot be read and the entry is passed over.
            const fs::path target = fs::read_symlink(entry.path(), error);
            // The added "/" keeps a neighbour with a longer name out: for "/tmp/a", "/tmp/ab/x"
            // does not match but "/tmp/a/x" does.
            if (!error && target.string().starts_with(folder.string() + "/")) {
                return true;
            }
        }
        if (error && !fs::exists(descriptors)) {
            return false;
        }
        ::usleep(5000);
    }
    return false;
}

// A long save stopped part-way, by the user or the system: the old file stays as it was, the
// folder holds nothing new, and the tool ends as that signal ends any program.
TEST(ToolTest, ASignalInTheMiddleOfASaveLeavesTheOldFileAndNothingElse)
{
    // SIGKILL cannot be caught, so no clean-up code of the tool can run. The folder check then
    // holds only if the unfinished content has no name there.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        const TempFolder folder;
        const fs::path path = folder / "words.txt";
        WriteBytes(path, kOldBytes);
        // Fifty million words make the save last well beyond the wait and the pause below; a
        // shorter one could finish before the signal and end with status 0.
        ToolProcess process(ToolLaunch({"extended", "-n", "50000000", "-o", path.string()}));
        // When this fails the test returns at once, and the destructor of process ends the child.
        ASSERT_TRUE(WaitForOpenFileIn(process.Pid(), folder.Path()));
        ::usleep(100000); // some megabytes into the new content
        ::kill(process.Pid(), signal);
        const ToolResult result = process.Finish();
        EXPECT_EQ(result.signal, signal);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(ReadBytes(path), kOldBytes);
        EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"words.txt"});

        // The next save goes through and leaves only its file.
        const ToolResult next = RunToolProcess({"lumai", "-n", "3", "-s", "5", "-o", path.string()});
        EXPECT_EQ(next.exitStatus, 0) << next.err;
        EXPECT_EQ(ReadBytes(path), WithCrLf(InProcessOutput({"lumai", "-n", "3", "-s", "5"})));
        EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"words.txt"});
    }
}

// A file with two names is rewritten in place; a SIGTERM at any moment of that leaves it
// wholly old or wholly new, the same under both names, and no copy of the old bytes behind.
TEST(ToolTest, ASignalDuringARewriteInPlaceLeavesOneWholeContent)
{
    const std::vector<std::string> words = {"lumai", "-n", "1000000", "-s", "7"};
    const std::string newBytes = WithCrLf(InProcessOutput(words));
    // Replacing the file by a rename would give "words.txt" new bytes and leave "other name.txt"
    // with the old ones, so the second name shows whether the content was really changed in place.
    // ToolProcess can be neither copied nor moved, hence the pointer.
    const auto saveToTwoNames = [&](const TempFolder& folder) {
        const fs::path path = folder / "words.txt";
        WriteBytes(path, kOldBytes);
        fs::create_hard_link(path, folder / "other name.txt");
        ToolLaunch launch(words);
        launch.args.insert(launch.args.end(), {"-o", path.string()});
        return std::make_unique<ToolProcess>(launch);
    };
    // How long a whole save takes here; the signals then fall all over it, the rewrite at its
    // end included.
    const auto start = std::chrono::steady_clock::now();
    {
        const TempFolder folder;
        ASSERT_EQ(saveToTwoNames(folder)->Finish().exitStatus, 0);
    }
    const auto whole = std::chrono::steady_clock::now() - start;
    constexpr int kSteps = 12;
    for (int step = 0; step <= kSteps; ++step) {
        SCOPED_TRACE(step);
        const TempFolder folder;
        const auto process = saveToTwoNames(folder);
        // Multiplying before dividing keeps the fractions. If a whole save takes 600 ms, the 13
        // signals come after 0, 50, 100 and so on up to 600 ms: the first may hit a child that has
        // hardly started, the last one that is done.
        std::this_thread::sleep_for(whole * step / kSteps);
        ::kill(process->Pid(), SIGTERM);
        // The child is not reaped before this call, so even if it had already ended, its pid was
        // still its own and the signal went to no other process.
        const ToolResult result = process->Finish();
        const std::string bytes = ReadBytes(folder / "words.txt");
        // Prints only the size on failure, as the content can be megabytes long.
        EXPECT_TRUE(bytes == kOldBytes || bytes == newBytes) << bytes.size() << " bytes";
        // A child ended by the signal may have left either content, since the signal can also
        // arrive just after the rewrite. Status 0 claims a completed save and so allows only the
        // new bytes.
        EXPECT_TRUE(result.signal == SIGTERM || (result.exitStatus == 0 && bytes == newBytes));
        EXPECT_EQ(ReadBytes(folder / "other name.txt"), bytes);
        EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"other name.txt", "words.txt"}));
    }
}

// What a killed save left where unnamed files cannot be had (a name with its process id) is
// removed by the next save to that folder; a file of the user's that only looks alike stays.
TEST(ToolTest, TheNextSaveRemovesWhatADeadSaveLeft)
{
    // A child that exits at once and is reaped yields a process id that was real and is no longer
    // in use, which is what marks the file below as left by a dead save.
    const pid_t ended = ::fork();
    if (ended == 0) {
        ::_exit(0);
    }
    ::waitpid(ended, nullptr, 0);
    const TempFolder folder;
    // The names differ only in their ending. With process id 4242, ".halvane-4242-0123abcd.tmp"
    // has to go and ".halvane-4242-0123abcd.txt" has to stay, so a match on the beginning alone
    // would delete the user's file.
    const std::string left = ".halvane-" + std::to_string(ended) + "-0123abcd.tmp";
    const std::string usersOwn = ".halvane-" + std::to_string(ended) + "-0123abcd.txt";
    WriteBytes(folder / left, "half a list");
    WriteBytes(folder / usersOwn, "the user's");
    const ToolResult result = RunToolProcess({"lumai", "-n", "3", "-o", (folder / "words.txt").string()});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{usersOwn, "words.txt"}));
}

// "-o /dev/stdout" writes to the tool's standard output whatever it is: a pipe, or a log
// opened with ">>", which keeps its lines.
TEST(ToolTest, DevStdoutWritesToStandardOutputItself)
{
    const std::vector<std::string> words = {"canon", "-n", "40", "-s", "9"};
    // The target is given with "-o", so the lines end in "\r\n" here too, although they arrive on
    // standard output.
    const std::string expected = WithCrLf(InProcessOutput(words));
    std::vector<std::string> args = words;
    args.insert(args.end(), {"-o", "/dev/stdout"});

    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ToolLaunch toPipe(args);
    toPipe.outputDescriptor = ends[1];
    // Nobody reads the pipe until the child has ended. That works because forty words fit into the
    // pipe's buffer; an output larger than the buffer would block the child, and this call would
    // never return.
    const ToolResult piped = RunToolProcess(toPipe);
    ::close(ends[1]);
    // Room for one byte more than expected, so that surplus output makes the strings differ
    // instead of being cut off unseen.
    std::string fromPipe(expected.size() + 1, '\0');
    fromPipe.resize(
        static_cast<std::size_t>(std::max<ssize_t>(0, ::read(ends[0], fromPipe.data(), fromPipe.size()))));
    ::close(ends[0]);
    EXPECT_EQ(piped.exitStatus, 0) << piped.err;
    EXPECT_EQ(fromPipe, expected);

    const TempFolder folder;
    const fs::path log = folder / "session.log";
    WriteBytes(log, "earlier lines\n");
    // O_APPEND belongs to the open file, which the child shares through dup2. The earlier lines
    // are kept if the tool writes to that descriptor; opening the log anew without O_APPEND would
    // start at offset 0, on top of them.
    const int appending = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ToolLaunch toLog(args);
    toLog.outputDescriptor = appending;
    const ToolResult logged = RunToolProcess(toLog);
    ::close(appending);
    EXPECT_EQ(logged.exitStatus, 0) << logged.err;
    EXPECT_EQ(ReadBytes(log), "earlier lines\n" + expected);
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"session.log"});
}

// The system's reason follows the window's message, and an odd name stays on one line.
TEST(ToolTest, ASaveThatFailsSaysWhyOnOneLine)
{
    // The name contains a real line break, which the message must show as a backslash and an "n".
    // The command line itself is valid, so the status is 1 and not 2.
    const ToolResult result = RunToolProcess({"lumai", "-o", "/no such folder/a\nb"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(
        result.err, "halvane-words: Cannot create file /no such folder/a\\nb: No such file or directory\n");
}

// Selects what Prepare() sets up. With FullFileSystem the failure is expected while writing, with
// the others when the file is to be created, which is why its message differs.
enum class Fault { MissingFolder, TargetIsAFolder, ImmutableFile, ReadOnlyFileSystem, FullFileSystem };

// The name also becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct FaultCase {
    const char* name;
    Fault fault;
    const char* fileName;
    const char* reason; // the system's, after the window's message
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would appear as raw bytes.
void PrintTo(const FaultCase& fault, std::ostream* out)
{
    *out << fault.name;
}

// Each save must fail: exact message, status 1, the old file as it was, no file left behind.
class ToolSaveFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    // Sets up the fault and returns the path to save to, or an empty path with the reason.
    fs::path Prepare(std::string& whyNot)
    {
        const FaultCase& c = GetParam();
        switch (c.fault) {
        case Fault::MissingFolder:
            // The missing folder cannot be listed, so its parent is watched; that also shows if
            // the tool creates the folder.
            m_watched = m_folder.Path();
            return m_folder / "no such folder" / c.fileName;
        case Fault::TargetIsAFolder:
            m_watched = m_folder.Path();
            fs::create_directory(m_folder / c.fileName);
            // Makes the folder non-empty, so it cannot be taken away as an empty one could.
            WriteBytes(m_folder / c.fileName / "inside.txt", kOldBytes);
            return m_folder / c.fileName;
        case Fault::ImmutableFile:
            m_watched = m_folder.Path();
            WriteBytes(m_folder / c.fileName, kOldBytes);
            // Where the flag cannot be set, the empty path makes the test skip with the reason in
            // whyNot.
            return SetImmutable(m_folder / c.fileName, true, whyNot) ? m_folder / c.fileName : fs::path();
        case Fault::ReadOnlyFileSystem:
        case Fault::FullFileSystem:
            // 256 << 10 is 262144 bytes, or 256 KiB.
            m_fileSystem = SmallFileSystem::Mount(std::size_t{256} << 10U, whyNot);
            if (!m_fileSystem) {
                return {};
            }
            m_watched = m_fileSystem->Path();
            // The old file has to be written first: once the file system is full or read-only,
            // this could fail as well.
            WriteBytes(m_watched / c.fileName, kOldBytes);
            if (c.fault == Fault::FullFileSystem) {
                m_fileSystem->Fill();
            } else {
                m_fileSystem->RemountReadOnly();
            }
            return m_watched / c.fileName;
        }
        return {};
    }

    TempFolder m_folder;
    // Null except for the two file system faults.
    std::unique_ptr<SmallFileSystem> m_fileSystem;
    fs::path m_watched; // the folder that must hold the same names afterwards
};

TEST_P(ToolSaveFaultTest, SaysWhyLeavesTheOldFileAndNoTemporaryFile)
{
    std::string whyNot;
    const fs::path target = Prepare(whyNot);
    if (target.empty()) {
        GTEST_SKIP() << whyNot;
    }
    // Taken after Prepare(), so that whatever the fault itself put into the folder counts as
    // already there.
    const std::vector<std::string> namesBefore = NamesIn(m_watched);
    // Asked before the run: asked afterwards, a save that lost the old file would also switch off
    // the check for it. It is false for a missing target and for a folder, which have no old bytes
    // to compare.
    const bool hadOldFile = fs::is_regular_file(target);
    const std::string message = GetParam().fault == Fault::FullFileSystem
        ? "Stream write error"
        : "Cannot create file " + target.string();

    const ToolResult result = RunToolProcess({"extended", "-n", "20000", "-s", "4", "-o", target.string()});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "halvane-words: " + message + ": " + GetParam().reason + "\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(NamesIn(m_watched), namesBefore);
    if (hadOldFile) {
        EXPECT_EQ(ReadBytes(target), kOldBytes);
    }
}

// Names with spaces, non-ASCII letters and a leading dash reach the message as given.
constexpr const char* kAwkwardName = "-my w\xc3\xb6rter \xc3\xa6.txt";

// The function at the end supplies the last part of each test's name, "FullFileSystem" for
// instance in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Faults, ToolSaveFaultTest,
    ::testing::Values(
        FaultCase{"MissingFolder", Fault::MissingFolder, "words.txt", "No such file or directory"},
        FaultCase{
            "MissingFolderAwkwardName", Fault::MissingFolder, kAwkwardName, "No such file or directory"},
        FaultCase{"TargetIsAFolder", Fault::TargetIsAFolder, "words.txt", "Is a directory"},
        FaultCase{"ImmutableFile", Fault::ImmutableFile, "words.txt", "Operation not permitted"},
        FaultCase{"ImmutableFileAwkwardName", Fault::ImmutableFile, kAwkwardName, "Operation not permitted"},
        FaultCase{"ReadOnlyFileSystem", Fault::ReadOnlyFileSystem, "words.txt", "Read-only file system"},
        FaultCase{"FullFileSystem", Fault::FullFileSystem, "words.txt", "No space left on device"},
        FaultCase{
            "FullFileSystemAwkwardName", Fault::FullFileSystem, kAwkwardName, "No space left on device"}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace halvane::testing
