#include "listengine/padded_words.h"

#include "memory/short_copy.h"

#include <cstring>
#include <stdexcept>

namespace halvane {

PaddedWords::Place PaddedWords::Store(std::string_view word)
{
    if (word.size() > kMaxSize) {
        throw std::length_error("PaddedWords: word too long");
    }
    const std::size_t units = UnitsFor(word.size());
    const std::size_t place = Take(units);
    Unit* const at = m_units.At(place);
    at[0] = 0;
    at[units - 1] = 0; // the padding after the last character
    const auto size = static_cast<std::uint16_t>(word.size());
    std::memcpy(at, &size, sizeof size);
    // Characters may be written through any object's bytes.
    CopyShort(reinterpret_cast<char*>(at) + kSizeBytes, word.data(), word.size());
    return static_cast<Place>(place);
}

PaddedWords::Place PaddedWords::StoreUnits(const Unit* units)
{
    const std::size_t count = UnitsFor(SizeOf(units));
    const std::size_t place = Take(count);
    // A loop rather than a copy of a size known only when it runs, which would be a call.
    Unit* const at = m_units.At(place);
    for (std::size_t i = 0; i < count; ++i) {
        at[i] = units[i];
    }
    return static_cast<Place>(place);
}

std::size_t PaddedWords::Take(std::size_t count)
{
    if (!m_units.FitsInLast(count) && m_units.Chunks() >= kMaxChunks) {
        throw std::length_error("PaddedWords: too many words");
    }
    return m_units.Take(count);
}

} // namespace halvane
