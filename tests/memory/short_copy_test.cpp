#include "memory/short_copy.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace halvane {
namespace {

// Every size a word can have and a few past it: the bytes arrive whole, in place, and nothing
// around the destination is touched, whatever the pieces' overlaps.
TEST(ShortCopyTest, CopiesExactlyTheBytesAskedFor)
{
    constexpr std::size_t kGuard = 16;
    for (std::size_t size = 0; size <= 80; ++size) {
        SCOPED_TRACE(size);
        std::string from(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            from[i] = static_cast<char>('A' + i % 26);
        }
        std::string to(kGuard + size + kGuard, '#');
        CopyShort(to.data() + kGuard, from.data(), size);
        EXPECT_EQ(to, std::string(kGuard, '#') + from + std::string(kGuard, '#'));
    }
}

} // namespace
} // namespace halvane
