#pragma once

// Named steps of a save at which a test can stop it, signal it or make it fail. The shipped
// library is built without them: each step is then an empty inline function returning 0, and
// costs nothing. The tests build the library a second time with HALVANE_SAVE_STEPS defined.

namespace halvane {

enum class SaveStep {
    ContentLinked,     // the new content has a name beside the target, before the rename
    KeptCopyMade,      // a complete copy of the old bytes is on disk, the file not yet touched
    OverwriteHalfDone, // half of the new bytes are written over the old ones
    BeforeTruncate,    // all new bytes are written, the file not yet cut to their length
    Restoring,         // the rewrite failed; the old bytes are about to be put back
};

#if defined(HALVANE_SAVE_STEPS)
// Returns 0 to go on, or an errno value that the save then takes as the failure of that step.
using SaveStepHook = int (*)(SaveStep step);
void SetSaveStepHook(SaveStepHook hook);
[[nodiscard]] int AtSaveStep(SaveStep step);
#else
[[nodiscard]] constexpr int AtSaveStep(SaveStep /*step*/)
{
    return 0;
}
#endif

} // namespace halvane
