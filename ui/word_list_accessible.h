#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>
#include <QModelIndex>
#include <QPointer>

class WordListView;

// What a screen reader sees of a WordListView: a list (role List) with one child per row (role
// ListItem) named by its word, with its selected and focused states. It also answers as a
// one-column table, which is how the desktop's accessibility bus hands out a list's rows.
//
// Row interfaces are made on demand and dropped whenever the model changes, so a long list
// costs nothing until a client asks for its rows.
class WordListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit WordListAccessible(WordListView* view);
    ~WordListAccessible() override;
    WordListAccessible(const WordListAccessible&) = delete;
    WordListAccessible& operator=(const WordListAccessible&) = delete;

    [[nodiscard]] WordListView* View() const;

    void* interface_cast(QAccessible::InterfaceType type) override;
    [[nodiscard]] QAccessible::State state() const override;
    [[nodiscard]] int childCount() const override;
    [[nodiscard]] QAccessibleInterface* child(int index) const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override;
    [[nodiscard]] QAccessibleInterface* focusChild() const override;

    [[nodiscard]] QAccessibleInterface* caption() const override;
    [[nodiscard]] QAccessibleInterface* summary() const override;
    [[nodiscard]] QAccessibleInterface* cellAt(int row, int column) const override;
    [[nodiscard]] int selectedCellCount() const override;
    [[nodiscard]] QList<QAccessibleInterface*> selectedCells() const override;
    [[nodiscard]] QString columnDescription(int column) const override;
    [[nodiscard]] QString rowDescription(int row) const override;
    [[nodiscard]] int selectedColumnCount() const override;
    [[nodiscard]] int selectedRowCount() const override;
    [[nodiscard]] int columnCount() const override;
    [[nodiscard]] int rowCount() const override;
    [[nodiscard]] QList<int> selectedColumns() const override;
    [[nodiscard]] QList<int> selectedRows() const override;
    [[nodiscard]] bool isColumnSelected(int column) const override;
    [[nodiscard]] bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    bool ChangeRowSelection(int row, QItemSelectionModel::SelectionFlags change) const;
    void ForgetRows() const;
    void ForgetRowsIfMoved() const;

    mutable QHash<int, QAccessible::Id> m_rows;
    mutable quint64 m_rowsChanges = 0; // the view's count when m_rows was filled
};

// One row of the list: role ListItem, named by its word.
class WordListRowAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    WordListRowAccessible(WordListView* view, int row);

    [[nodiscard]] int Row() const { return m_row; }

    void* interface_cast(QAccessible::InterfaceType type) override;
    [[nodiscard]] bool isValid() const override;
    [[nodiscard]] QObject* object() const override;
    [[nodiscard]] QWindow* window() const override;
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override;
    [[nodiscard]] QAccessibleInterface* parent() const override;
    [[nodiscard]] QAccessibleInterface* child(int index) const override;
    [[nodiscard]] int childCount() const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;
    [[nodiscard]] QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    [[nodiscard]] QRect rect() const override;
    [[nodiscard]] QAccessible::Role role() const override;
    [[nodiscard]] QAccessible::State state() const override;

    [[nodiscard]] bool isSelected() const override;
    [[nodiscard]] QList<QAccessibleInterface*> columnHeaderCells() const override;
    [[nodiscard]] QList<QAccessibleInterface*> rowHeaderCells() const override;
    [[nodiscard]] int columnIndex() const override;
    [[nodiscard]] int rowIndex() const override;
    [[nodiscard]] int columnExtent() const override;
    [[nodiscard]] int rowExtent() const override;
    [[nodiscard]] QAccessibleInterface* table() const override;

private:
    [[nodiscard]] QModelIndex Index() const;

    QPointer<WordListView> m_view;
    int m_row = 0;
};
