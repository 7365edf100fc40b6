/*
 * Builds the expanded table behind a syllable pick. Both factories hand their entries to one
 * constructor, which checks them and then lays out one piece per draw value, so that a draw is
 * resolved by a single index rather than a search over weights.
 */
#include "wordgen/syllable_table.h"

#include <stdexcept>

namespace halvane {

SyllableTable SyllableTable::Uniform(std::initializer_list<std::string_view> texts)
{
    std::vector<Entry> entries;
    entries.reserve(texts.size());
    for (const std::string_view text : texts) {
        entries.push_back({text, 1});
    }
    return {std::move(entries), true};
}

SyllableTable SyllableTable::Weighted(std::initializer_list<Entry> entries)
{
    return {std::vector<Entry>(entries), false};
}

SyllableTable::SyllableTable(std::vector<Entry> entries, bool uniform)
    : m_entries(std::move(entries))
    , m_uniform(uniform)
{
    if (m_entries.empty()) {
        throw std::invalid_argument("SyllableTable: a table needs at least one entry");
    }
    // Summed in 64 bits, so that large 32-bit weights cannot wrap round and slip under the range
    // limit.
    std::uint64_t total = 0;
    for (const Entry& entry : m_entries) {
        if (entry.text.empty() || entry.text.size() > Piece::kMaxSize || entry.weight == 0) {
            throw std::invalid_argument(
                "SyllableTable: entries must hold one to eight characters and a positive weight");
        }
        total += entry.weight;
    }
    const std::uint64_t range = m_uniform ? m_entries.size() : total;
    // Must come before the narrowing casts. Uniform gives each entry weight 1, so there total
    // equals range and this one check covers both casts.
    if (range > kMaxDrawRange) {
        throw std::invalid_argument("SyllableTable: the table is too large");
    }
    m_totalWeight = static_cast<std::uint32_t>(total);
    m_drawRange = static_cast<std::uint32_t>(range);

    // A uniform table maps draw i to entry i; a weighted one gives each entry as many
    // consecutive draw values as its weight, in table order.
    m_pieceOfDraw.reserve(static_cast<std::size_t>(range));
    // Weights 3 and 1 fill draws 0-2 with the first entry and draw 3 with the second; a uniform
    // table of two entries has just draws 0 and 1.
    for (const Entry& entry : m_entries) {
        m_pieceOfDraw.insert(m_pieceOfDraw.end(), m_uniform ? 1 : entry.weight, Piece(entry.text));
    }
}

std::string_view SyllableTable::EntryForDraw(std::uint32_t r) const
{
    if (r >= DrawRange()) {
        throw std::out_of_range("SyllableTable: draw value outside the table's range");
    }
    return m_pieceOfDraw[r].Text();
}

} // namespace halvane
