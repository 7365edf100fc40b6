// The floor is a floor for the tool only if it does the tool's work: for every style, several
// seeds and counts that end inside the first block, on a block boundary's far side and at none,
// both programs must write exactly the same bytes.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// What the program writes to standard output with the arguments.
std::string OutputOf(const std::string& program, const std::string& arguments)
{
    const std::string command = "'" + program + "' " + arguments;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return {};
    }
    std::string output;
    char buffer[1 << 16];
    for (std::size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        output.append(buffer, read);
    }
    return output;
}

TEST(FloorTest, WritesTheToolsBytes)
{
    for (const char* style : {"canon", "extended", "lumai"}) {
        for (const char* seed : {"1", "2", "42", "18446744073709551615"}) {
            // 200000 words of any style fill more than one 1 MiB block.
            for (const char* count : {"0", "1", "200000"}) {
                const std::string arguments = std::string(style) + " -n " + count + " -s " + seed;
                SCOPED_TRACE(arguments);
                const std::string tool = OutputOf(HALVANE_WORDS_PATH, arguments);
                const std::string floor = OutputOf(HALVANE_WORDS_FLOOR_PATH, arguments);
                EXPECT_EQ(tool.size(), floor.size());
                EXPECT_TRUE(tool == floor);
                if (std::string(count) == "200000") {
                    EXPECT_GT(tool.size(), std::size_t{1} << 20U);
                }
            }
        }
    }
}

TEST(FloorTest, RefusesWhatItCannotRead)
{
    for (const char* arguments :
        {"", "canon -n 5", "canon -n x -s 1", "haiku -n 1 -s 1", "canon lumai -n 1 -s 1"}) {
        SCOPED_TRACE(arguments);
        const std::string command
            = "'" HALVANE_WORDS_FLOOR_PATH "' " + std::string(arguments) + " 2>/dev/null";
        EXPECT_NE(std::system(command.c_str()), 0);
    }
}

} // namespace
