/*
 * Draws, scrolls and selects rows by arithmetic on the row number, with the vertical scroll bar's
 * value as the top row. Points become rows through RowAt and RowIndex, and rows become rectangles
 * through visualRect, so both directions must agree on kRowHeight and TopRow. Changes of the model
 * or of the viewport's size end in RowCountChanged, which sets the scroll range again and
 * repaints. Current row and selection changes go to screen readers through AnnounceRow, with the
 * row's focus held back while the list itself is taking the focus.
 */
#include "ui/word_list_view.h"

#include "ui/accessible_interfaces.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Row and pixel sums are done in 64 bits and brought back here, since row 200,000,000 times 16
// pixels is 3,200,000,000, past the largest int.
int ClampToInt(qint64 value)
{
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

WordListView::WordListView(QWidget* parent)
    : QAbstractItemView(parent)
    , m_copy(new QAction(tr("Copy"), this))
    , m_copyAll(new QAction(tr("Copy All"), this))
{
    halvane::InstallAccessibleInterfaces();

    // selectionChanged announces just the first index of each change, which is enough only while
    // one row at most can be selected.
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C acts only while the list itself has the focus, so it does not compete with other
    // widgets' copy shortcuts.
    m_copy->setShortcutContext(Qt::WidgetShortcut);
    connect(m_copy, &QAction::triggered, this, &WordListView::CopySelected);
    connect(m_copyAll, &QAction::triggered, this, &WordListView::CopyAll);
    addAction(m_copy);
    addAction(m_copyAll);
}

void WordListView::setModel(QAbstractItemModel* model)
{
    // Dropping the old connections first keeps one of each even if the same model is set again;
    // otherwise one batch would be counted twice.
    if (QAbstractItemModel* old = this->model()) {
        disconnect(old, &QAbstractItemModel::rowsRemoved, this, &WordListView::RowCountChanged);
        disconnect(old, &QAbstractItemModel::layoutChanged, this, &WordListView::RowCountChanged);
        disconnect(old, &QAbstractItemModel::layoutChanged, this, &WordListView::RowsMoved);
    }
    QAbstractItemView::setModel(model);
    if (model != nullptr) {
        connect(model, &QAbstractItemModel::rowsRemoved, this, &WordListView::RowCountChanged);
        connect(model, &QAbstractItemModel::layoutChanged, this, &WordListView::RowCountChanged);
        connect(model, &QAbstractItemModel::layoutChanged, this, &WordListView::RowsMoved);
    }
    RowCountChanged();
}

int WordListView::RowCount() const
{
    return model() != nullptr ? model()->rowCount(rootIndex()) : 0;
}

int WordListView::TopRow() const
{
    return verticalScrollBar()->value();
}

int WordListView::FullRowsShown() const
{
    // A viewport 100 pixels high holds 6 whole rows and 4 pixels of a seventh. The minimum of 1
    // keeps paging and scrolling moving in a viewport lower than one row.
    return std::max(1, viewport()->height() / kRowHeight);
}

int WordListView::RowAt(int y) const
{
    // The result can lie past the last row, so callers limit it or let RowIndex reject it. They
    // keep negative y out, because division rounds toward zero and would give the top row for a y
    // just above the viewport.
    return ClampToInt(qint64{TopRow()} + y / kRowHeight);
}

QModelIndex WordListView::RowIndex(int row) const
{
    if (model() == nullptr || row < 0 || row >= RowCount()) {
        return {};
    }
    return model()->index(row, 0, rootIndex());
}

QString WordListView::RowText(int row) const
{
    return model()->data(RowIndex(row), Qt::DisplayRole).toString();
}

QRect WordListView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.parent() != rootIndex()) {
        return {};
    }
    // With row 1 at the top, row 3 starts at (3 - 1) * 16 = 32. Rows above the top get negative
    // positions.
    const qint64 top = (qint64{index.row()} - TopRow()) * kRowHeight;
    // A position that does not fit in an int gives an empty rectangle, as a clamped one would put
    // the row in the wrong place.
    if (top != ClampToInt(top)) {
        return {};
    }
    return {0, static_cast<int>(top), viewport()->width(), kRowHeight};
}

void WordListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.parent() != rootIndex()) {
        return;
    }
    const qint64 row = index.row();
    const qint64 full = FullRowsShown();
    qint64 top = TopRow();
    switch (hint) {
    case EnsureVisible:
        if (row < top) {
            top = row;
        } else if (row >= top + full) {
            // Scrolls just far enough to make the row the last whole one: with 6 whole rows from
            // row 10, asking for row 16 makes the top 11.
            top = row - full + 1;
        }
        break;
    case PositionAtTop:
        top = row;
        break;
    case PositionAtBottom:
        top = row - full + 1;
        break;
    case PositionAtCenter:
        // With 7 whole rows, row 50 gets top 47, which leaves three rows on each side.
        top = row - (full - 1) / 2;
        break;
    }
    // The top may be negative or too large here; the scroll bar brings it into its own range.
    verticalScrollBar()->setValue(ClampToInt(top));
}

QModelIndex WordListView::indexAt(const QPoint& point) const
{
    if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width()) {
        return {};
    }
    return RowIndex(RowAt(point.y()));
}

QModelIndex WordListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers /*modifiers*/)
{
    const int count = RowCount();
    const QModelIndex current = currentIndex();
    if (count == 0) {
        return {};
    }
    // With no current row, whichever movement key is pressed goes to the first row.
    if (!current.isValid()) {
        return RowIndex(0);
    }
    const qint64 row = current.row();
    // A page move is one row less than a page, so one row stays in sight as a landmark: 5 rows
    // when 6 fit.
    const qint64 page = std::max(1, FullRowsShown() - 1);
    qint64 target = row;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        target = row - 1;
        break;
    case MoveDown:
    case MoveNext:
        target = row + 1;
        break;
    case MovePageUp:
        target = row - page;
        break;
    case MovePageDown:
        target = row + page;
        break;
    case MoveHome:
        target = 0;
        break;
    case MoveEnd:
        target = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    // Moves past either end stop at the first or last row. The count is at least 1 here, so the
    // bounds are in order.
    return RowIndex(static_cast<int>(std::clamp<qint64>(target, 0, count - 1)));
}

int WordListView::horizontalOffset() const
{
    return 0;
}

int WordListView::verticalOffset() const
{
    // In pixels, unlike the scroll bar's value, which is in rows.
    return ClampToInt(qint64{TopRow()} * kRowHeight);
}

bool WordListView::isIndexHidden(const QModelIndex& /*index*/) const
{
    return false;
}

void WordListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const QRect area = rect.normalized();
    QItemSelection selection;
    if (area.bottom() >= 0) {
        const int first = RowAt(std::max(area.top(), 0));
        const int last = std::min(RowAt(area.bottom()), RowCount() - 1);
        if (first <= last) {
            selection.select(RowIndex(first), RowIndex(last));
        }
    }
    // An empty selection is passed on too, so that a command that clears still takes effect when
    // the rectangle touches no row.
    selectionModel()->select(selection, command);
}

QRegion WordListView::visualRegionForSelection(const QItemSelection& selection) const
{
    const qint64 top = TopRow();
    const qint64 bottom = top + FullRowsShown(); // the partly shown row below the full ones
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex()) {
            continue;
        }
        // Cutting each range to the rows in view keeps the pixel sizes small. With top 10 and 6
        // whole rows, a selection of rows 0 to 999,999 becomes rows 10 to 16, 112 pixels high.
        const qint64 first = std::max<qint64>(range.top(), top);
        const qint64 last = std::min<qint64>(range.bottom(), bottom);
        if (first <= last) {
            region += QRect(0, static_cast<int>((first - top) * kRowHeight), viewport()->width(),
                static_cast<int>((last - first + 1) * kRowHeight));
        }
    }
    return region;
}

void WordListView::AnnounceRow(QAccessible::Event event, const QModelIndex& index)
{
    if (!QAccessible::isActive() || !index.isValid()) {
        return;
    }
    QAccessibleEvent announcement(this, event);
    // The row number serves as the child number, as the list's accessible has one child per row.
    announcement.setChild(index.row());
    QAccessible::updateAccessibility(&announcement);
}

void WordListView::RowsMoved()
{
    // Qt itself tells readers of the layout change, once per batch.
    ++m_rowsChanges;
}

void WordListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Taking the focus can itself make a row current. Nothing is said then, since focusInEvent
    // queues the announcement for later. At other times the row is told at once, and clearing the
    // flag stops the queued call from saying it again.
    if (hasFocus() && !m_takingFocus) {
        m_rowFocusPending = false;
        AnnounceRow(QAccessible::Focus, current);
    }
    QAbstractItemView::currentChanged(current, previous);
}

void WordListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // One row at most is selected.
    AnnounceRow(QAccessible::SelectionRemove, deselected.indexes().value(0));
    // Either side may be empty, as on a first selection; value(0) then gives an invalid index,
    // which AnnounceRow ignores.
    AnnounceRow(QAccessible::SelectionAdd, selected.indexes().value(0));
    QAbstractItemView::selectionChanged(selected, deselected);
}

void WordListView::focusInEvent(QFocusEvent* event)
{
    m_takingFocus = true;
    QAbstractItemView::focusInEvent(event);
    m_takingFocus = false;
    // Qt tells readers of the list's own focus once this returns. The current row is told after
    // that, so that it is the last focus a reader hears, and the word is what it speaks; unless
    // a click or a key has made another row current, and told it, first.
    m_rowFocusPending = true;
    QMetaObject::invokeMethod(this, "AnnounceCurrentRow", Qt::QueuedConnection);
}

void WordListView::AnnounceCurrentRow()
{
    // The focus may have gone elsewhere before this queued call runs. If several calls are queued,
    // the first clears the flag and the rest stay silent.
    if (m_rowFocusPending && hasFocus()) {
        AnnounceRow(QAccessible::Focus, currentIndex());
    }
    m_rowFocusPending = false;
}

void WordListView::keyPressEvent(QKeyEvent* event)
{
    // The Menu key reaches contextMenuEvent() through Qt; Shift+F10 is the other usual key.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        ShowContextMenu(KeyboardMenuPos(), true);
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

void WordListView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus() || viewport()->hasFocus();
    const QRect area = event->rect();
    // Only rows touching the area to repaint are drawn. With no rows, last is -1 and the loop does
    // not run.
    const int first = RowAt(std::max(area.top(), 0));
    const int last = std::min(RowAt(area.bottom()), RowCount() - 1);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = RowIndex(row);
        option.rect = visualRect(index);
        // Starts again from the view's own state, so that one row's flags do not carry over to the
        // next.
        option.state = state;
        option.state.setFlag(QStyle::State_Selected, selectionModel()->isSelected(index));
        option.state.setFlag(QStyle::State_HasFocus, focused && index == current);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void WordListView::contextMenuEvent(QContextMenuEvent* event)
{
    const bool fromKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    ShowContextMenu(fromKeyboard ? KeyboardMenuPos() : event->globalPos(), fromKeyboard);
}

QPoint WordListView::KeyboardMenuPos() const
{
    // Beside the current row where it is in view, else at the top of the list.
    const QRect row = visualRect(currentIndex()) & viewport()->rect();
    // A row in full view at y 32 puts the menu at (16, 40), level with its middle. A row cut by
    // the viewport's edge uses the middle of the part that shows.
    const QPoint local = row.isEmpty() ? QPoint(kRowHeight, kRowHeight / 2)
                                       : row.topLeft() + QPoint(kRowHeight, row.height() / 2);
    return viewport()->mapToGlobal(local);
}

void WordListView::ShowContextMenu(const QPoint& globalPos, bool fromKeyboard)
{
    m_copy->setEnabled(selectionModel()->hasSelection());
    m_copyAll->setEnabled(RowCount() > 0);
    QMenu menu(this);
    menu.addActions(actions());
    if (fromKeyboard) {
        const QList<QAction*> offered = menu.actions();
        // Disabled items are passed over: with nothing selected, Copy is disabled and Copy All can
        // become the current item.
        const auto first = std::find_if(
            offered.begin(), offered.end(), [](const QAction* action) { return action->isEnabled(); });
        if (first != offered.end()) {
            // Set once the menu is shown: showing it clears the current item.
            connect(
                &menu, &QMenu::aboutToShow, &menu, [&menu, action = *first] { menu.setActiveAction(action); },
                Qt::QueuedConnection);
        }
    }
    menu.exec(globalPos);
}

void WordListView::scrollContentsBy(int /*dx*/, int dy)
{
    // dy counts rows, as the scroll bar does.
    if (std::abs(dy) < FullRowsShown()) {
        // Moves the pixels already drawn, so only the uncovered strip needs painting. Going from
        // top row 10 to 12 gives dy -2, which shifts them up by 32 pixels.
        viewport()->scroll(0, dy * kRowHeight);
    } else {
        // After a jump of a page or more hardly anything drawn can be reused, so everything is
        // painted anew.
        viewport()->update();
    }
}

void WordListView::updateGeometries()
{
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(FullRowsShown());
    // The scroll range depends on how many rows fit as well as on the row count, so a resize must
    // set it again.
    RowCountChanged();
    QAbstractItemView::updateGeometries();
}

// The base class connects this slot itself, which is why setModel does not.
void WordListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    if (parent == rootIndex()) {
        RowCountChanged();
    }
}

void WordListView::reset()
{
    // Counted before the base class runs, so that whatever its reset sets off already finds older
    // row numbers out of date.
    ++m_rowsChanges;
    QAbstractItemView::reset();
    RowCountChanged();
}

void WordListView::RowCountChanged()
{
    // With 100 rows and 6 that fit, the largest top row is 94, which shows rows 94 to 99. When all
    // rows fit, the range is 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, RowCount() - FullRowsShown()));
    viewport()->update();
}

void WordListView::CopySelected() const
{
    QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        return;
    }
    // The selection model promises no order, so the indexes are sorted into row order first.
    std::sort(selected.begin(), selected.end());
    QStringList words;
    for (const QModelIndex& index : selected) {
        words << index.data(Qt::DisplayRole).toString();
    }
    QGuiApplication::clipboard()->setText(words.join(QLatin1Char('\n')));
}

void WordListView::CopyAll() const
{
    const int count = RowCount();
    // An empty list leaves the clipboard as it was, as CopySelected does with no selection.
    if (count == 0) {
        return;
    }
    QString text;
    for (int row = 0; row < count; ++row) {
        text += RowText(row);
        // Each row ends with a newline, the last included, whereas CopySelected puts newlines only
        // between words.
        text += QLatin1Char('\n');
    }
    QGuiApplication::clipboard()->setText(text);
}
