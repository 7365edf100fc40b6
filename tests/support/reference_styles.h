#pragma once

// The three styles written out a second time, independently of wordgen/: every table with its
// entries in order and their weights, and every shape as a line of slot symbols in draw order.
// Tests check the program's tables against these and recognise made words with them.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace halvane::testing::reference {

struct Entry {
    std::string_view text;
    std::uint32_t weight = 1;
};

struct Table {
    std::string_view name;
    std::string_view symbol; // how the shapes below name it
    bool weighted = false;
    std::vector<Entry> entries;

    [[nodiscard]] std::uint32_t DrawRange() const
    {
        std::uint32_t total = 0;
        for (const Entry& entry : entries) {
            total += entry.weight;
        }
        return total;
    }
};

inline Table Uniform(
    std::string_view name, std::string_view symbol, std::initializer_list<std::string_view> texts)
{
    Table table{name, symbol, false, {}};
    for (const std::string_view text : texts) {
        table.entries.push_back({text, 1});
    }
    return table;
}

// A shape is a line of symbols: a table's symbol is one pick from it, a quoted text is fixed.
using ShapeLine = std::string_view;

struct Grammar {
    std::vector<const Table*> tables;
    // Zhor: the part's shapes in draw order, consonant-led then vowel-led; 1 … maxParts parts.
    std::vector<ShapeLine> consonantLed;
    std::vector<ShapeLine> vowelLed;
    std::uint32_t maxParts = 0;
    // Lumai: whole-word shapes indexed by the sum of two Draw(6).
    std::vector<ShapeLine> wordShapes;
};

// ---- Zhor canon
inline const Table CanonInitial = Uniform("CanonInitial", "I", {"Ch", "S", "T", "K"});
inline const Table CanonVowel = Uniform("CanonVowel", "V", {"a", "ee", "o", "oo"});
inline const Table CanonMedial
    = Uniform("CanonMedial", "M", {"ch", "h", "k", "n", "rr", "s", "ss", "tch", "tk"});
inline const Table CanonFinalConsonant = Uniform("CanonFinalConsonant", "Fc", {"h", "n", "r", "rr", "s"});
inline const Table CanonFinalVowel = Uniform("CanonFinalVowel", "Fv", {"a", "o"});

inline const Grammar Canon{
    {&CanonInitial, &CanonVowel, &CanonMedial, &CanonFinalConsonant, &CanonFinalVowel},
    {"I Fv", "I V Fc", "I V M Fv", "I V M V Fc", "I V M V M Fv"},
    {"'A' Fc", "'A' M Fv", "'A' M V Fc", "'A' M V M Fv", "'A' M V M V Fc"},
    3,
    {},
};

// ---- Zhor extended
inline const Table ExtendedInitial = Uniform("ExtendedInitial", "I", {"Ch", "H", "K", "N", "S", "T", "Tch"});
inline const Table ExtendedLeadVowel = Uniform("ExtendedLeadVowel", "L", {"A", "E", "O"});
inline const Table ExtendedMedial
    = Uniform("ExtendedMedial", "M", {"ch", "h", "k", "n", "rr", "s", "ss", "tch", "tk"});
inline const Table ExtendedVowel = Uniform("ExtendedVowel", "V", {"a", "aa", "e", "ee", "o", "oo"});

inline const Grammar Extended{
    {&ExtendedInitial, &ExtendedLeadVowel, &ExtendedMedial, &ExtendedVowel},
    {"I V", "I V M", "I V M V", "I V M V M", "I V M V M V"},
    {"L M", "L M V", "L M V M", "L M V M V", "L M V M V M"},
    4,
    {},
};

// ---- Lumai
inline const Table LumaiConsonant{"LumaiConsonant", "C", true, {{"l", 4}, {"s", 4}, {"h", 2}}};
inline const Table LumaiVowel{"LumaiVowel", "V", true,
    {{"a", 6}, {"aa", 1}, {"ae", 2}, {"ai", 4}, {"e", 2}, {"ee", 2}, {"ei", 1}, {"ea", 1}, {"eo", 1},
        {"i", 1}, {"ii", 2}, {"o", 3}, {"oo", 4}, {"oa", 3}, {"ou", 3}}};

inline const Grammar Lumai{
    {&LumaiConsonant, &LumaiVowel},
    {},
    {},
    0,
    {"V", "C V", "V C", "C V '-' V", "V '-' V", "V '-' V '-' V", "V '-' V '-' V '-' V", "V C V", "C V C",
        "V '-' V C V", "V '-' V '-' V C V"},
};

// One slot of a shape line: a pick from a table, or a fixed text when there is no table.
struct ShapeSlot {
    const Table* table = nullptr;
    std::string_view fixed;
};

// The slots of a shape line; throws std::logic_error for a symbol none of the tables has.
inline std::vector<ShapeSlot> SlotsOf(const std::vector<const Table*>& tables, ShapeLine line)
{
    std::vector<ShapeSlot> slots;
    while (!line.empty()) {
        const std::size_t end = std::min(line.find(' '), line.size());
        const std::string_view token = line.substr(0, end);
        line.remove_prefix(std::min(end + 1, line.size()));
        if (token.size() >= 2 && token.front() == '\'' && token.back() == '\'') {
            slots.push_back({nullptr, token.substr(1, token.size() - 2)});
            continue;
        }
        const auto found = std::find_if(
            tables.begin(), tables.end(), [&](const Table* table) { return table->symbol == token; });
        if (found == tables.end()) {
            throw std::logic_error("no table for the shape symbol " + std::string(token));
        }
        slots.push_back({*found, {}});
    }
    return slots;
}

// The chance of the Lumai shape s: two six-sided draws summing to s.
inline double LumaiShapeChance(std::size_t s)
{
    const auto distance = s > 5 ? s - 5 : 5 - s;
    return static_cast<double>(6 - distance) / 36.0;
}

} // namespace halvane::testing::reference
