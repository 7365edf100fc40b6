#pragma once

#include <cstdint>
#include <type_traits>

namespace halvane {

// The program's one source of randomness. Every random choice goes through Draw().
//
// The generator is PCG32 (XSH-RR output over a 64-bit LCG) and a draw is mapped to 0 … n-1
// with Lemire's multiply-and-reject method, so the same seed gives the same draws on every
// platform and compiler, and every draw is unbiased.
//
// A source is never copied, so that no two parts of the program make the same draws.
class RandomSource {
public:
    // The stream that a seed alone selects.
    static constexpr std::uint64_t kDefaultStream = 721347520444481703ULL;

    // The generator's state and its draws, as a value: a long run of draws on a local copy
    // (see WithGenerator) keeps the state in registers instead of memory.
    class Generator {
    public:
        // Returns an integer uniformly distributed over 0 … n-1.
        // Throws std::invalid_argument when n is 0.
        std::uint32_t Draw(std::uint32_t n)
        {
            // Lemire's method: the high half of a 32x32 product is the draw. Only a low half below
            // n can be one of the few that would favour some results, so only then is it looked
            // at; n - 1 wraps for n = 0, which sends that case there too. With n a constant, as
            // in the makers, the threshold is one too.
            std::uint64_t product = std::uint64_t{NextBits()} * n;
            if (static_cast<std::uint32_t>(product) <= n - 1) [[unlikely]] {
                if (n == 0) {
                    ThrowEmptyRange();
                }
                const std::uint32_t threshold = (0U - n) % n;
                while (static_cast<std::uint32_t>(product) < threshold) {
                    product = std::uint64_t{NextBits()} * n;
                }
            }
            return static_cast<std::uint32_t>(product >> 32U);
        }

        // The generator's next 32-bit output, as pcg32_random() gives it.
        std::uint32_t NextBits() noexcept
        {
            const std::uint64_t old = m_state;
            m_state = old * kMultiplier + m_increment;
            const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
            const auto rotation = static_cast<std::uint32_t>(old >> 59U);
            return (xorShifted >> rotation) | (xorShifted << ((0U - rotation) & 31U));
        }

    private:
        friend class RandomSource;
        static constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;

        [[noreturn]] static void ThrowEmptyRange();

        std::uint64_t m_state = 0;
        std::uint64_t m_increment = 0;
    };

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
    std::uint32_t Draw(std::uint32_t n) { return m_generator.Draw(n); }

    // The generator's next 32-bit output, as pcg32_random() gives it.
    std::uint32_t NextBits() noexcept { return m_generator.NextBits(); }

    // Returns use(generator) for a copy of this source's generator that the compiler can keep in
    // registers, and carries on from where the copy stopped, also when use() throws.
    template <typename Use> auto WithGenerator(Use&& use)
    {
        Generator local = m_generator;
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Use&, Generator&>>) {
                use(local);
                m_generator = local;
            } else {
                auto result = use(local);
                m_generator = local;
                return result;
            }
        } catch (...) {
            m_generator = local;
            throw;
        }
    }

private:
    Generator m_generator;
};

} // namespace halvane
