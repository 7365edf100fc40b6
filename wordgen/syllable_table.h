#pragma once

#include "wordgen/draw_source.h"
#include "wordgen/piece.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string_view>

namespace halvane {

// A constant, ordered list of letter groups that a word maker picks from.
//
// A uniform table gives every entry the same chance; a weighted one maps a draw over the
// total weight to entries by consecutive ranges in table order (weights 4, 4, 2: draws 0-3
// pick the first entry, 4-7 the second, 8-9 the third). Either way one pick is one draw.
//
// Tables are made at compile time, so that a maker's picks compile to constant ranges and
// constant addresses; they are small and hold their entries in place.
class SyllableTable {
public:
    // Every draw value gets its entry looked up in advance.
    static constexpr std::uint32_t kMaxDrawRange = 64;
    static constexpr std::size_t kMaxEntries = 32;

    struct Entry {
        std::string_view text;
        std::uint32_t weight = 1;
    };

    // Throws std::invalid_argument (a compile error where the table is a constant) for an empty
    // table, an empty entry or one longer than Piece::kMaxSize, a zero weight, more than
    // kMaxEntries entries, or a draw range over kMaxDrawRange.
    static constexpr SyllableTable Uniform(std::initializer_list<std::string_view> texts)
    {
        SyllableTable table;
        for (const std::string_view text : texts) {
            table.Add({text, 1});
        }
        table.Finish(true);
        return table;
    }
    static constexpr SyllableTable Weighted(std::initializer_list<Entry> entries)
    {
        SyllableTable table;
        for (const Entry& entry : entries) {
            table.Add(entry);
        }
        table.Finish(false);
        return table;
    }

    // One draw over the table: Draw(Size()) when uniform, Draw(TotalWeight()) when weighted.
    template <DrawSource Source> [[nodiscard]] const Piece& Pick(Source& source) const
    {
        // Draw() keeps its result below the range, so the lookup needs no check.
        return m_pieceOfDraw[source.Draw(m_drawRange)];
    }

    // The entry that the draw value r (0 … DrawRange()-1) picks.
    // Throws std::out_of_range for a draw value outside the range.
    [[nodiscard]] constexpr std::string_view EntryForDraw(std::uint32_t r) const
    {
        if (r >= m_drawRange) {
            throw std::out_of_range("SyllableTable: draw value outside the table's range");
        }
        return m_pieceOfDraw[r].Text();
    }

    // The n of the Draw(n) that one pick takes.
    [[nodiscard]] constexpr std::uint32_t DrawRange() const noexcept { return m_drawRange; }

    [[nodiscard]] constexpr bool IsUniform() const noexcept { return m_uniform; }
    [[nodiscard]] constexpr std::size_t Size() const noexcept { return m_size; }
    [[nodiscard]] constexpr std::uint32_t TotalWeight() const noexcept { return m_totalWeight; }
    [[nodiscard]] constexpr std::span<const Entry> Entries() const noexcept
    {
        return {m_entries.data(), m_size};
    }
    // The longest entry, in characters.
    [[nodiscard]] constexpr std::size_t LongestEntry() const noexcept
    {
        std::size_t longest = 0;
        for (std::size_t i = 0; i < m_size; ++i) {
            longest = m_entries[i].text.size() > longest ? m_entries[i].text.size() : longest;
        }
        return longest;
    }

private:
    constexpr SyllableTable() = default;

    constexpr void Add(const Entry& entry)
    {
        if (entry.text.empty() || entry.text.size() > Piece::kMaxSize || entry.weight == 0) {
            throw std::invalid_argument(
                "SyllableTable: entries must hold one to eight characters and a positive weight");
        }
        if (m_size == kMaxEntries) {
            throw std::invalid_argument("SyllableTable: the table has too many entries");
        }
        m_entries[m_size++] = entry;
    }

    // A uniform table maps draw i to entry i; a weighted one gives each entry as many
    // consecutive draw values as its weight, in table order.
    constexpr void Finish(bool uniform)
    {
        if (m_size == 0) {
            throw std::invalid_argument("SyllableTable: a table needs at least one entry");
        }
        m_uniform = uniform;
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < m_size; ++i) {
            total += m_entries[i].weight;
        }
        const std::uint64_t range = uniform ? m_size : total;
        if (range > kMaxDrawRange) {
            throw std::invalid_argument("SyllableTable: the table is too large");
        }
        m_totalWeight = static_cast<std::uint32_t>(total);
        m_drawRange = static_cast<std::uint32_t>(range);
        std::uint32_t r = 0;
        for (std::size_t i = 0; i < m_size; ++i) {
            for (std::uint32_t copy = 0; copy < (uniform ? 1 : m_entries[i].weight); ++copy) {
                m_pieceOfDraw[r++] = Piece(m_entries[i].text);
            }
        }
    }

    std::array<Entry, kMaxEntries> m_entries{};
    std::array<Piece, kMaxDrawRange> m_pieceOfDraw{};
    std::size_t m_size = 0;
    std::uint32_t m_drawRange = 0;
    std::uint32_t m_totalWeight = 0;
    bool m_uniform = true;
};

} // namespace halvane
