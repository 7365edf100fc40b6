// The tool end to end, as a user runs it: ten million Lumai words to /dev/null, as made and
// with --list. The list run should stay within three times the plain one.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs halvane-words with the arguments, standard output to /dev/null; throws unless it
// exits 0.
void RunTool(std::vector<std::string> args)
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
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + args.front());
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(args.front() + " failed");
    }
}

void ToolArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

void BM_ToolLumaiAsMade(benchmark::State& state)
{
    for (auto _ : state) {
        RunTool({"lumai", "-s", "1", "-n", std::to_string(state.range(0))});
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ToolLumaiAsMade)->Apply(ToolArguments);

void BM_ToolLumaiList(benchmark::State& state)
{
    for (auto _ : state) {
        RunTool({"lumai", "-s", "1", "--list", "-n", std::to_string(state.range(0))});
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ToolLumaiList)->Apply(ToolArguments);

} // namespace
