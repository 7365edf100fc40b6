#include "wordlist/text_arena.h"

#include <cstring>
#include <stdexcept>

namespace halvane {

std::uint64_t TextArena::Store(std::string_view text)
{
    if (text.size() > kChunkSize) {
        throw std::length_error("TextArena: text longer than a chunk");
    }
    if (text.size() > kChunkSize - m_usedInLast) {
        // Left uninitialised, as every byte is written before it is read; not through
        // make_unique_for_overwrite, which the browser build's standard library lacks.
        m_chunks.push_back(std::unique_ptr<char[]>(new char[kChunkSize]));
        m_usedInLast = 0;
    }
    const std::uint64_t offset = (m_chunks.size() - 1) * kChunkSize + m_usedInLast;
    if (!text.empty()) {
        std::memcpy(m_chunks.back().get() + m_usedInLast, text.data(), text.size());
    }
    m_usedInLast += text.size();
    return offset;
}

void TextArena::Clear() noexcept
{
    m_chunks.clear();
    m_usedInLast = kChunkSize;
}

} // namespace halvane
