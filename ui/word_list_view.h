#pragma once

#include <QAbstractItemView>
#include <QAccessible>

class QAction;

// A list view for rows of one fixed height, such as a long list of words.
//
// QListView lays out every row again after any change, which at a million rows costs tens of
// milliseconds per insert. Here a row's place follows from its number alone: the vertical scroll
// bar counts rows (its value is the top row), painting touches only the visible rows, and an
// insert only moves the scroll bar's range. Rows are painted by the item delegate, so selection
// and focus look as in any other view. Text is clipped at the right edge, not elided.
//
// Screen readers see a list with one item per row (WordListAccessible), and hear of the focused
// row, of selection changes, and of each batch of new rows as one change.
//
// Copy (Ctrl+C, and in the context menu) puts the selected row's text on the clipboard;
// Copy All puts every row's, one a line, in row order. The context menu opens from the mouse,
// the Menu key and Shift+F10; opened from the keyboard, its first item that can be chosen is
// the current one.
class WordListView : public QAbstractItemView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 16;

    explicit WordListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    [[nodiscard]] QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    [[nodiscard]] QModelIndex indexAt(const QPoint& point) const override;

    // The first row shown, at the top of the viewport.
    [[nodiscard]] int TopRow() const;
    // Rows that fit whole in the viewport (at least one).
    [[nodiscard]] int FullRowsShown() const;

    // Rows of the model shown, and the index of a row (invalid outside 0 … RowCount()-1).
    [[nodiscard]] int RowCount() const;
    [[nodiscard]] QModelIndex RowIndex(int row) const;

    // Counts the times rows moved or went (a batch, a reset), so that what was said of a row
    // number can be known to be out of date.
    [[nodiscard]] quint64 RowsChanges() const { return m_rowsChanges; }

    [[nodiscard]] QAction* CopyAction() const { return m_copy; }
    [[nodiscard]] QAction* CopyAllAction() const { return m_copyAll; }

public slots:
    void CopySelected() const;
    void CopyAll() const;
    void reset() override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    [[nodiscard]] int horizontalOffset() const override;
    [[nodiscard]] int verticalOffset() const override;
    [[nodiscard]] bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    [[nodiscard]] QRegion visualRegionForSelection(const QItemSelection& selection) const override;

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

protected slots:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

private:
    void AnnounceRow(QAccessible::Event event, const QModelIndex& index);
    Q_SLOT void AnnounceCurrentRow(); // a slot, to be called queued
    void ShowContextMenu(const QPoint& globalPos, bool fromKeyboard);
    [[nodiscard]] QPoint KeyboardMenuPos() const;
    void RowsMoved();
    void RowCountChanged();
    [[nodiscard]] int RowAt(int y) const;
    [[nodiscard]] QString RowText(int row) const;

    quint64 m_rowsChanges = 0;
    bool m_takingFocus = false;     // within focusInEvent
    bool m_rowFocusPending = false; // the list has the focus; its row has not been told yet
    QAction* m_copy = nullptr;
    QAction* m_copyAll = nullptr;
};
