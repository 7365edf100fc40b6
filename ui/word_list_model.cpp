/*
 * Turns rows of the word list into Qt items and reports a batch of inserts as a single layout
 * change. While AddBatch runs, the list calls back into BeforeInsert, which keeps m_heldRows in
 * step, and EndBatch then hands Qt the moved indexes. m_held and m_heldRows pair up by position
 * and are empty outside a batch.
 */
#include "ui/word_list_model.h"

#include <QString>

WordListModel::WordListModel(halvane::WordList& words, QObject* parent)
    : QAbstractListModel(parent)
    , m_words(words)
{
}

int WordListModel::rowCount(const QModelIndex& parent) const
{
    // The list's capacity keeps its length within int.
    return parent.isValid() ? 0 : static_cast<int>(m_words.Count());
}

QVariant WordListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const std::string_view word = m_words.At(static_cast<std::size_t>(index.row()));
    return QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size()));
}

Qt::ItemFlags WordListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

std::size_t WordListModel::AddBatch(halvane::WordMaker maker, halvane::RandomSource& source)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read only after the signal above, because selection models make persistent indexes of their
    // ranges in answer to it.
    m_held = persistentIndexList();
    m_heldRows.clear();
    for (const QModelIndex& index : std::as_const(m_held)) {
        m_heldRows.push_back(index.row());
    }
    std::size_t added = 0;
    try {
        added = m_words.AddBatch(maker, source, this);
    } catch (...) {
        // Words added before the throw stay in the list, so the layout change must still be
        // closed.
        EndBatch();
        throw;
    }
    EndBatch();
    return added;
}

void WordListModel::EndBatch()
{
    QModelIndexList moved;
    moved.reserve(m_held.size());
    for (std::size_t i = 0; i < m_heldRows.size(); ++i) {
        moved << index(m_heldRows[i], m_held[static_cast<qsizetype>(i)].column());
    }
    changePersistentIndexList(m_held, moved);
    m_held.clear();
    m_heldRows.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void WordListModel::Clear()
{
    ResetWith([](halvane::WordList& words) { words.Clear(); });
}

void WordListModel::BeforeInsert(std::size_t row)
{
    // A word inserted at or above a held row pushes it down by one.
    for (int& held : m_heldRows) {
        // Held rows 2 and 5 become 2 and 6 when a word goes in at row 5.
        if (static_cast<std::size_t>(held) >= row) {
            ++held;
        }
    }
}

void WordListModel::AfterInsert(std::size_t /*row*/) { }
