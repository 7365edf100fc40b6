#pragma once

#include <cstdint>

namespace halvane {

// The program's one source of randomness. Every random choice goes through Draw().
//
// The generator is PCG32 (XSH-RR output over a 64-bit LCG) and a draw is mapped to 0 … n-1
// with Lemire's multiply-and-reject method, so the same seed gives the same draws on every
// platform and compiler, and every draw is unbiased.
//
// A source is never copied: one that a test scripts (see Script) would lose its script in the copy.
class RandomSource {
public:
    // The stream that a seed alone selects.
    static constexpr std::uint64_t kDefaultStream = 721347520444481703ULL;

    // Starts from a fixed seed; call Seed() for a fresh, unpredictable sequence.
    RandomSource();
    explicit RandomSource(std::uint64_t seed);
    // Seeds as PCG32's pcg32_srandom(seed, stream) does: the same pair gives its published output.
    RandomSource(std::uint64_t seed, std::uint64_t stream);
    ~RandomSource() = default;

    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;

    // Seeds from the clock mixed with the system's entropy source.
    void Seed();
    // Seeds with a fixed value, keeping the stream: the same value gives the same draws everywhere.
    void Seed(std::uint64_t seed);

    // Returns an integer uniformly distributed over 0 … n-1.
    // Throws std::invalid_argument when n is 0.
    std::uint32_t Draw(std::uint32_t n)
    {
        if (m_script != nullptr) [[unlikely]] {
            return m_script->ScriptedDraw(n);
        }
        // Lemire's method: the high half of a 32x32 product is the draw. Only a low half below n
        // can be one of the few that would favour some results, so only then is it looked at;
        // n - 1 wraps for n = 0, which sends that case there too.
        const std::uint64_t product = std::uint64_t{NextBits()} * n;
        if (static_cast<std::uint32_t>(product) <= n - 1) [[unlikely]] {
            return DrawNearBias(n, product);
        }
        return static_cast<std::uint32_t>(product >> 32U);
    }

    // The generator's next 32-bit output, as pcg32_random() gives it. Scripts do not see it.
    std::uint32_t NextBits() noexcept
    {
        const std::uint64_t old = m_state;
        m_state = old * kMultiplier + m_increment;
        const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
        const auto rotation = static_cast<std::uint32_t>(old >> 59U);
        return (xorShifted >> rotation) | (xorShifted << ((0U - rotation) & 31U));
    }

    // Draws that a test plays back in place of the generator's, through the constructor below.
    class Script {
    public:
        virtual ~Script() = default;
        virtual std::uint32_t ScriptedDraw(std::uint32_t n) = 0;

    protected:
        Script() = default;
        Script(const Script&) = default;
        Script& operator=(const Script&) = default;
    };

protected:
    // Every Draw() of this source returns script.ScriptedDraw(n); script must outlive the source.
    explicit RandomSource(Script& script) noexcept;

private:
    static constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;

    std::uint32_t DrawNearBias(std::uint32_t n, std::uint64_t product);

    std::uint64_t m_state = 0;
    std::uint64_t m_increment = 0;
    Script* m_script = nullptr;
};

} // namespace halvane
