/*
 * Counts the different words a style can make. Shapes are expanded into every text they can hold
 * and repeats are dropped; for Lumai the number of texts is the answer, while for Zhor it is the
 * base of a sum of powers, one for each word length. That sum can outgrow 64 bits, so it is kept
 * in base 10^9 digits.
 */
#include "wordgen/possible_words.h"

#include "wordgen/lumai.h"
#include "wordgen/zhor_canon.h"
#include "wordgen/zhor_extended.h"

#include <algorithm>
#include <stdexcept>

namespace halvane {
namespace {

constexpr std::uint64_t kDigitBase = 1'000'000'000;
constexpr int kDecimalsPerDigit = 9;

// Walks the slots depth first, with prefix holding the text chosen so far. Each branch cuts prefix
// back to its old size, so one buffer serves the whole walk and the caller gets it back unchanged.
// Repeats are kept here.
void AppendFillings(const Shape& shape, std::size_t slot, std::string& prefix, std::vector<std::string>& out)
{
    if (slot == shape.size()) {
        out.push_back(prefix);
        return;
    }
    const Slot& current = shape[slot];
    if (!current.picked) {
        const std::size_t size = prefix.size();
        prefix += current.text.Text();
        AppendFillings(shape, slot + 1, prefix, out);
        prefix.resize(size);
        return;
    }
    for (const SyllableTable::Entry& entry : current.table->Entries()) {
        const std::size_t size = prefix.size();
        prefix += entry.text;
        AppendFillings(shape, slot + 1, prefix, out);
        prefix.resize(size);
    }
}

} // namespace

// 2,500,000,000 becomes the digits {500000000, 2}; 0 skips the loop and stores no digit.
WordCount::WordCount(std::uint64_t value)
{
    for (; value > 0; value /= kDigitBase) {
        m_digits.push_back(static_cast<std::uint32_t>(value % kDigitBase));
    }
}

WordCount& WordCount::operator+=(const WordCount& other)
{
    m_digits.resize(std::max(m_digits.size(), other.m_digits.size()), 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < m_digits.size(); ++i) {
        // Both digits are read before the write below, so adding a number to itself works.
        // 999,999,999 + 1 leaves digit 0 and carry 1, which becomes a new top digit.
        const std::uint64_t sum = m_digits[i] + carry + (i < other.m_digits.size() ? other.m_digits[i] : 0);
        m_digits[i] = static_cast<std::uint32_t>(sum % kDigitBase);
        carry = sum / kDigitBase;
    }
    if (carry > 0) {
        m_digits.push_back(static_cast<std::uint32_t>(carry));
    }
    return *this;
}

WordCount operator*(const WordCount& a, const WordCount& b)
{
    WordCount product;
    if (a.m_digits.empty() || b.m_digits.empty()) {
        return product;
    }
    // Each partial sum stays below 2^64: a digit product is under 10^18, plus a carry under 10^10.
    std::vector<std::uint64_t> sums(a.m_digits.size() + b.m_digits.size(), 0);
    for (std::size_t i = 0; i < a.m_digits.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.m_digits.size(); ++j) {
            const std::uint64_t sum = sums[i + j] + std::uint64_t{a.m_digits[i]} * b.m_digits[j] + carry;
            sums[i + j] = sum % kDigitBase;
            carry = sum / kDigitBase;
        }
        // No earlier row has reached this place, so it still holds 0 and the carry, itself below
        // 10^9, fits as a digit.
        sums[i + b.m_digits.size()] += carry;
    }
    product.m_digits.assign(sums.begin(), sums.end());
    // The top place may be unused: 2 * 3 gives {6, 0}. The zero must go, since equality compares
    // the digits and ToString() starts from the top one.
    while (!product.m_digits.empty() && product.m_digits.back() == 0) {
        product.m_digits.pop_back();
    }
    return product;
}

std::string WordCount::ToString() const
{
    if (m_digits.empty()) {
        return "0";
    }
    std::string text = std::to_string(m_digits.back());
    for (auto digit = m_digits.rbegin() + 1; digit != m_digits.rend(); ++digit) {
        const std::string lower = std::to_string(*digit);
        // Lower digits need their leading zeros: {5, 1} is 1000000005, not 15.
        text.append(static_cast<std::size_t>(kDecimalsPerDigit) - lower.size(), '0');
        text += lower;
    }
    return text;
}

std::vector<std::string> DistinctFillings(const ShapeList& shapes)
{
    std::vector<std::string> texts;
    std::string prefix;
    for (const Shape& shape : shapes) {
        AppendFillings(shape, 0, prefix, texts);
    }
    // Sorting brings equal texts together, which std::unique needs.
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return texts;
}

WordCount CountPossibleZhorWords(const ZhorGrammar& grammar)
{
    std::vector<std::string> parts = DistinctFillings(grammar.consonantLed);
    const std::vector<std::string> vowelLed = DistinctFillings(grammar.vowelLed);
    parts.insert(parts.end(), vowelLed.begin(), vowelLed.end());
    // A text that both lists can make must count once, so the joined list is sorted and stripped
    // of repeats again.
    std::sort(parts.begin(), parts.end());
    parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
    if (std::any_of(parts.begin(), parts.end(),
            [](const std::string& part) { return part.find('-') != std::string::npos; })) {
        throw std::invalid_argument("CountPossibleZhorWords: a part holds a hyphen");
    }

    const WordCount partCount(parts.size());
    WordCount words;
    // Holds partCount to the power of length after each multiplication. With 3 parts and maxParts
    // 2 the sum is 3 + 9 = 12; with maxParts 0 it stays zero.
    WordCount wordsOfThisLength(1);
    for (std::uint32_t length = 1; length <= grammar.maxParts; ++length) {
        wordsOfThisLength = wordsOfThisLength * partCount;
        words += wordsOfThisLength;
    }
    return words;
}

WordCount CountPossibleWords(Style style)
{
    switch (style) {
    case Style::ZhorCanon:
        return CountPossibleZhorWords(CanonGrammar);
    case Style::ZhorExtended:
        return CountPossibleZhorWords(ExtendedGrammar);
    case Style::Lumai:
        return WordCount(DistinctFillings(LumaiShapes).size());
    }
    throw std::invalid_argument("CountPossibleWords: unknown style");
}

} // namespace halvane
