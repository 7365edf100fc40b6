/*
 * Builds one drawn shape in a fresh builder and returns its text.
 */
#include "wordgen/shape.h"

namespace halvane {

std::string MakeDrawnShape(const ShapeList& shapes, RandomSource& source)
{
    WordBuilder out;
    AppendDrawnShape(shapes, source, out);
    return out.Take();
}

} // namespace halvane
