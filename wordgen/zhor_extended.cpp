/*
 * Runs the extended grammar on the generator that the source provides, either appending to the
 * caller's builder or returning a new word.
 */
#include "wordgen/zhor_extended.h"

namespace halvane {

[[gnu::flatten]] void AppendZhorExtendedWord(RandomSource& source, WordBuilder& out)
{
    source.WithGenerator(
        [&](RandomSource::Generator& generator) { AppendZhorWord<ExtendedGrammar>(generator, out); });
}

Word MakeZhorExtendedWord(RandomSource& source)
{
    return MakeWithAppender<AppendZhorExtendedWord>(source);
}

} // namespace halvane
