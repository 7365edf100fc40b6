#pragma once

#include "listengine/padded_words.h"
#include "memory/large_block.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace halvane {

// Hands each of the count words in store to visit in list order (CompareWords), a part of the
// store at a time. The parts are sorted in room's memory, which is written over and grown where
// a part needs more. Large stores are sorted on two threads.
void VisitInListOrder(const PaddedWords& store, std::size_t count, LargeBlock& room,
    const std::function<void(std::string_view)>& visit);

} // namespace halvane
