#pragma once

// The list's order written a second time, plainly, and words chosen to trouble a list that
// packs the first twelve letters into a key: long shared prefixes, every length around twelve,
// hyphens where letters are expected, and mixed case.

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace halvane::testing {

inline char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Letters compared as lower case, byte by byte; a word comes before its continuations.
struct ReferenceLess {
    bool operator()(std::string_view a, std::string_view b) const
    {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(FoldCase(x)) < static_cast<unsigned char>(FoldCase(y));
        });
    }
};

// What a word list holds after the same words: the first spelling of each, in list order.
inline std::vector<std::string> AsAListHoldsThem(const std::vector<std::string>& words)
{
    std::map<std::string, std::string, ReferenceLess> firstSpelling;
    for (const std::string& word : words) {
        firstSpelling.emplace(word, word);
    }
    std::vector<std::string> held;
    held.reserve(firstSpelling.size());
    for (const auto& [key, spelling] : firstSpelling) {
        held.push_back(spelling);
    }
    return held;
}

// The word with the case of each letter flipped at random.
inline std::string FlipCase(std::string word, std::mt19937& random)
{
    for (char& c : word) {
        if (random() % 2 == 0) {
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : FoldCase(c);
        }
    }
    return word;
}

class AdversarialWords {
public:
    explicit AdversarialWords(std::mt19937& random)
        : m_random(random)
    {
    }

    std::string Next()
    {
        static constexpr std::array<std::string_view, 8> kPrefixes{"", "Ka", "abababababa", "abababababab",
            "ababababababa", "Tchaatchootchee", "aaaaaaaaaaaaaaaaaaaa", "a-a-a-a-a-a-"};
        static constexpr std::string_view kLetters = "aAbBzZ-";
        std::string word(kPrefixes[m_random() % kPrefixes.size()]);
        const std::size_t extra = m_random() % 8;
        for (std::size_t i = 0; i < extra; ++i) {
            word += kLetters[m_random() % kLetters.size()];
        }
        if (word.empty()) {
            word = "a";
        }
        return FlipCase(std::move(word), m_random);
    }

private:
    std::mt19937& m_random;
};

} // namespace halvane::testing
