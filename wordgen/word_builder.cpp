/*
 * Keeps the builder's length error out of line, away from the inline append paths that raise it.
 */
#include "wordgen/word_builder.h"

#include <stdexcept>

namespace halvane {

void WordBuilder::NoRoom()
{
    throw std::length_error("WordBuilder: word longer than the builder holds");
}

} // namespace halvane
