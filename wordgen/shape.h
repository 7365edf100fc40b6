#pragma once

#include "wordgen/random_source.h"
#include "wordgen/syllable_table.h"
#include "wordgen/word_builder.h"

#include <string>
#include <string_view>
#include <vector>

namespace halvane {

// One slot of a shape: a pick from a table, or a fixed string when there is no table.
struct Slot {
    const SyllableTable* table = nullptr;
    Piece text;
};

// The slots of one part (or, for Lumai, one whole word), filled left to right.
using Shape = std::vector<Slot>;

// The shapes a maker chooses among; a draw of i picks the shape at index i.
using ShapeList = std::vector<Shape>;

inline Slot Pick(const SyllableTable& table)
{
    return {&table, {}};
}
inline Slot Fixed(std::string_view text)
{
    return {nullptr, Piece(text)};
}

// Fills every slot of the shape in order (one draw per table pick) and appends the result.
// Inline, as the two below, so that a maker's loop over parts and slots is one function.
inline void AppendShape(const Shape& shape, RandomSource& source, WordBuilder& out)
{
    for (const Slot& slot : shape) {
        out.Append(slot.table != nullptr ? slot.table->Pick(source) : slot.text);
    }
}

// Draws a shape from the list with Draw(list size), fills it and appends the result.
inline void AppendDrawnShape(const ShapeList& shapes, RandomSource& source, WordBuilder& out)
{
    AppendShape(shapes[source.Draw(static_cast<std::uint32_t>(shapes.size()))], source, out);
}

// Draws a shape from the list and returns it filled.
[[nodiscard]] std::string MakeDrawnShape(const ShapeList& shapes, RandomSource& source);

} // namespace halvane
