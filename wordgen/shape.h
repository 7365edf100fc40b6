#pragma once

#include "wordgen/draw_source.h"
#include "wordgen/piece.h"
#include "wordgen/syllable_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace halvane {

// One slot of a shape: a pick from a table, or a fixed string when there is no table.
// `picked` says which apart from the pointer: a constant expression may not compare a table's
// address with null when the compiler checks pointers for null (GCC's sanitizers).
struct Slot {
    const SyllableTable* table = nullptr;
    Piece text;
    bool picked = false;
};

constexpr Slot Pick(const SyllableTable& table)
{
    return {&table, {}, true};
}
constexpr Slot Fixed(std::string_view text)
{
    return {nullptr, Piece(text), false};
}

// The slots of one part (or, for Lumai, one whole word), filled left to right.
class Shape {
public:
    static constexpr std::size_t kMaxSlots = 8;

    constexpr Shape() = default;
    // Throws std::invalid_argument for more than kMaxSlots slots.
    // (Not "slots": Qt makes that word a macro.)
    constexpr Shape(std::initializer_list<Slot> slotList)
    {
        if (slotList.size() > kMaxSlots) {
            throw std::invalid_argument("Shape: more than eight slots");
        }
        for (const Slot& slot : slotList) {
            m_slots[m_size++] = slot;
        }
    }

    [[nodiscard]] constexpr std::size_t size() const noexcept { return m_size; }
    [[nodiscard]] constexpr const Slot& operator[](std::size_t i) const { return m_slots[i]; }
    constexpr Slot& operator[](std::size_t i) { return m_slots[i]; }
    [[nodiscard]] constexpr const Slot* begin() const noexcept { return m_slots.data(); }
    [[nodiscard]] constexpr const Slot* end() const noexcept { return m_slots.data() + m_size; }
    constexpr Slot* begin() noexcept { return m_slots.data(); }
    constexpr Slot* end() noexcept { return m_slots.data() + m_size; }

    // The most characters a filling can have.
    [[nodiscard]] constexpr std::size_t LongestFilling() const
    {
        std::size_t longest = 0;
        for (const Slot& slot : *this) {
            longest += slot.picked ? slot.table->LongestEntry() : slot.text.Size();
        }
        return longest;
    }

private:
    std::array<Slot, kMaxSlots> m_slots{};
    std::size_t m_size = 0;
};

// The shapes a maker chooses among; a draw of i picks the shape at index i.
using ShapeList = std::span<const Shape>;

// The most characters a filling of any of the shapes can have.
constexpr std::size_t LongestFilling(ShapeList shapes)
{
    std::size_t longest = 0;
    for (const Shape& shape : shapes) {
        longest = shape.LongestFilling() > longest ? shape.LongestFilling() : longest;
    }
    return longest;
}

// ---- Filling shapes known at compile time
//
// The makers' shapes are constants, so each is filled by straight-line code: one draw over a
// constant range per pick, one eight-byte copy per piece, no walk over slots at run time.
// A shape list is named by a type `Shapes` whose static member `kList` is a ShapeList constant.
// Each Write… function writes at out, where there must be room for the longest filling plus
// Piece::kMaxSize bytes of padding, and returns the end of what it wrote.

template <typename Shapes, std::size_t shape, std::size_t slot, DrawSource Source>
[[gnu::always_inline]] inline char* WriteSlot(Source& source, char* out)
{
    constexpr const Slot& kSlot = Shapes::kList[shape][slot];
    if constexpr (!kSlot.picked) {
        return kSlot.text.WriteAt(out);
    } else {
        constexpr const SyllableTable& kTable = *kSlot.table;
        return kTable.Pick(source).WriteAt(out);
    }
}

// Fills the shape at index `shape` of the list, slot by slot.
template <typename Shapes, std::size_t shape, DrawSource Source>
[[gnu::always_inline]] inline char* WriteShape(Source& source, char* out)
{
    [&]<std::size_t... slot>(std::index_sequence<slot...>) __attribute__((always_inline))
    {
        ((out = WriteSlot<Shapes, shape, slot>(source, out)), ...);
    }
    (std::make_index_sequence<Shapes::kList[shape].size()>{});
    return out;
}

// Fills the shape at index i, which must be below the list's size.
template <typename Shapes, DrawSource Source>
[[gnu::always_inline]] inline char* WriteShapeAt(std::uint32_t i, Source& source, char* out)
{
    // Comparisons with constants: the compiler chooses a chain of branches or a jump table.
    [&]<std::size_t... shape>(std::index_sequence<shape...>) __attribute__((always_inline))
    {
        (void)((i == shape && ((out = WriteShape<Shapes, shape>(source, out)), true)) || ...);
    }
    (std::make_index_sequence<Shapes::kList.size()>{});
    return out;
}

// Draws a shape from the list with Draw(list size) and fills it.
template <typename Shapes, DrawSource Source>
[[gnu::always_inline]] inline char* WriteDrawnShape(Source& source, char* out)
{
    return WriteShapeAt<Shapes>(source.Draw(static_cast<std::uint32_t>(Shapes::kList.size())), source, out);
}

// The name of a whole shape list that is a constant of its own.
template <const auto& list> struct ShapesOf {
    static constexpr ShapeList kList{list};
};

} // namespace halvane
