#pragma once

#include "wordgen/draw_source.h"
#include "wordgen/random_source.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace halvane::testing {

// A random source that plays back a fixed list of draws, so that a test can pin every choice a
// maker makes. Each scripted value names the range it expects: a draw from a different range,
// a value outside its range, or a draw past the end of the script fails the test by throwing.
class ScriptedSource {
public:
    struct Step {
        std::uint32_t range; // the n of Draw(n) this step answers
        std::uint32_t value;
    };

    ScriptedSource(std::initializer_list<Step> steps)
        : ScriptedSource(std::vector<Step>(steps))
    {
    }
    explicit ScriptedSource(std::vector<Step> steps)
        : m_steps(std::move(steps))
    {
    }

    std::uint32_t Draw(std::uint32_t n)
    {
        if (m_next >= m_steps.size()) {
            throw std::logic_error(
                "ScriptedSource: Draw(" + std::to_string(n) + ") past the end of the script");
        }
        const Step step = m_steps[m_next++];
        if (step.range != n || step.value >= n) {
            throw std::logic_error("ScriptedSource: step " + std::to_string(m_next - 1) + " expected Draw("
                + std::to_string(step.range) + ") but got Draw(" + std::to_string(n) + ")");
        }
        return step.value;
    }

    // True when every scripted draw was taken.
    [[nodiscard]] bool Finished() const { return m_next == m_steps.size(); }
    [[nodiscard]] std::size_t Taken() const { return m_next; }

private:
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
};

// Counts the draws it passes on to a real source.
class CountingSource {
public:
    explicit CountingSource(std::uint64_t seed)
        : m_real(seed)
    {
    }

    std::uint32_t Draw(std::uint32_t n)
    {
        ++m_draws;
        return m_real.Draw(n);
    }

    [[nodiscard]] std::size_t Draws() const { return m_draws; }

private:
    RandomSource m_real;
    std::size_t m_draws = 0;
};

static_assert(DrawSource<ScriptedSource> && DrawSource<CountingSource>);

} // namespace halvane::testing
