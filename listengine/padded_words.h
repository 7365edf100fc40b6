#pragma once

#include "memory/large_chunks.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace halvane {

// Words kept one after another in eight-byte units: each word's length in two bytes, then its
// characters, zero-padded to a whole unit. Reading a word as whole units needs no care for its
// end, and a word is found from a 32-bit place with no table of references between. The length
// shares its first unit with the first characters, so a word takes no unit of its own for it.
// Append-only; a stored word never moves; a moved-from store is empty and takes new words.
class PaddedWords {
public:
    using Unit = std::uint64_t;
    // Where a word lies, in units from the start of the store.
    using Place = std::uint32_t;

    static constexpr std::size_t kMaxSize = 0xFFFF;
    static constexpr std::size_t kSizeBytes = 2;
    // The bits of a word's first unit that hold its length.
    static constexpr Unit kSizeBits = std::endian::native == std::endian::little ? Unit{0xFFFF} : Unit{0xFFFF} << 48;

    // Units a word of `size` characters takes.
    static constexpr std::size_t UnitsFor(std::size_t size) noexcept { return (kSizeBytes + size + 7) / 8; }
    // The length of the word laid out at units.
    [[nodiscard]] static std::size_t SizeOf(const Unit* units) noexcept
    {
        std::uint16_t size = 0;
        std::memcpy(&size, units, sizeof size);
        return size;
    }

    // Copies word in. Throws std::length_error for a word longer than kMaxSize or when the
    // places run out, and std::bad_alloc, storing nothing, when memory cannot be had.
    Place Store(std::string_view word);
    // Copies in a word already laid out as stored. Throws as Store does.
    Place StoreUnits(const Unit* units);

    // The word's units; valid until the store is destroyed.
    [[nodiscard]] const Unit* At(Place place) const noexcept { return m_units.At(place); }
    [[nodiscard]] static std::string_view Word(const Unit* units) noexcept
    {
        // Characters may be read through any object's bytes.
        return {reinterpret_cast<const char*>(units) + kSizeBytes, SizeOf(units)};
    }
    [[nodiscard]] std::string_view Word(Place place) const noexcept { return Word(At(place)); }

    // Calls visit(place) for each word, in the order stored.
    template <class Visit> void ForEach(Visit visit) const
    {
        for (std::size_t chunk = 0; chunk < m_units.Chunks(); ++chunk) {
            const std::size_t end = chunk * kChunkUnits + m_units.UsedIn(chunk);
            for (std::size_t place = chunk * kChunkUnits; place < end;) {
                visit(static_cast<Place>(place));
                place += UnitsFor(SizeOf(m_units.At(place)));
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
