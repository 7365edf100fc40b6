#pragma once

#include <cstdint>

namespace halvane {

// The program's one source of randomness. Every random choice goes through Draw().
//
// The generator is PCG32 (XSH-RR output over a 64-bit LCG, stream fixed) and a draw is
// mapped to 0 … n-1 with Lemire's multiply-and-reject method, so the same seed gives the
// same draws on every platform and compiler, and every draw is unbiased.
//
// Draw() is virtual so that tests can replace the generator with a scripted list of draws.
class RandomSource {
public:
    // Starts from a fixed seed; call Seed() for a fresh, unpredictable sequence.
    RandomSource();
    explicit RandomSource(std::uint64_t seed);
    virtual ~RandomSource() = default;

    RandomSource(const RandomSource&) = default;
    RandomSource& operator=(const RandomSource&) = default;
    RandomSource(RandomSource&&) = default;
    RandomSource& operator=(RandomSource&&) = default;

    // Seeds from the clock mixed with the system's entropy source.
    void Seed();
    // Seeds with a fixed value: the same value gives the same draws everywhere.
    void Seed(std::uint64_t seed);

    // Returns an integer uniformly distributed over 0 … n-1.
    // Throws std::invalid_argument when n is 0.
    virtual std::uint32_t Draw(std::uint32_t n);

private:
    std::uint32_t Next();

    std::uint64_t m_state = 0;
};

} // namespace halvane
