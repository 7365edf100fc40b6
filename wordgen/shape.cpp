#include "wordgen/shape.h"

namespace halvane {

void AppendShape(const Shape& shape, RandomSource& source, WordBuilder& out)
{
    for (const Slot& slot : shape) {
        out.Append(slot.table != nullptr ? slot.table->Pick(source) : slot.text);
    }
}

void AppendDrawnShape(const ShapeList& shapes, RandomSource& source, WordBuilder& out)
{
    AppendShape(shapes[source.Draw(static_cast<std::uint32_t>(shapes.size()))], source, out);
}

std::string MakeDrawnShape(const ShapeList& shapes, RandomSource& source)
{
    WordBuilder out;
    AppendDrawnShape(shapes, source, out);
    return out.Take();
}

} // namespace halvane
