/*
 * Runs the Lumai maker on a local copy of the source's generator; the form that returns a Word
 * goes through the appender.
 */
#include "wordgen/lumai.h"

namespace halvane {

[[gnu::flatten]] void AppendLumaiWord(RandomSource& source, WordBuilder& out)
{
    source.WithGenerator([&](RandomSource::Generator& generator) {
        out.AppendWritten<LongestFilling(LumaiShapes)>(
            [&](char* at) { return WriteLumaiWord<LumaiShapes>(generator, at); });
    });
}

Word MakeLumaiWord(RandomSource& source)
{
    return MakeWithAppender<AppendLumaiWord>(source);
}

} // namespace halvane
