#pragma once

#include "wordgen/piece.h"
#include "wordgen/random_source.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace halvane {

// A constant, ordered list of letter groups that a word maker picks from.
//
// A uniform table gives every entry the same chance; a weighted one maps a draw over the
// total weight to entries by consecutive ranges in table order (weights 4, 4, 2: draws 0-3
// pick the first entry, 4-7 the second, 8-9 the third). Either way one pick is one draw.
class SyllableTable {
public:
    // Tables are small; every draw value gets its entry looked up in advance.
    static constexpr std::uint32_t kMaxDrawRange = 1U << 16U;

    struct Entry {
        std::string_view text;
        std::uint32_t weight = 1;
    };

    // Throws std::invalid_argument for an empty table, an empty entry or one longer than
    // Piece::kMaxSize, a zero weight, or a draw range over kMaxDrawRange.
    static SyllableTable Uniform(std::initializer_list<std::string_view> texts);
    static SyllableTable Weighted(std::initializer_list<Entry> entries);

    // One draw over the table: Draw(Size()) when uniform, Draw(TotalWeight()) when weighted.
    [[nodiscard]] const Piece& Pick(RandomSource& source) const
    {
        // Draw() keeps its result below the range, so the lookup needs no check.
        return m_pieceOfDraw[source.Draw(m_drawRange)];
    }

    // The entry that the draw value r (0 … DrawRange()-1) picks.
    [[nodiscard]] std::string_view EntryForDraw(std::uint32_t r) const;

    // The n of the Draw(n) that one pick takes.
    [[nodiscard]] std::uint32_t DrawRange() const noexcept { return m_drawRange; }

    [[nodiscard]] bool IsUniform() const { return m_uniform; }
    [[nodiscard]] std::size_t Size() const { return m_entries.size(); }
    [[nodiscard]] std::uint32_t TotalWeight() const noexcept { return m_totalWeight; }
    [[nodiscard]] const std::vector<Entry>& Entries() const { return m_entries; }

private:
    SyllableTable(std::vector<Entry> entries, bool uniform);

    std::vector<Entry> m_entries;
    std::vector<Piece> m_pieceOfDraw; // the entry each draw value picks
    std::uint32_t m_drawRange = 0;    // kept beside the pieces: their count would cost a division
    std::uint32_t m_totalWeight = 0;
    bool m_uniform = true;
};

} // namespace halvane
