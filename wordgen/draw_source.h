#pragma once

// Apart from random_source.h, which Qt's moc reads through the window's headers and which
// therefore holds no concept.

#include <concepts>
#include <cstdint>

namespace halvane {

// What the word makers draw from: Draw(n) returns an integer in 0 … n-1. The program passes its
// RandomSource's generator; tests pass sources that play back scripted draws. The makers are
// templates over it, so that the program's draws go straight to the generator.
template <typename Source>
concept DrawSource = requires(Source& source, std::uint32_t n)
{
    {
        source.Draw(n)
        } -> std::same_as<std::uint32_t>;
};

} // namespace halvane
