#include "wordgen/word_builder.h"

#include <stdexcept>

namespace halvane {

void WordBuilder::Overflow(std::size_t appended)
{
    m_size -= appended;
    throw std::length_error("WordBuilder: word longer than the builder holds");
}

} // namespace halvane
