#pragma once

#include "memory/large_pages.h"
#include "memory/room_for_one_more.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace halvane {

// Append-only storage of T in chunks of one large page each: what is stored never moves, and
// taking room allocates only when a chunk is full. A position counts elements from the start
// of the first chunk; room taken together always lies in one chunk.
template <class T> class LargeChunks {
public:
    static constexpr std::size_t kChunkElements = kLargePage / sizeof(T);

    LargeChunks() = default;
    // A moved-from store is empty and takes new room.
    LargeChunks(LargeChunks&& other) noexcept
        : m_chunks(std::exchange(other.m_chunks, {}))
        , m_used(std::exchange(other.m_used, {}))
        , m_usedInLast(std::exchange(other.m_usedInLast, kChunkElements))
    {
    }
    LargeChunks& operator=(LargeChunks&& other) noexcept
    {
        m_chunks = std::exchange(other.m_chunks, {});
        m_used = std::exchange(other.m_used, {});
        m_usedInLast = std::exchange(other.m_usedInLast, kChunkElements);
        return *this;
    }
    LargeChunks(const LargeChunks&) = delete;
    LargeChunks& operator=(const LargeChunks&) = delete;
    ~LargeChunks() = default;

    // Whether count elements (at most kChunkElements) would go into the last chunk, with no new one.
    [[nodiscard]] bool FitsInLast(std::size_t count) const noexcept
    {
        return count <= kChunkElements - m_usedInLast;
    }

    // Room for count elements (at most kChunkElements), uninitialised; returns the position of
    // the first. Throws std::bad_alloc, changing nothing, when a new chunk cannot be had.
    std::size_t Take(std::size_t count)
    {
        if (!FitsInLast(count)) {
            // Room in both lists first, so that a failure leaves the store as it was.
            ReserveOneMore(m_chunks);
            ReserveOneMore(m_used);
            Chunk chunk(static_cast<T*>(AllocateLargePage()));
            if (!m_chunks.empty()) {
                m_used.push_back(m_usedInLast);
            }
            m_chunks.push_back(std::move(chunk));
            m_usedInLast = 0;
        }
        const std::size_t position = (m_chunks.size() - 1) * kChunkElements + m_usedInLast;
        m_usedInLast += count;
        return position;
    }

    [[nodiscard]] T* At(std::size_t position) noexcept
    {
        return m_chunks[position / kChunkElements].get() + position % kChunkElements;
    }
    [[nodiscard]] const T* At(std::size_t position) const noexcept
    {
        return m_chunks[position / kChunkElements].get() + position % kChunkElements;
    }

    [[nodiscard]] std::size_t Chunks() const noexcept { return m_chunks.size(); }
    // Elements taken in the chunk.
    [[nodiscard]] std::size_t UsedIn(std::size_t chunk) const noexcept
    {
        return chunk + 1 == m_chunks.size() ? m_usedInLast : m_used[chunk];
    }

    // Frees every chunk; allocates nothing.
    void Clear() noexcept
    {
        m_chunks.clear();
        m_used.clear();
        m_usedInLast = kChunkElements;
    }

private:
    struct FreeChunk {
        void operator()(T* chunk) const noexcept { FreeLargePage(chunk); }
    };
    using Chunk = std::unique_ptr<T[], FreeChunk>;

    std::vector<Chunk> m_chunks;
    std::vector<std::size_t> m_used;           // elements taken in each chunk but the last
    std::size_t m_usedInLast = kChunkElements; // no chunk yet: the first Take() makes one
};

} // namespace halvane
