#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace halvane::bench {

// The three grammars written as tightly as we know how, to measure the program's makers against:
// the same generator, seeding and bounded draws, every shape unrolled at compile time into
// straight-line code over fixed tables, the generator's state in registers, letters written
// straight into the output block. For the same seed they write the same bytes as
// `halvane-words STYLE -s SEED -n COUNT`; nothing here is shared with the program.

enum class FloorStyle { Canon, Extended, Lumai };

// Receives each full block, and the last one.
class FloorOutput {
public:
    virtual ~FloorOutput() = default;
    virtual void Write(std::string_view block) = 0;

protected:
    FloorOutput() = default;
    FloorOutput(const FloorOutput&) = default;
    FloorOutput& operator=(const FloorOutput&) = default;
};

// The size of the blocks given to FloorOutput, as the tool's.
inline constexpr std::size_t kFloorBlockSize = std::size_t{1} << 20;

// Makes count words of the style from the seed, each followed by "\n", into blocks of
// kFloorBlockSize bytes at most.
void WriteFloorWords(FloorStyle style, std::uint64_t seed, std::uint64_t count, FloorOutput& output);

} // namespace halvane::bench
