/*
 * Appends words to large chunks, each as a header unit, then its characters and padding. Store
 * opens a new chunk when the last one lacks room, so no word spans two. The place it returns
 * numbers units across all chunks.
 */
#include "wordlist/padded_words.h"

#include "wordlist/room_for_one_more.h"
#include "wordlist/short_copy.h"

#include <stdexcept>
#include <utility>

namespace halvane {

PaddedWords::PaddedWords(PaddedWords&& other) noexcept
    : m_chunks(std::exchange(other.m_chunks, {}))
    , m_used(std::exchange(other.m_used, {}))
    , m_usedInLast(std::exchange(other.m_usedInLast, kChunkUnits))
{
}

PaddedWords& PaddedWords::operator=(PaddedWords&& other) noexcept
{
    m_chunks = std::exchange(other.m_chunks, {});
    m_used = std::exchange(other.m_used, {});
    // The emptied source counts as having a full last chunk, so its next Store opens one.
    m_usedInLast = std::exchange(other.m_usedInLast, kChunkUnits);
    return *this;
}

PaddedWords::Place PaddedWords::Store(std::string_view word, Unit header)
{
    if (word.size() > kMaxSize) {
        throw std::length_error("PaddedWords: word too long");
    }
    const std::size_t units = UnitsFor(word.size());
    if (units > kChunkUnits - m_usedInLast) {
        if (m_chunks.size() >= (std::size_t{1} << (32 - kChunkBits))) {
            throw std::length_error("PaddedWords: too many words");
        }
        // Room in both lists first, so that a failure leaves the store as it was.
        ReserveOneMore(m_chunks);
        ReserveOneMore(m_used);
        Chunk chunk(static_cast<Unit*>(AllocateLarge(kLargePage)));
        // Records the final fill of the chunk being left; the last chunk's fill is only in
        // m_usedInLast.
        if (!m_chunks.empty()) {
            m_used.push_back(static_cast<std::uint32_t>(m_usedInLast));
        }
        m_chunks.push_back(std::move(chunk));
        m_usedInLast = 0;
    }
    Unit* const at = m_chunks.back().get() + m_usedInLast;
    // Zeroed before the copy, which may write characters into this same unit.
    at[units - 1] = 0; // the padding after the last character
    // Characters may be written through any object's bytes.
    CopyShort(reinterpret_cast<char*>(at + 1), word.data(), word.size());
    at[0] = (header & ~kSizeMask) | word.size();
    // With two chunks and 6 units used in the second, the place is (1 << kChunkBits) + 6.
    const auto place = static_cast<Place>(((m_chunks.size() - 1) << kChunkBits) + m_usedInLast);
    m_usedInLast += units;
    return place;
}

} // namespace halvane
