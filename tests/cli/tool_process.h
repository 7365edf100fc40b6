#pragma once

// Runs the real halvane-words executable as a child process, so that the tests see what a
// shell sees: the exit status or the signal that ended it, standard output and standard error.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace halvane::testing {

struct ToolLaunch {
    explicit ToolLaunch(std::vector<std::string> arguments)
        : args(std::move(arguments))
    {
    }

    std::vector<std::string> args;       // after the program's name
    std::filesystem::path workingFolder; // empty: this process's
    // Where the child's standard output goes: kCapture, kClosed (no standard output at all),
    // or this descriptor.
    static constexpr int kCapture = -1;
    static constexpr int kClosed = -2;
    int outputDescriptor = kCapture;
    bool ignoreBrokenPipe = false; // start the child with SIGPIPE ignored
};

struct ToolResult {
    int exitStatus = -1; // -1 when a signal ended the child
    int signal = 0;
    std::string out; // empty when standard output went elsewhere
    std::string err;
};

// A started child; Finish() waits for it.
class ToolProcess {
public:
    // Throws std::runtime_error when the child cannot be started.
    explicit ToolProcess(const ToolLaunch& launch);
    ~ToolProcess();
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    ToolResult Finish();

    // The child's process id, to send it a signal; -1 once finished.
    [[nodiscard]] int Pid() const { return m_pid; }

private:
    int m_pid = -1;
    int m_outFile = -1;
    int m_errFile = -1;
};

// Starts the tool and waits for it.
ToolResult RunToolProcess(const ToolLaunch& launch);
ToolResult RunToolProcess(std::vector<std::string> args);

} // namespace halvane::testing
