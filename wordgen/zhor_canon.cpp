#include "wordgen/zhor_canon.h"

namespace halvane {

// Flattened, as the other styles' makers, so that the generator's state stays in registers.
[[gnu::flatten]] void AppendZhorCanonWord(RandomSource& source, WordBuilder& out)
{
    source.WithGenerator(
        [&](RandomSource::Generator& generator) { AppendZhorWord<CanonGrammar>(generator, out); });
}

Word MakeZhorCanonWord(RandomSource& source)
{
    return MakeWithAppender<AppendZhorCanonWord>(source);
}

} // namespace halvane
