/*
 * Starts the program at HALVANE_WORDS_PATH with fork and execv and turns the way it ends into a
 * ToolResult. The constructor builds argv, the folder string and the capture files before the
 * fork, so that the child has only to set up its descriptors and folder and call execv. Finish()
 * reaps the child before it reads the capture files, so its output is complete by then. Call it
 * once per object, since it gives up the pid it waits for.
 */
#include "tests/cli/tool_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace halvane::testing {
namespace {

// An unnamed file that the child writes and the parent reads back afterwards; unlike a pipe,
// it needs no reading while the child runs.
int CaptureFile()
{
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        throw std::runtime_error(std::string("ToolProcess: no capture file: ") + std::strerror(errno));
    }
    // The duplicate outlives fclose, which closes the stream's own descriptor; the file has no
    // name, so it vanishes with its last descriptor.
    const int fd = ::dup(::fileno(file));
    std::fclose(file);
    return fd;
}

// The child shares this descriptor's file offset and its writes have moved it to the end, hence
// the seek back to 0.
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[1 << 16];
    ::lseek(fd, 0, SEEK_SET);
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace

ToolProcess::ToolProcess(const ToolLaunch& launch)
{
    std::vector<std::string> argStrings = {HALVANE_WORDS_PATH};
    argStrings.insert(argStrings.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    argv.reserve(argStrings.size() + 1);
    for (std::string& arg : argStrings) {
        argv.push_back(arg.data());
    }
    // execv finds the end of the arguments by this null. The pointers lead into argStrings, which
    // must stay unchanged until then.
    argv.push_back(nullptr);
    const std::string folder = launch.workingFolder.string();

    if (launch.outputDescriptor == ToolLaunch::kCapture) {
        m_outFile = CaptureFile();
    }
    m_errFile = CaptureFile();
    const int out = launch.outputDescriptor == ToolLaunch::kCapture ? m_outFile : launch.outputDescriptor;

    m_pid = ::fork();
    if (m_pid < 0) {
        throw std::runtime_error(std::string("ToolProcess: fork: ") + std::strerror(errno));
    }
    if (m_pid == 0) {
        // Only async-signal-safe calls from here on.
        std::signal(SIGPIPE, launch.ignoreBrokenPipe ? SIG_IGN : SIG_DFL);
        // EBADF counts as closed: this process may have had no standard output to pass on. A
        // failed setup step ends the child with status 127, as a failed execv does.
        const bool outputReady = out == ToolLaunch::kClosed ? ::close(STDOUT_FILENO) == 0 || errno == EBADF
                                                            : ::dup2(out, STDOUT_FILENO) >= 0;
        if (!outputReady || ::dup2(m_errFile, STDERR_FILENO) < 0
            || (!folder.empty() && ::chdir(folder.c_str()) != 0)) {
            ::_exit(127);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

// A child that was never finished is killed and reaped, so a test that returns early leaves no
// process behind.
ToolProcess::~ToolProcess()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    for (const int fd : {m_outFile, m_errFile}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

ToolResult ToolProcess::Finish()
{
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error(std::string("ToolProcess: waitpid: ") + std::strerror(errno));
        }
    }
    // Once reaped, the pid may go to another process; -1 keeps the destructor from killing that
    // one.
    m_pid = -1;
    ToolResult result;
    if (WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    if (m_outFile >= 0) {
        result.out = ReadAll(m_outFile);
    }
    result.err = ReadAll(m_errFile);
    return result;
}

ToolResult RunToolProcess(const ToolLaunch& launch)
{
    return ToolProcess(launch).Finish();
}

ToolResult RunToolProcess(std::vector<std::string> args)
{
    return RunToolProcess(ToolLaunch(std::move(args)));
}

} // namespace halvane::testing
