#if defined(_WIN32)
#define _CRT_RAND_S // rand_s, the system's random source
#endif

#include "filesave/random_name.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__) || defined(__EMSCRIPTEN__)
#include <sys/random.h>
#endif

namespace halvane {
namespace {

std::uint32_t RandomWord()
{
    std::uint32_t word = 0;
#if defined(_WIN32)
    unsigned int value = 0;
    if (::rand_s(&value) == 0) {
        word = value;
    }
#elif defined(__linux__) || defined(__EMSCRIPTEN__)
    if (::getrandom(&word, sizeof word, 0) != static_cast<ssize_t>(sizeof word)) {
        // Only before the system's source is ready at boot: the clock then, and the exclusive
        // create that uses the name still keeps it unique.
        word = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
#else
    word = ::arc4random();
#endif
    return word;
}

} // namespace

std::string RandomHexDigits(int digits)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    std::uint32_t bits = 0;
    for (int i = 0; i < digits; ++i) {
        if (i % 8 == 0) {
            bits = RandomWord();
        }
        text += kDigits[bits & 15U];
        bits >>= 4U;
    }
    return text;
}

} // namespace halvane
