#pragma once

#include "wordgen/random_source.h"
#include "wordgen/word.h"
#include "wordlist/word_list.h"

#include <QAbstractListModel>

#include <cstddef>
#include <utility>
#include <vector>

// Shows a WordList as a list model, one word a row in list order. Every change to the list goes
// through the model, which tells its views of a whole batch as one layout change (the rows it
// held keep their indexes, moved to where their words went), and of a clear as one reset. A
// batch is thus one event for a screen reader, not a hundred. The model keeps no copy of the
// words, so it costs the same at any length.
class WordListModel : public QAbstractListModel, private halvane::InsertObserver {
    Q_OBJECT
public:
    explicit WordListModel(halvane::WordList& words, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    [[nodiscard]] const halvane::WordList& Words() const { return m_words; }

    // WordList::AddBatch, with the views told once, at its end. Throws ListFullError when the
    // list fills up; the words added before it stay and are shown.
    std::size_t AddBatch(halvane::WordMaker maker, halvane::RandomSource& source);

    void Clear();

    // Runs change(WordList&) as one reset of the model, for changes made other than word by word
    // (filling a list at once, changing its capacity).
    template <class Change> void ResetWith(Change&& change)
    {
        beginResetModel();
        try {
            std::forward<Change>(change)(m_words);
        } catch (...) {
            endResetModel();
            throw;
        }
        endResetModel();
    }

private:
    void BeforeInsert(std::size_t row) override;
    void AfterInsert(std::size_t row) override;
    void EndBatch();

    halvane::WordList& m_words;
    // During a batch: the views' persistent indexes, and the rows their words have moved to.
    QModelIndexList m_held;
    std::vector<int> m_heldRows;
};
