#include "wordgen/random_source.h"

#include <chrono>
#include <random>
#include <stdexcept>

namespace halvane {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// PCG32's default stream; fixed so that a seed alone decides the sequence.
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
constexpr std::uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;

std::uint64_t EntropyBits()
{
    try {
        std::random_device device;
        return (std::uint64_t{device()} << 32) ^ device();
    } catch (const std::exception&) {
        return 0; // no entropy source on this system: the clock alone must do
    }
}

} // namespace

RandomSource::RandomSource()
    : RandomSource(kDefaultSeed)
{
}

RandomSource::RandomSource(std::uint64_t seed)
{
    Seed(seed);
}

void RandomSource::Seed()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    Seed(static_cast<std::uint64_t>(ticks) ^ EntropyBits());
}

void RandomSource::Seed(std::uint64_t seed)
{
    m_state = 0;
    Next();
    m_state += seed;
    Next();
}

std::uint32_t RandomSource::Next()
{
    const std::uint64_t old = m_state;
    m_state = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    return (xorShifted >> rotation) | (xorShifted << ((0U - rotation) & 31U));
}

std::uint32_t RandomSource::Draw(std::uint32_t n)
{
    if (n == 0) {
        throw std::invalid_argument("RandomSource::Draw: the range must hold at least one value");
    }
    // Lemire's method: the high half of a 32x32 product is the draw; the few low halves that
    // would favour some results over others are rejected.
    std::uint64_t product = std::uint64_t{Next()} * n;
    auto low = static_cast<std::uint32_t>(product);
    if (low < n) {
        const std::uint32_t threshold = (0U - n) % n; // 2^32 mod n
        while (low < threshold) {
            product = std::uint64_t{Next()} * n;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32U);
}

} // namespace halvane
