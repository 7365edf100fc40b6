#include "listengine/padded_words.h"

#include "memory/room_for_one_more.h"
#include "memory/short_copy.h"

#include <cstring>
#include <stdexcept>

namespace halvane {

PaddedWords::Place PaddedWords::Store(std::string_view word, std::size_t part)
{
    if (word.size() > kMaxSize) {
        throw std::length_error("PaddedWords: word too long");
    }
    const std::size_t place = Take(UnitsFor(word.size()), part);
    LayOut(word, m_units.At(place));
    return static_cast<Place>(place);
}

void PaddedWords::LayOut(std::string_view word, Unit* to) noexcept
{
    to[0] = 0;
    to[UnitsFor(word.size()) - 1] = 0; // the padding after the last character
    const auto size = static_cast<std::uint16_t>(word.size());
    std::memcpy(to, &size, sizeof size);
    // Characters may be written through any object's bytes.
    CopyShort(reinterpret_cast<char*>(to) + kSizeBytes, word.data(), word.size());
}

PaddedWords::Place PaddedWords::StoreUnits(const Unit* units, std::size_t part)
{
    const std::size_t count = UnitsFor(SizeOf(units));
    const std::size_t place = Take(count, part);
    // A loop rather than a copy of a size known only when it runs, which would be a call.
    Unit* const at = m_units.At(place);
    for (std::size_t i = 0; i < count; ++i) {
        at[i] = units[i];
    }
    return static_cast<Place>(place);
}

std::size_t PaddedWords::Take(std::size_t count, std::size_t part)
{
    if (m_partIndex.empty()) {
        m_partIndex.resize(kParts);
    }
    if (m_partIndex[part] == 0) {
        // An empty part: made before any room is taken, so that a failure leaves the store as
        // it was but for it.
        m_parts.emplace_back();
        m_partIndex[part] = static_cast<std::uint16_t>(m_parts.size());
    }
    Part& into = m_parts[m_partIndex[part] - 1];
    if (into.last != kNoBlock && m_blocks[into.last].room - m_blocks[into.last].used >= count) {
        Block& last = m_blocks[into.last];
        const std::size_t place = into.last * kBlockUnits + last.used;
        last.used += static_cast<std::uint32_t>(count);
        ++into.words;
        return place;
    }
    // A new block, or a run of them for a long word. Room in every list first, so that a
    // failure leaves the store as it was.
    const std::size_t room = (count + kBlockUnits - 1) / kBlockUnits * kBlockUnits;
    if (!m_units.FitsInLast(room) && m_units.Chunks() >= kMaxChunks) {
        throw std::length_error("PaddedWords: too many words");
    }
    // The run ends within the chunk after the last at most.
    ReserveFor(m_blocks, ((m_units.Chunks() + 1) * kChunkUnits) / kBlockUnits);
    const std::size_t start = m_units.Take(room);
    const std::size_t block = start / kBlockUnits;
    // Blocks at the end of a chunk too short for the run are left unused.
    m_blocks.resize(block + room / kBlockUnits);
    m_blocks[block] = {static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(room), kNoBlock};
    if (into.last == kNoBlock) {
        into.first = static_cast<std::uint32_t>(block);
    } else {
        m_blocks[into.last].next = static_cast<std::uint32_t>(block);
    }
    into.last = static_cast<std::uint32_t>(block);
    ++into.words;
    return start;
}

} // namespace halvane
