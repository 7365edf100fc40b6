/*
 * Keeps one process-wide hook in an atomic pointer; with none set, each step returns 0 and the
 * save goes on.
 */
#include "filesave/save_steps.h"

#if defined(HALVANE_SAVE_STEPS)

#include <atomic>

namespace halvane {
namespace {
std::atomic<SaveStepHook> g_hook{nullptr};
} // namespace

void SetSaveStepHook(SaveStepHook hook)
{
    g_hook.store(hook);
}

int AtSaveStep(SaveStep step)
{
    const SaveStepHook hook = g_hook.load();
    return hook == nullptr ? 0 : hook(step);
}

} // namespace halvane

#endif
