// Targets that are not plain files in a short path: devices, pipes, sockets and open
// descriptors are written through as the shell's ">" would; a path as long as the system
// takes still saves; and the message keeps an odd name on one line.

#include "filesave/atomic_file.h"
#include "tests/filesave/save_bytes.h"
#include "tests/support/file_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace halvane {
namespace {

namespace fs = std::filesystem;
using testing::kNewBytes;
using testing::NamesIn;
using testing::ReadBytes;
using testing::SaveNewBytes;
using testing::WriteBytes;

// Each test sets up a target, saves to it through SaveNewBytes and checks what arrived at the
// other end or what kind of file is left. The fifo and socket tests read on a second thread
// started before the save, since the two sides have to meet. ReadToEnd gathers bytes until read
// gives 0, which for a pipe or socket means the last writer has closed, or -1 on an error; a
// writing end left open would keep it waiting for good.
std::string ReadToEnd(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

TEST(SaveTargetsTest, ACharacterDeviceIsWrittenThrough)
{
    SaveNewBytes("/dev/null");
    // A save that renamed a new file over the name would leave a plain file here.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(SaveTargetsTest, AFifoWithAReaderGetsTheWords)
{
    const testing::TempFolder folder;
    const fs::path fifo = folder / "words.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a fifo to read blocks until a writer opens it, so the reader needs its own thread;
    // the default launch policy might put it off until get(), after the save.
    std::future<std::string> read = std::async(std::launch::async, [&] {
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
        std::string text = ReadToEnd(fd);
        ::close(fd);
        return text;
    });
    SaveNewBytes(fifo);
    EXPECT_EQ(read.get(), kNewBytes);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"words.fifo"});
}

TEST(SaveTargetsTest, AListeningSocketGetsTheWords)
{
    const testing::TempFolder folder;
    const fs::path path = folder / "words.socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that a zero byte from the cleared address still follows the path.
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Once it listens, a connection can queue before accept4 is reached, so it does not matter
    // which thread comes first.
    ASSERT_EQ(::listen(listener, 1), 0);
    std::future<std::string> read = std::async(std::launch::async, [&] {
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        std::string text = ReadToEnd(connection);
        ::close(connection);
        return text;
    });
    SaveNewBytes(path);
    EXPECT_EQ(read.get(), kNewBytes);
    ::close(listener);
}

// /dev/stdout and its kin stand for a descriptor this process holds: the words go to that
// opening, at its place, appended where it appends.
TEST(SaveTargetsTest, ADescriptorNameWritesToThatDescriptor)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    // Nothing reads until both saves are done, so the words have to fit in the pipe's buffer. The
    // second save also needs the descriptor still open after the first.
    SaveNewBytes("/dev/fd/" + std::to_string(ends[1]));
    SaveNewBytes("/proc/self/fd/" + std::to_string(ends[1]));
    ::close(ends[1]);
    EXPECT_EQ(ReadToEnd(ends[0]), std::string(kNewBytes) + kNewBytes);
    ::close(ends[0]);

    const testing::TempFolder folder;
    const fs::path log = folder / "session.log";
    WriteBytes(log, "first line\n");
    // A fresh opening starts at offset 0; only O_APPEND puts the words after "first line" instead
    // of over it.
    const int appending = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    SaveNewBytes("/dev/fd/" + std::to_string(appending));
    ::close(appending);
    EXPECT_EQ(ReadBytes(log), std::string("first line\n") + kNewBytes);
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"session.log"});
}

TEST(SaveTargetsTest, AClosedDescriptorCannotBeCreated)
{
    // The number is free again after the close, and nothing here opens another descriptor before
    // the save.
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(fd);
    const std::string path = "/dev/fd/" + std::to_string(fd);
    try {
        SaveNewBytes(path);
        ADD_FAILURE() << "the save to a closed descriptor succeeded";
    } catch (const SaveError& error) {
        EXPECT_EQ(error.what(), "Cannot create file " + path);
        EXPECT_EQ(error.Reason(), "Bad file descriptor");
    }
}

TEST(SaveTargetsTest, APathAsLongAsTheSystemTakesIsSaved)
{
    const testing::TempFolder folder;
    fs::path path = folder.Path();
    constexpr std::size_t kLongest = PATH_MAX - 1; // and its final zero byte
    constexpr std::size_t kLongestName = 255;
    while (path.string().size() + 1 + kLongestName < kLongest) {
        // With PATH_MAX 4096, kLongest is 4095 and folders are added while the path is under 3839.
        // From 3638, 200 letters and a slash give 3839; from 3700, 139 letters give 3840. The last
        // name then takes 255 or 254 letters, within its own limit.
        path /= std::string(
            std::min<std::size_t>(200, kLongest - path.string().size() - 1 - kLongestName), 'd');
    }
    fs::create_directories(path);
    path /= std::string(kLongest - path.string().size() - 1, 'w');
    ASSERT_EQ(path.string().size(), kLongest);
    for (int round = 0; round < 2; ++round) { // made, then replaced
        SaveNewBytes(path);
        EXPECT_EQ(ReadBytes(path), kNewBytes);
        EXPECT_EQ(NamesIn(path.parent_path()).size(), 1U);
    }
}

TEST(SaveTargetsTest, ThePathInTheMessageStaysOnOneLine)
{
    const testing::TempFolder folder;
    const fs::path path = folder / "no\nsuch\x1b[2Jfolder" / "w\xc3\xb6rds\t.txt";
    try {
        SaveNewBytes(path);
        ADD_FAILURE() << "the save succeeded";
    } catch (const SaveError& error) {
        // The newline, escape byte and tab come out as visible escapes, while the two UTF-8 bytes
        // of the accented letter stay as they are.
        EXPECT_EQ(error.what(),
            "Cannot create file " + folder.Path().string() + "/no\\nsuch\\x1b[2Jfolder/w\xc3\xb6rds\\t.txt");
        EXPECT_EQ(error.Reason(), "No such file or directory");
    }
}

} // namespace
} // namespace halvane
