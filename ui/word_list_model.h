#pragma once

#include "wordlist/word_list.h"
#include "wordgen/random_source.h"
#include "wordgen/word.h"

#include <QAbstractListModel>

#include <cstddef>
#include <utility>

// Shows a WordList as a list model, one word a row in list order. Every change to the list goes
// through the model, which tells its views row by row as a batch inserts words, and with one
// reset when the list is cleared. The model keeps no copy of the words, so it costs the same
// at any length.
class WordListModel : public QAbstractListModel, private halvane::InsertObserver {
    Q_OBJECT
public:
    explicit WordListModel(halvane::WordList& words, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    [[nodiscard]] const halvane::WordList& Words() const { return m_words; }

    // WordList::AddBatch, with the views told of each word inserted. Throws ListFullError when
    // the list fills up; the words added before it stay and are shown.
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

    halvane::WordList& m_words;
};
