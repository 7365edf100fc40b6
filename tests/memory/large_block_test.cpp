#include "memory/large_block.h"
#include "memory/large_pages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace halvane {
namespace {

// Fills the block's bytes with a pattern that tells each place apart.
void Fill(LargeBlock& block)
{
    auto* const bytes = static_cast<std::uint8_t*>(block.Data());
    for (std::size_t i = 0; i < block.Bytes(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
}

// Whether bytes [begin, end) hold the pattern (or zero).
bool Holds(const LargeBlock& block, std::size_t begin, std::size_t end, bool zero)
{
    const auto* const bytes = static_cast<const std::uint8_t*>(block.Data());
    for (std::size_t i = begin; i < end; ++i) {
        if (bytes[i] != (zero ? 0 : static_cast<std::uint8_t>(i * 7 + 1))) {
            return false;
        }
    }
    return true;
}

// A block starts zeroed; resizing keeps the bytes up to the smaller size and zeroes those it
// adds, whether or not the memory moves, across sizes from one byte to several large pages.
TEST(LargeBlockTest, ResizingKeepsTheBytesAndZeroesWhatItAdds)
{
    const std::size_t sizes[] = {1, 4096, 3 * kLargePage + 5, 100, 5 * kLargePage, kLargePage, 7};
    LargeBlock block(sizes[0]);
    EXPECT_TRUE(Holds(block, 0, block.Bytes(), true));
    for (std::size_t i = 1; i < std::size(sizes); ++i) {
        SCOPED_TRACE(sizes[i]);
        Fill(block);
        const std::size_t before = block.Bytes();
        block.Resize(sizes[i]);
        ASSERT_EQ(block.Bytes(), sizes[i]);
        const std::size_t kept = std::min(before, sizes[i]);
        EXPECT_TRUE(Holds(block, 0, kept, false));
        EXPECT_TRUE(Holds(block, kept, sizes[i], true));
    }
    block.Resize(0);
    EXPECT_EQ(block.Bytes(), 0U);
    EXPECT_EQ(block.Data(), nullptr);
    block.Resize(64);
    EXPECT_TRUE(Holds(block, 0, 64, true));

    LargeBlock moved = std::move(block);
    EXPECT_EQ(block.Bytes(), 0U); // NOLINT(bugprone-use-after-move): a moved-from block is empty
    EXPECT_EQ(moved.Bytes(), 64U);
}

#ifdef __linux__
// The system hands out large pages only at aligned addresses: a block of a large page or more
// starts on one, when made and after growing, so that its pages can be large ones.
TEST(LargeBlockTest, ALargeBlockStartsOnALargePage)
{
    const auto onLargePage = [](const LargeBlock& block) {
        return reinterpret_cast<std::uintptr_t>(block.Data()) % kLargePage == 0;
    };
    LargeBlock block(kLargePage);
    EXPECT_TRUE(onLargePage(block));
    for (const std::size_t bytes : {4 * kLargePage, 16 * kLargePage + 12345, 64 * kLargePage}) {
        SCOPED_TRACE(bytes);
        block.Resize(bytes);
        EXPECT_TRUE(onLargePage(block));
    }
    LargeBlock small(4096);
    small.Resize(3 * kLargePage);
    EXPECT_TRUE(onLargePage(small));
}
#endif

// More memory than any address space holds: the block is refused and stays as it was.
TEST(LargeBlockTest, ARefusedResizeChangesNothing)
{
    LargeBlock block(3 * kLargePage);
    Fill(block);
    const void* const data = block.Data();
    EXPECT_THROW(block.Resize(std::size_t{1} << 62), std::bad_alloc);
    EXPECT_EQ(block.Data(), data);
    EXPECT_EQ(block.Bytes(), 3 * kLargePage);
    EXPECT_TRUE(Holds(block, 0, block.Bytes(), false));
    EXPECT_THROW(LargeBlock(std::size_t{1} << 62), std::bad_alloc);
}

} // namespace
} // namespace halvane
