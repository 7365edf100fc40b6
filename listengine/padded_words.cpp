#include "listengine/padded_words.h"

#include "memory/short_copy.h"

#include <stdexcept>

namespace halvane {

PaddedWords::Place PaddedWords::Store(std::string_view word, Unit header)
{
    if (word.size() > kMaxSize) {
        throw std::length_error("PaddedWords: word too long");
    }
    const std::size_t units = UnitsFor(word.size());
    if (!m_units.FitsInLast(units) && m_units.Chunks() >= kMaxChunks) {
        throw std::length_error("PaddedWords: too many words");
    }
    const std::size_t place = m_units.Take(units);
    Unit* const at = m_units.At(place);
    at[units - 1] = 0; // the padding after the last character
    // Characters may be written through any object's bytes.
    CopyShort(reinterpret_cast<char*>(at + 1), word.data(), word.size());
    at[0] = (header & ~kSizeMask) | word.size();
    return static_cast<Place>(place);
}

} // namespace halvane
