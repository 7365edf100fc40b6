/*
 * Presents the word list to screen readers as a one-column table whose rows are made on demand.
 * child() makes a row's interface when it is first asked for, registers it with Qt and keeps its
 * id in m_rows; the lookups by cell, point, focus and selection go through it. A row holds the
 * view and a number, and reads its text, place and state from the view at each call. After an
 * insert a number may mean another word, so cached rows are dropped when Qt reports a model change
 * or the view's RowsChanges() differs from m_rowsChanges.
 */
#include "ui/word_list_accessible.h"

#include "ui/word_list_view.h"

#include <QItemSelectionModel>

WordListAccessible::WordListAccessible(WordListView* view)
    : QAccessibleWidget(view, QAccessible::List)
{
}

WordListAccessible::~WordListAccessible()
{
    // Registered rows stay in Qt's cache until they are deleted by id, so without this they would
    // outlive the list.
    ForgetRows();
}

WordListView* WordListAccessible::View() const
{
    // Null once the widget is gone; rowCount() then reports no rows.
    return qobject_cast<WordListView*>(object());
}

void* WordListAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface) {
        // The cast matters: the caller turns the void pointer straight back into a table
        // interface, so it must point at that base and not at the start of the object.
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State WordListAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = true; // single selection
    return state;
}

int WordListAccessible::childCount() const
{
    ForgetRowsIfMoved();
    return rowCount();
}

QAccessibleInterface* WordListAccessible::child(int index) const
{
    ForgetRowsIfMoved();
    if (index < 0 || index >= rowCount()) {
        return nullptr;
    }
    // Asking twice for row 3 gives the same interface until the rows are dropped; a pointer
    // obtained before that must not be used after it.
    if (const auto known = m_rows.constFind(index); known != m_rows.constEnd()) {
        return QAccessible::accessibleInterface(*known);
    }
    auto* row = new WordListRowAccessible(View(), index);
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int WordListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // The cast also turns away null and interfaces of other kinds; the table check turns away rows
    // of another list.
    const auto* row = dynamic_cast<const WordListRowAccessible*>(child);
    if (row == nullptr || row->table() != this) {
        return -1;
    }
    return row->Row() < rowCount() ? row->Row() : -1;
}

QAccessibleInterface* WordListAccessible::childAt(int x, int y) const
{
    const WordListView* view = View();
    const QPoint inViewport = view->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = view->indexAt(inViewport);
    // A point outside the viewport, over a scroll bar say, gets no row even if the view finds an
    // index for it.
    return index.isValid() && view->viewport()->rect().contains(inViewport) ? child(index.row()) : nullptr;
}

QAccessibleInterface* WordListAccessible::focusChild() const
{
    const WordListView* view = View();
    if (!view->hasFocus()) {
        return nullptr;
    }
    const QModelIndex current = view->currentIndex();
    return current.isValid() ? child(current.row()) : nullptr;
}

QAccessibleInterface* WordListAccessible::caption() const
{
    return nullptr;
}

QAccessibleInterface* WordListAccessible::summary() const
{
    return nullptr;
}

QAccessibleInterface* WordListAccessible::cellAt(int row, int column) const
{
    return column == 0 ? child(row) : nullptr;
}

int WordListAccessible::selectedCellCount() const
{
    return selectedRowCount();
}

QList<QAccessibleInterface*> WordListAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    for (const int row : selectedRows()) {
        cells << child(row);
    }
    return cells;
}

QString WordListAccessible::columnDescription(int /*column*/) const
{
    return {};
}

QString WordListAccessible::rowDescription(int /*row*/) const
{
    return {};
}

int WordListAccessible::selectedColumnCount() const
{
    return 0;
}

int WordListAccessible::selectedRowCount() const
{
    return static_cast<int>(selectedRows().size());
}

int WordListAccessible::columnCount() const
{
    return 1;
}

int WordListAccessible::rowCount() const
{
    const WordListView* view = View();
    return view != nullptr ? view->RowCount() : 0;
}

QList<int> WordListAccessible::selectedColumns() const
{
    return {};
}

QList<int> WordListAccessible::selectedRows() const
{
    QList<int> rows;
    if (const QItemSelectionModel* selection = View()->selectionModel()) {
        for (const QModelIndex& index : selection->selectedRows()) {
            rows << index.row();
        }
    }
    // The selection model promises no order: rows 7 and 3 are returned as 3, 7.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool WordListAccessible::isColumnSelected(int /*column*/) const
{
    return false;
}

bool WordListAccessible::isRowSelected(int row) const
{
    const QModelIndex index = View()->RowIndex(row);
    return index.isValid() && View()->selectionModel()->isSelected(index);
}

bool WordListAccessible::selectRow(int row)
{
    // As a click would: the row becomes the current one, and the only one selected.
    return ChangeRowSelection(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current);
}

bool WordListAccessible::selectColumn(int /*column*/)
{
    return false;
}

bool WordListAccessible::unselectRow(int row)
{
    return ChangeRowSelection(row, QItemSelectionModel::Deselect);
}

// Returns whether the row exists, not whether anything changed: unselecting a row that was not
// selected still gives true.
bool WordListAccessible::ChangeRowSelection(int row, QItemSelectionModel::SelectionFlags change) const
{
    const QModelIndex index = View()->RowIndex(row);
    if (!index.isValid()) {
        return false;
    }
    if (change.testFlag(QItemSelectionModel::Current)) {
        // setCurrentIndex() moves the current row itself and applies the remaining flags to the
        // selection; the other branch leaves the current row where it was.
        View()->selectionModel()->setCurrentIndex(index, change & ~QItemSelectionModel::Current);
    } else {
        View()->selectionModel()->select(index, change);
    }
    return true;
}

bool WordListAccessible::unselectColumn(int /*column*/)
{
    return false;
}

void WordListAccessible::modelChange(QAccessibleTableModelChangeEvent* /*event*/)
{
    // Rows move with every insert; a client asks again for the ones it wants.
    ForgetRows();
}

void WordListAccessible::ForgetRowsIfMoved() const
{
    // Qt tells modelChange() only while a reader listens; the view's count is always right.
    const WordListView* view = View();
    if (view != nullptr && view->RowsChanges() != m_rowsChanges) {
        ForgetRows();
        // Remembered so that one change drops the rows once: with 3 stored and 4 in the view, this
        // call drops them and stores 4, and the next call keeps what was made since.
        m_rowsChanges = view->RowsChanges();
    }
}

void WordListAccessible::ForgetRows() const
{
    for (const QAccessible::Id id : std::as_const(m_rows)) {
        QAccessible::deleteAccessibleInterface(id);
    }
    m_rows.clear();
}

WordListRowAccessible::WordListRowAccessible(WordListView* view, int row)
    : m_view(view)
    , m_row(row)
{
}

void* WordListRowAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface) {
        return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return nullptr;
}

QModelIndex WordListRowAccessible::Index() const
{
    // Looked up at each call and not stored, because a plain model index is good only until the
    // model changes.
    return m_view != nullptr ? m_view->RowIndex(m_row) : QModelIndex();
}

bool WordListRowAccessible::isValid() const
{
    return Index().isValid();
}

QObject* WordListRowAccessible::object() const
{
    // Rows have no object of their own; Qt keeps one interface per object, the list's.
    return nullptr;
}

QWindow* WordListRowAccessible::window() const
{
    return parent() != nullptr ? parent()->window() : nullptr;
}

QAccessibleInterface* WordListRowAccessible::childAt(int /*x*/, int /*y*/) const
{
    return nullptr;
}

QAccessibleInterface* WordListRowAccessible::parent() const
{
    // Qt hands back the interface it keeps for the view, which is why indexOfChild() can compare
    // table() with its own address.
    return m_view != nullptr ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
}

QAccessibleInterface* WordListRowAccessible::child(int /*index*/) const
{
    return nullptr;
}

int WordListRowAccessible::childCount() const
{
    return 0;
}

int WordListRowAccessible::indexOfChild(const QAccessibleInterface* /*child*/) const
{
    return -1;
}

QString WordListRowAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name) {
        return {};
    }
    return Index().data(Qt::DisplayRole).toString();
}

void WordListRowAccessible::setText(QAccessible::Text /*t*/, const QString& /*text*/)
{
    // The words are made, not typed.
}

QRect WordListRowAccessible::rect() const
{
    const QModelIndex index = Index();
    if (!index.isValid()) {
        return {};
    }
    const QRect inViewport = m_view->visualRect(index);
    // From viewport to screen coordinates: a row at (0, 32) in a viewport whose corner is at (100,
    // 200) on screen is reported at (100, 232).
    return {m_view->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size()};
}

QAccessible::Role WordListRowAccessible::role() const
{
    return QAccessible::ListItem;
}

QAccessible::State WordListRowAccessible::state() const
{
    QAccessible::State state;
    const QModelIndex index = Index();
    // A null m_view also gives an invalid index, so the lines after this return can use the view.
    if (!index.isValid()) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = isSelected();
    state.focused = m_view->hasFocus() && m_view->currentIndex() == index;
    const QRect shown = m_view->visualRect(index);
    // A partly visible row counts as shown: in a viewport 100 pixels high, a row starting at 96
    // does, one starting at 100 does not.
    if (!m_view->isVisible() || !m_view->viewport()->rect().intersects(shown)) {
        state.invisible = true;
        state.offscreen = true;
    }
    return state;
}

bool WordListRowAccessible::isSelected() const
{
    const QModelIndex index = Index();
    return index.isValid() && m_view->selectionModel()->isSelected(index);
}

QList<QAccessibleInterface*> WordListRowAccessible::columnHeaderCells() const
{
    return {};
}

QList<QAccessibleInterface*> WordListRowAccessible::rowHeaderCells() const
{
    return {};
}

int WordListRowAccessible::columnIndex() const
{
    return 0;
}

int WordListRowAccessible::rowIndex() const
{
    // The number given at creation, even if the list has since become shorter; isValid() tells
    // whether the row still exists.
    return m_row;
}

int WordListRowAccessible::columnExtent() const
{
    return 1;
}

int WordListRowAccessible::rowExtent() const
{
    return 1;
}

QAccessibleInterface* WordListRowAccessible::table() const
{
    return parent();
}
