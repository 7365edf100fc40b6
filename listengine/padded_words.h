#pragma once

#include "memory/large_chunks.h"
#include "memory/prefetch.h"
#include "wordgen/word_lines.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace halvane {

// Words kept in eight-byte units: each word's length in two bytes, then its characters,
// zero-padded to a whole unit. Reading a word as whole units needs no care for its end, and a
// word is found from a 32-bit place with no table of references between. The length shares its
// first unit with the first characters, so a word takes no unit of its own for it.
//
// Each word goes into one of kParts parts that its caller chooses, and a part's words lie
// together in blocks of their own, so that walking a part reads only its own memory. Append-only;
// a stored word never moves; a moved-from store is empty and takes new words.
class PaddedWords {
public:
    using Unit = std::uint64_t;
    // Where a word lies, in units from the start of the store.
    using Place = std::uint32_t;

    static constexpr std::size_t kMaxSize = 0xFFFF;
    static constexpr std::size_t kSizeBytes = kUnitLengthBytes; // as the makers lay words out
    static constexpr std::size_t kParts = std::size_t{1} << 15;

    // Units a word of `size` characters takes.
    static constexpr std::size_t UnitsFor(std::size_t size) noexcept { return UnitsForWord(size); }
    // The length of the word laid out at units.
    [[nodiscard]] static std::size_t SizeOf(const Unit* units) noexcept
    {
        std::uint16_t size = 0;
        std::memcpy(&size, units, sizeof size);
        return size;
    }

    // Copies word into the part (below kParts). Throws std::length_error for a word longer than
    // kMaxSize or when the places run out, and std::bad_alloc, storing nothing, when memory
    // cannot be had.
    Place Store(std::string_view word, std::size_t part);
    // Lays word (at most kMaxSize characters) out at `to` as the store keeps it, in
    // UnitsFor(word.size()) units.
    static void LayOut(std::string_view word, Unit* to) noexcept;
    // Copies in a word already laid out as stored. Throws as Store does.
    Place StoreUnits(const Unit* units, std::size_t part);

    // The word's units; valid until the store is destroyed.
    [[nodiscard]] const Unit* At(Place place) const noexcept { return m_units.At(place); }
    [[nodiscard]] static std::string_view Word(const Unit* units) noexcept
    {
        // Characters may be read through any object's bytes.
        return {reinterpret_cast<const char*>(units) + kSizeBytes, SizeOf(units)};
    }
    [[nodiscard]] std::string_view Word(Place place) const noexcept { return Word(At(place)); }

    [[nodiscard]] std::size_t WordsIn(std::size_t part) const noexcept
    {
        const Part* const held = PartHeld(part);
        return held != nullptr ? held->words : 0;
    }
    // Calls visit(place) for each word of the part, in the order stored.
    template <class Visit> void ForEachIn(std::size_t part, Visit visit) const
    {
        const Part* const held = PartHeld(part);
        if (held == nullptr) {
            return;
        }
        for (std::uint32_t block = held->first; block != kNoBlock; block = m_blocks[block].next) {
            // The part's next block lies elsewhere: it is asked for while this one is read.
            if (const std::uint32_t next = m_blocks[block].next; next != kNoBlock) {
                Prefetch(m_units.At(next * kBlockUnits), kBlockUnits * sizeof(Unit));
            }
            VisitBlock(block, visit);
        }
    }

private:
    // A part's words go into blocks this long, one after another, or into one of their own
    // rounded up to whole blocks where a word is longer.
    static constexpr std::size_t kBlockUnits = 256;
    static constexpr std::size_t kChunkUnits = LargeChunks<Unit>::kChunkElements;
    static_assert(kChunkUnits % kBlockUnits == 0 && (kSizeBytes + kMaxSize + 7) / 8 <= kChunkUnits);
    // Places are 32 bits: chunks past this many would have none.
    static constexpr std::uint64_t kMaxChunks = (std::uint64_t{1} << 32) / kChunkUnits;
    static constexpr std::uint32_t kNoBlock = ~std::uint32_t{0};

    struct Block {
        std::uint32_t used = 0;        // units taken, from the block's start
        std::uint32_t room = 0;        // units it has; 0 for one inside another block or left unused
        std::uint32_t next = kNoBlock; // its part's next block
    };
    struct Part {
        std::uint32_t first = kNoBlock;
        std::uint32_t last = kNoBlock;
        std::uint32_t words = 0; // fewer than places
    };

    [[nodiscard]] const Part* PartHeld(std::size_t part) const noexcept
    {
        return part < m_partIndex.size() && m_partIndex[part] != 0 ? &m_parts[m_partIndex[part] - 1]
                                                                   : nullptr;
    }
    // Room for count units in the part; throws as Store does.
    std::size_t Take(std::size_t count, std::size_t part);
    template <class Visit> void VisitBlock(std::size_t block, Visit& visit) const
    {
        const std::size_t start = block * kBlockUnits;
        for (std::size_t place = start; place < start + m_blocks[block].used;) {
            visit(static_cast<Place>(place));
            place += UnitsFor(SizeOf(m_units.At(place)));
        }
    }

    LargeChunks<Unit> m_units;
    std::vector<Block> m_blocks; // by place / kBlockUnits
    // The parts that hold words, in the order given their first; a few hundred of the many
    // there may be, found through a short index.
    std::vector<Part> m_parts;
    std::vector<std::uint16_t> m_partIndex; // by part: 1 + where it is in m_parts, or 0
    static_assert(kParts < 0xFFFF);
};

} // namespace halvane
