#pragma once

#include "wordgen/random_source.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace halvane::testing {

// A random source that walks every possible sequence of draws, one sequence per run of the
// code under test: the first run draws all zeros, and Advance() moves to the next sequence
// like an odometer whose wheels are the draws the last run took.
//
//     WalkingSource source;
//     do { seen.insert(MakeLumaiWordOf<LumaiShapes>(source)); } while (source.Advance());
class WalkingSource {
public:
    // Moves to the next sequence; false when every sequence has been walked.
    bool Advance()
    {
        m_wheels.resize(m_taken);
        m_taken = 0;
        while (!m_wheels.empty() && ++m_wheels.back().value == m_wheels.back().range) {
            m_wheels.pop_back();
        }
        return !m_wheels.empty();
    }

    std::uint32_t Draw(std::uint32_t n)
    {
        if (n == 0) {
            throw std::invalid_argument("WalkingSource: Draw(0)");
        }
        if (m_taken == m_wheels.size()) {
            m_wheels.push_back({0, n});
        } else if (m_wheels[m_taken].range != n) {
            // The same choices so far must lead to the same draws.
            throw std::logic_error("WalkingSource: the code under test draws differently on the same path");
        }
        return m_wheels[m_taken++].value;
    }

private:
    struct Wheel {
        std::uint32_t value;
        std::uint32_t range;
    };

    std::vector<Wheel> m_wheels;
    std::size_t m_taken = 0;
};

} // namespace halvane::testing
