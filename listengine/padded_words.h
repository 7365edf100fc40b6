#pragma once

#include "memory/large_chunks.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace halvane {

// Words kept one after another in eight-byte units: a header unit, then the word's characters,
// zero-padded to a whole unit. Reading a word as whole units needs no care for its end, and a
// word is found from a 32-bit place with no table of references between. Append-only; a
// stored word never moves; a moved-from store is empty and takes new words.
class PaddedWords {
public:
    using Unit = std::uint64_t;
    // Where a word lies, in units from the start of the store.
    using Place = std::uint32_t;

    // The header's low 16 bits hold the word's length; the caller has the rest.
    static constexpr std::size_t kMaxSize = 0xFFFF;
    static constexpr Unit kSizeMask = kMaxSize;

    // Units a word of `size` characters takes, its header's included.
    static constexpr std::size_t UnitsFor(std::size_t size) noexcept { return 1 + (size + 7) / 8; }

    // Copies word in after a header holding `header` with its low 16 bits replaced by the
    // word's length. Throws std::length_error for a word longer than kMaxSize or when the
    // places run out, and std::bad_alloc, storing nothing, when memory cannot be had.
    Place Store(std::string_view word, Unit header);
    // Copies in a word already laid out as stored: its header, then its characters zero-padded
    // to a whole unit. Throws as Store does.
    Place StoreUnits(const Unit* units);

    // The word's units, its header first; valid until the store is destroyed.
    [[nodiscard]] const Unit* At(Place place) const noexcept { return m_units.At(place); }
    [[nodiscard]] static std::string_view Word(const Unit* units) noexcept
    {
        // Characters may be read through any object's bytes.
        return {reinterpret_cast<const char*>(units + 1), static_cast<std::size_t>(units[0] & kSizeMask)};
    }
    [[nodiscard]] std::string_view Word(Place place) const noexcept { return Word(At(place)); }

    // Calls visit(place) for each word, in the order stored.
    template <class Visit> void ForEach(Visit visit) const
    {
        for (std::size_t chunk = 0; chunk < m_units.Chunks(); ++chunk) {
            const std::size_t end = chunk * kChunkUnits + m_units.UsedIn(chunk);
            for (std::size_t place = chunk * kChunkUnits; place < end;) {
                visit(static_cast<Place>(place));
                place += UnitsFor(static_cast<std::size_t>(*m_units.At(place) & kSizeMask));
            }
        }
    }

private:
    // Room for count units; throws as Store does.
    std::size_t Take(std::size_t count);

    static constexpr std::size_t kChunkUnits = LargeChunks<Unit>::kChunkElements;
    // Places are 32 bits: chunks past this many would have none.
    static constexpr std::uint64_t kMaxChunks = (std::uint64_t{1} << 32) / kChunkUnits;

    LargeChunks<Unit> m_units;
};

} // namespace halvane
