/*
 * Copies a text into chunk storage and packs its offset and length into the one integer that
 * View() splits again.
 */
#include "wordlist/text_arena.h"

#include <cstring>
#include <stdexcept>

namespace halvane {

TextArena::Ref TextArena::Store(std::string_view text)
{
    if (text.size() > kMaxSize) {
        throw std::length_error("TextArena: text too long");
    }
    if (text.empty()) {
        return 0; // View() reads no chunk for it
    }
    const std::size_t offset = m_chunks.Take(text.size());
    std::memcpy(m_chunks.At(offset), text.data(), text.size());
    // Offset 2 and size 5 give 0x20005.
    return std::uint64_t{offset} << kSizeBits | text.size();
}

} // namespace halvane
