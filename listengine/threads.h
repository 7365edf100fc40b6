#pragma once

namespace halvane {

// Whether this build can start threads of its own. A build for the browser is made without them,
// and trying would only print a warning on the page's console.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kCanStartThreads = false;
#else
inline constexpr bool kCanStartThreads = true;
#endif

} // namespace halvane
