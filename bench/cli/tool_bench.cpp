// The tool end to end, as a user runs it: ten million words of each style to /dev/null, as
// made and with --list. The list run should stay within three times the plain one in wall time
// and within three and a half in processor time (both threads), and canon's list within 250 MB;
// the counters report both ratios and the list run's peak memory.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct RunCost {
    double seconds = 0;
    double processorSeconds = 0; // user and system, every thread
    double peakMegabytes = 0;
};

// Runs halvane-words with the arguments, standard output to /dev/null; throws unless it
// exits 0.
RunCost RunTool(std::vector<std::string> args)
{
    args.insert(args.begin(), HALVANE_WORDS_PATH);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + args.front());
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(args.front() + " failed");
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const auto secondsOf = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return {elapsed.count(), secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime),
        static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// One iteration: the plain run and the list run of the same words, back to back, so that both
// see the same machine.
void BM_ToolListAgainstPlain(benchmark::State& state, const char* style)
{
    const std::string count = std::to_string(state.range(0));
    RunCost plain;
    RunCost list;
    for (auto _ : state) {
        const RunCost plainRun = RunTool({style, "-s", "1", "-n", count});
        const RunCost listRun = RunTool({style, "-s", "1", "--list", "-n", count});
        plain.seconds += plainRun.seconds;
        list.seconds += listRun.seconds;
        plain.processorSeconds += plainRun.processorSeconds;
        list.processorSeconds += listRun.processorSeconds;
        list.peakMegabytes = std::max(list.peakMegabytes, listRun.peakMegabytes);
    }
    state.counters["plain_s"] = plain.seconds / static_cast<double>(state.iterations());
    state.counters["list_s"] = list.seconds / static_cast<double>(state.iterations());
    state.counters["list_over_plain"] = list.seconds / plain.seconds;
    state.counters["plain_cpu_s"] = plain.processorSeconds / static_cast<double>(state.iterations());
    state.counters["list_cpu_s"] = list.processorSeconds / static_cast<double>(state.iterations());
    state.counters["list_over_plain_cpu"] = list.processorSeconds / plain.processorSeconds;
    state.counters["list_peak_MB"] = list.peakMegabytes;
}

void ToolArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK_CAPTURE(BM_ToolListAgainstPlain, canon, "canon")->Apply(ToolArguments);
BENCHMARK_CAPTURE(BM_ToolListAgainstPlain, extended, "extended")->Apply(ToolArguments);
BENCHMARK_CAPTURE(BM_ToolListAgainstPlain, lumai, "lumai")->Apply(ToolArguments);

} // namespace
