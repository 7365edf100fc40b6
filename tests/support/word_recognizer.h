#pragma once

// Decides from the reference tables and shapes alone (not by calling the makers) whether a word
// is one a style can make, and how: which shape each part fills and which entry each slot took.

#include "tests/support/reference_styles.h"
#include "wordgen/style.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvane::testing {

// One slot as a text fills it: the table picked from (none for a fixed text) and the entry.
struct FilledSlot {
    const reference::Table* table = nullptr;
    std::string_view text;
};

// One way a text fills one of a list of shapes.
struct ShapeFill {
    std::size_t shape = 0; // index in the list, which is the draw that chooses it
    std::vector<FilledSlot> slots;
};

class ShapeRecognizer {
public:
    ShapeRecognizer(
        const std::vector<const reference::Table*>& tables, const std::vector<reference::ShapeLine>& lines)
    {
        for (const reference::ShapeLine line : lines) {
            m_shapes.push_back(Prepare(reference::SlotsOf(tables, line)));
        }
    }

    // Every way text fills one of the shapes, in shape order; empty when it fills none.
    [[nodiscard]] std::vector<ShapeFill> Fills(std::string_view text) const
    {
        std::vector<ShapeFill> fills;
        std::vector<FilledSlot> slots;
        for (std::size_t shape = 0; shape < m_shapes.size(); ++shape) {
            Extend(shape, 0, text, slots, fills);
        }
        return fills;
    }

private:
    // A shape's slots, with the shortest and longest text that the slots from each one on can
    // fill, so that a reading that cannot fit is given up at once.
    struct PreparedShape {
        std::vector<reference::ShapeSlot> slots;
        std::vector<std::size_t> shortestFrom;
        std::vector<std::size_t> longestFrom;
    };

    static PreparedShape Prepare(std::vector<reference::ShapeSlot> slots)
    {
        PreparedShape shape{std::move(slots), {}, {}};
        shape.shortestFrom.assign(shape.slots.size() + 1, 0);
        shape.longestFrom.assign(shape.slots.size() + 1, 0);
        for (std::size_t i = shape.slots.size(); i-- > 0;) {
            std::size_t shortest = shape.slots[i].fixed.size();
            std::size_t longest = shortest;
            if (shape.slots[i].table != nullptr) {
                shortest = std::string_view::npos;
                for (const reference::Entry& entry : shape.slots[i].table->entries) {
                    shortest = std::min(shortest, entry.text.size());
                    longest = std::max(longest, entry.text.size());
                }
            }
            shape.shortestFrom[i] = shape.shortestFrom[i + 1] + shortest;
            shape.longestFrom[i] = shape.longestFrom[i + 1] + longest;
        }
        return shape;
    }

    static bool StartsWith(std::string_view whole, std::string_view prefix)
    {
        if (prefix.size() > whole.size()) {
            return false;
        }
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (whole[i] != prefix[i]) {
                return false;
            }
        }
        return true;
    }

    void Extend(std::size_t shape, std::size_t slot, std::string_view rest, std::vector<FilledSlot>& slots,
        std::vector<ShapeFill>& fills) const
    {
        const PreparedShape& prepared = m_shapes[shape];
        if (rest.size() < prepared.shortestFrom[slot] || rest.size() > prepared.longestFrom[slot]) {
            return;
        }
        if (slot == prepared.slots.size()) {
            fills.push_back({shape, slots});
            return;
        }
        const reference::ShapeSlot& current = prepared.slots[slot];
        const auto tryText = [&](std::string_view text) {
            if (StartsWith(rest, text)) {
                slots.push_back({current.table, text});
                Extend(shape, slot + 1, rest.substr(text.size()), slots, fills);
                slots.pop_back();
            }
        };
        if (current.table == nullptr) {
            tryText(current.fixed);
            return;
        }
        for (const reference::Entry& entry : current.table->entries) {
            tryText(entry.text);
        }
    }

    std::vector<PreparedShape> m_shapes;
};

// One part of a Zhor word, read one way.
struct ZhorPartReading {
    bool vowelLed = false;
    ShapeFill fill;
};

class ZhorRecognizer {
public:
    explicit ZhorRecognizer(const reference::Grammar& grammar)
        : m_consonantLed(grammar.tables, grammar.consonantLed)
        , m_vowelLed(grammar.tables, grammar.vowelLed)
        , m_maxParts(grammar.maxParts)
    {
    }

    // The readings of each part, split at the hyphens; nothing when the number of parts is
    // wrong. A part with no reading comes back with an empty list.
    [[nodiscard]] std::optional<std::vector<std::vector<ZhorPartReading>>> Read(std::string_view word) const
    {
        std::vector<std::vector<ZhorPartReading>> parts;
        while (true) {
            const std::size_t hyphen = word.find('-');
            parts.push_back(ReadPart(word.substr(0, hyphen)));
            if (hyphen == std::string_view::npos) {
                break;
            }
            word.remove_prefix(hyphen + 1);
        }
        if (parts.size() > m_maxParts) {
            return std::nullopt;
        }
        return parts;
    }

    [[nodiscard]] bool Makes(std::string_view word) const
    {
        const auto parts = Read(word);
        if (!parts) {
            return false;
        }
        return std::ranges::all_of(*parts, [](const auto& readings) { return !readings.empty(); });
    }

private:
    [[nodiscard]] std::vector<ZhorPartReading> ReadPart(std::string_view part) const
    {
        std::vector<ZhorPartReading> readings;
        for (ShapeFill& fill : m_consonantLed.Fills(part)) {
            readings.push_back({false, std::move(fill)});
        }
        for (ShapeFill& fill : m_vowelLed.Fills(part)) {
            readings.push_back({true, std::move(fill)});
        }
        return readings;
    }

    ShapeRecognizer m_consonantLed;
    ShapeRecognizer m_vowelLed;
    std::size_t m_maxParts;
};

inline const ZhorRecognizer& CanonRecognizer()
{
    static const ZhorRecognizer recognizer(reference::Canon);
    return recognizer;
}

inline const ZhorRecognizer& ExtendedRecognizer()
{
    static const ZhorRecognizer recognizer(reference::Extended);
    return recognizer;
}

inline const ShapeRecognizer& LumaiRecognizer()
{
    static const ShapeRecognizer recognizer(reference::Lumai.tables, reference::Lumai.wordShapes);
    return recognizer;
}

// True when the style's maker can make word.
inline bool IsWordOf(Style style, std::string_view word)
{
    switch (style) {
    case Style::ZhorCanon:
        return CanonRecognizer().Makes(word);
    case Style::ZhorExtended:
        return ExtendedRecognizer().Makes(word);
    case Style::Lumai:
        return !LumaiRecognizer().Fills(word).empty();
    }
    return false;
}

} // namespace halvane::testing
