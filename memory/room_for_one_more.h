#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace halvane {

// Makes room for one more element, growing as push_back would, so that the next push_back or
// insert cannot fail. Throws std::bad_alloc, changing nothing, when the room cannot be had.
template <class T, class Allocator> void ReserveOneMore(std::vector<T, Allocator>& vector)
{
    if (vector.size() == vector.capacity()) {
        vector.reserve(std::max<std::size_t>(8, vector.capacity() * 2));
    }
}

} // namespace halvane
