/*
 * Looks words up and adds them through one search, whose result both reveals a repeat and gives
 * the place to insert. Batches pass through the same Add, so its checks hold for them too. Saving
 * walks the list in order and commits only after the last word.
 */
#include "wordlist/word_list.h"

#include "memory/prefetch.h"
#include "wordlist/word_check.h"
#include "wordlist/word_file_writer.h"

namespace halvane {

bool WordList::Contains(std::string_view word) const
{
    const std::optional<WordKey> key = KeyOf(word);
    return key && m_words.Find({word, *key}).present;
}

bool WordList::Add(std::string_view word, InsertObserver* observer)
{
    if (!IsWord(word)) {
        RefuseWord();
    }
    // KeyOf has a value here because IsWord has already refused every character without a code.
    const detail::WordBlocks::Probe probe{word, *KeyOf(word)};
    const detail::WordBlocks::Found found = m_words.Find(probe);
    if (found.present) {
        return false;
    }
    // Tested after the search, so a full list still returns false for a repeat instead of
    // throwing.
    if (Count() >= m_capacity) {
        throw ListFullError();
    }
    m_words.Insert(found.place, probe, observer);
    return true;
}

std::size_t WordList::AddBatch(WordMaker maker, RandomSource& source, InsertObserver* observer)
{
    return AddBatch([maker, &source] { return maker(source); }, observer);
}

std::size_t WordList::AddBatch(const std::function<Word()>& makeWord, InsertObserver* observer)
{
    std::size_t added = 0;
    for (int attempt = 0; attempt < kBatchAttempts; ++attempt) {
        if (Add(makeWord(), observer)) {
            ++added;
        }
    }
    return added;
}

std::string_view WordList::At(std::size_t row) const
{
    if (row >= Count()) {
        throw std::out_of_range("WordList::At: row past the end of the list");
    }
    return m_words.At(row);
}

void WordList::SaveToFile(const std::filesystem::path& path) const
{
    WordFileWriter writer(path);
    // The words' text lies in the order they were made, not in list order: each is asked for
    // some words ahead, so that the reads from all over memory overlap.
    constexpr int kAhead = 16;
    // While word 0 is written, word 16 is prefetched; for the last 16 words ahead rests at end().
    auto ahead = begin();
    for (int i = 0; i < kAhead && ahead != end(); ++i, ++ahead) {
        Prefetch((*ahead).data());
    }
    for (const std::string_view word : *this) {
        if (ahead != end()) {
            Prefetch((*ahead).data());
            ++ahead;
        }
        writer.Append(word);
    }
    writer.Commit();
}

} // namespace halvane
