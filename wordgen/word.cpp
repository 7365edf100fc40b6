/*
 * Joins word parts with hyphens, working out the exact length first so that one reservation is
 * enough.
 */
#include "wordgen/word.h"

namespace halvane {

Word JoinParts(std::span<const std::string> parts)
{
    // Counts the hyphens first; with no parts, size() - 1 would wrap to a huge length.
    std::size_t length = parts.empty() ? 0 : parts.size() - 1;
    for (const std::string& part : parts) {
        length += part.size();
    }
    Word word;
    word.reserve(length);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            word += '-';
        }
        word += parts[i];
    }
    return word;
}

} // namespace halvane
