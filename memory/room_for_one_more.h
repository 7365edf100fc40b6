#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace halvane {

// Makes room for one more element, growing as push_back would, so that the next push_back or
// insert cannot fail. Throws std::bad_alloc, changing nothing, when the room cannot be had.
template <class T, class Allocator> void ReserveFor(std::vector<T, Allocator>& vector, std::size_t size);
template <class T, class Allocator> void ReserveOneMore(std::vector<T, Allocator>& vector)
{
    ReserveFor(vector, vector.size() + 1);
}

// Makes room for `size` elements in all, growing as push_back would.
template <class T, class Allocator> void ReserveFor(std::vector<T, Allocator>& vector, std::size_t size)
{
    if (size > vector.capacity()) {
        vector.reserve(std::max({std::size_t{8}, vector.capacity() * 2, size}));
    }
}

} // namespace halvane
