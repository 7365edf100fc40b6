#include "wordlist/text_arena.h"

#include "wordlist/room_for_one_more.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace halvane {

TextArena::TextArena(TextArena&& other) noexcept
    : m_chunks(std::exchange(other.m_chunks, {}))
    , m_usedInLast(std::exchange(other.m_usedInLast, kChunkSize))
{
}

TextArena& TextArena::operator=(TextArena&& other) noexcept
{
    m_chunks = std::exchange(other.m_chunks, {});
    m_usedInLast = std::exchange(other.m_usedInLast, kChunkSize);
    return *this;
}

TextArena::Ref TextArena::Store(std::string_view text)
{
    if (text.size() > kMaxSize) {
        throw std::length_error("TextArena: text too long");
    }
    if (text.empty()) {
        return 0; // View() reads no chunk for it
    }
    if (text.size() > kChunkSize - m_usedInLast) {
        // Room in the chunk list first, so that a failure leaves the arena as it was. Left
        // uninitialised, as every byte is written before it is read.
        ReserveOneMore(m_chunks);
        m_chunks.push_back(Chunk(static_cast<char*>(AllocateLarge(kChunkSize))));
        m_usedInLast = 0;
    }
    const std::uint64_t offset = (m_chunks.size() - 1) * kChunkSize + m_usedInLast;
    std::memcpy(m_chunks.back().get() + m_usedInLast, text.data(), text.size());
    m_usedInLast += text.size();
    return offset << kSizeBits | text.size();
}

void TextArena::Clear() noexcept
{
    m_chunks.clear();
    m_usedInLast = kChunkSize;
}

} // namespace halvane
