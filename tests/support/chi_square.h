#pragma once

// Pearson's chi-square test, for the statistical tests of the random source and the makers.
//
// Those tests draw from a fixed seed, so each gives the same result on every run; the threshold
// is so strict that a correct source would fail it less than once in a billion seeds, while a
// wrong weight, a swapped shape or a biased draw over the sample sizes used fails it by far.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace halvane::testing {

inline constexpr double kStrictPValue = 1e-9;

// The chance that a chi-square variable with the given degrees of freedom is at least x: the
// regularised upper incomplete gamma function Q(degrees / 2, x / 2).
inline double ChiSquareTail(double x, double degrees)
{
    const double a = degrees / 2.0;
    const double z = x / 2.0;
    if (z <= 0.0) {
        return 1.0;
    }
    const double logFactor = a * std::log(z) - z - std::lgamma(a);
    constexpr int kSteps = 10000;
    constexpr double kEpsilon = 1e-15;
    if (z < a + 1.0) {
        // Series for the lower function P; Q = 1 - P.
        double term = 1.0 / a;
        double sum = term;
        for (int n = 1; n < kSteps && term > sum * kEpsilon; ++n) {
            term *= z / (a + n);
            sum += term;
        }
        return 1.0 - sum * std::exp(logFactor);
    }
    // Continued fraction for Q (modified Lentz).
    constexpr double kTiny = 1e-300;
    double b = z + 1.0 - a;
    double c = 1.0 / kTiny;
    double d = 1.0 / b;
    double result = d;
    for (int i = 1; i < kSteps; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        d = std::fabs(d) < kTiny ? kTiny : d;
        c = b + an / c;
        c = std::fabs(c) < kTiny ? kTiny : c;
        d = 1.0 / d;
        const double step = d * c;
        result *= step;
        if (std::fabs(step - 1.0) < kEpsilon) {
            break;
        }
    }
    return std::exp(logFactor) * result;
}

struct ChiSquareResult {
    double statistic = 0;
    double degrees = 0;
    double pValue = 1;
    std::string detail; // observed against expected, cell by cell

    [[nodiscard]] bool Passes() const { return pValue > kStrictPValue; }
};

// Observed counts against the chances of the same cells (summing to 1). Every expected count
// must be large enough for the approximation to hold.
inline ChiSquareResult ChiSquare(std::span<const std::uint64_t> observed, std::span<const double> chances)
{
    if (observed.size() != chances.size() || observed.size() < 2) {
        throw std::logic_error("ChiSquare: need two or more cells, each with its chance");
    }
    std::uint64_t total = 0;
    for (const std::uint64_t count : observed) {
        total += count;
    }
    ChiSquareResult result;
    std::ostringstream detail;
    for (std::size_t i = 0; i < observed.size(); ++i) {
        const double expected = chances[i] * static_cast<double>(total);
        if (expected < 20.0) {
            throw std::logic_error("ChiSquare: expected count too small for the test");
        }
        const double difference = static_cast<double>(observed[i]) - expected;
        result.statistic += difference * difference / expected;
        detail << " [" << i << "] " << observed[i] << " vs " << expected;
    }
    result.degrees = static_cast<double>(observed.size() - 1);
    result.pValue = ChiSquareTail(result.statistic, result.degrees);
    std::ostringstream summary;
    summary << "chi-square " << result.statistic << " on " << result.degrees
            << " degrees, p = " << result.pValue << ";" << detail.str();
    result.detail = summary.str();
    return result;
}

// Counts keyed by name, tested against the chance of each name.
inline ChiSquareResult ChiSquare(
    const std::map<std::string, std::uint64_t>& observed, const std::map<std::string, double>& chances)
{
    std::vector<std::uint64_t> counts;
    std::vector<double> cellChances;
    for (const auto& [name, chance] : chances) {
        const auto found = observed.find(name);
        counts.push_back(found == observed.end() ? 0 : found->second);
        cellChances.push_back(chance);
    }
    for (const auto& entry : observed) {
        if (!chances.contains(entry.first)) {
            throw std::logic_error("ChiSquare: observed a cell with no chance: " + entry.first);
        }
    }
    return ChiSquare(counts, cellChances);
}

} // namespace halvane::testing
