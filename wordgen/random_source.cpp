/*
 * Sets up the generator's state. The constructors chain to the one that takes a stream, which
 * fixes the increment before seeding, because seeding already steps the generator with it.
 */
#include "wordgen/random_source.h"

#include <chrono>
#include <random>
#include <stdexcept>

namespace halvane {
namespace {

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
    : RandomSource(seed, kDefaultStream)
{
}

RandomSource::RandomSource(std::uint64_t seed, std::uint64_t stream)
{
    // The low bit keeps the increment odd, which the generator needs for its full period; the
    // shift drops the stream's top bit.
    m_generator.m_increment = (stream << 1U) | 1U;
    Seed(seed);
}

void RandomSource::Seed()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    Seed(static_cast<std::uint64_t>(ticks) ^ EntropyBits());
}

void RandomSource::Seed(std::uint64_t seed)
{
    // Starting from 0 forgets earlier draws, so reseeding with the same value repeats the
    // sequence.
    m_generator.m_state = 0;
    NextBits();
    m_generator.m_state += seed;
    NextBits();
}

void RandomSource::Generator::ThrowEmptyRange()
{
    throw std::invalid_argument("RandomSource::Draw: the range must hold at least one value");
}

} // namespace halvane
