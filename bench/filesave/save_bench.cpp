// Saving a list of 1M words, beside `cat` writing the same bytes to a file: the save, which
// also syncs to disk and renames, should take at most twice as long.

#include "wordgen/style.h"
#include "wordlist/word_list.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace halvane {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kWords = 1'000'000;

// One list for both benchmarks, saved once so that cat has the same bytes to copy.
struct SavedList {
    SavedList()
    {
        RandomSource source(12);
        const WordMaker maker = MakerFor(Style::ZhorExtended);
        while (list.Count() < kWords) {
            list.AddBatch(maker, source);
        }
        fs::create_directories(folder);
        list.SaveToFile(folder / "source.txt");
    }
    ~SavedList() { fs::remove_all(folder); }
    SavedList(const SavedList&) = delete;
    SavedList& operator=(const SavedList&) = delete;

    [[nodiscard]] std::int64_t Bytes() const
    {
        return static_cast<std::int64_t>(fs::file_size(folder / "source.txt"));
    }

    WordList list;
    fs::path folder = fs::temp_directory_path() / ("halvane-save-bench-" + std::to_string(::getpid()));
};

const SavedList& TheList()
{
    static const SavedList saved;
    return saved;
}

void BM_SaveListOf1MWords(benchmark::State& state)
{
    const SavedList& saved = TheList();
    const fs::path path = saved.folder / "words.txt";
    for (auto _ : state) {
        saved.list.SaveToFile(path);
    }
    state.SetBytesProcessed(state.iterations() * saved.Bytes());
}

// The same list saved over a file with a second name, which is rewritten in place: the old
// bytes are copied and synced first, under a lock, then overwritten.
void BM_RewriteInPlaceListOf1MWords(benchmark::State& state)
{
    const SavedList& saved = TheList();
    const fs::path path = saved.folder / "linked.txt";
    saved.list.SaveToFile(path);
    const fs::path other = saved.folder / "linked other name.txt";
    fs::remove(other);
    fs::create_hard_link(path, other);
    for (auto _ : state) {
        saved.list.SaveToFile(path);
    }
    state.SetBytesProcessed(state.iterations() * saved.Bytes());
}

// What the shell's `cat source.txt > words.txt` costs, process start included; with sync,
// also what making those bytes durable adds, which the save does before its rename.
void BM_CatTheSameBytes(benchmark::State& state, bool sync)
{
    const SavedList& saved = TheList();
    const std::string source = (saved.folder / "source.txt").string();
    const std::string target = (saved.folder / "cat.txt").string();
    char cat[] = "cat";
    std::string sourceArg = source;
    char* const argv[] = {cat, sourceArg.data(), nullptr};
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(
            &actions, STDOUT_FILENO, target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = 0;
        if (posix_spawnp(&child, "cat", &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start cat");
            break;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("cat failed");
            break;
        }
        if (sync) {
            const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
            ::fsync(fd);
            ::close(fd);
        }
    }
    state.SetBytesProcessed(state.iterations() * saved.Bytes());
}

BENCHMARK(BM_SaveListOf1MWords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RewriteInPlaceListOf1MWords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CatTheSameBytes, plain, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CatTheSameBytes, then_fsync, true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace halvane
