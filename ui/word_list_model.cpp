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
    return m_words.AddBatch(maker, source, this);
}

void WordListModel::Clear()
{
    ResetWith([](halvane::WordList& words) { words.Clear(); });
}

void WordListModel::BeforeInsert(std::size_t row)
{
    const int at = static_cast<int>(row);
    beginInsertRows(QModelIndex(), at, at);
}

void WordListModel::AfterInsert(std::size_t /*row*/)
{
    endInsertRows();
}
