// The list model and the fixed-row view: what they show, how they follow the list, keyboard and
// mouse, and Copy.

#include "tests/ui/qt_test_support.h"
#include "ui/word_list_model.h"
#include "ui/word_list_view.h"
#include "wordgen/random_source.h"
#include "wordgen/zhor_extended.h"
#include "wordlist/word_list.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>

#include <memory>
#include <set>

using halvane::testing::SyntheticWord;
using halvane::testing::WhenPopup;

namespace {

// Remembers which rows were painted, and where.
class RecordingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Notes the style option of the row, then paints as usual. A row painted twice keeps the later
    // option.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painted[index.row()] = option;
        QStyledItemDelegate::paint(painter, option, index);
    }

    // Ordered by row, which lets Painted() return ascending rows without sorting. It is mutable
    // because paint() is const.
    mutable std::map<int, QStyleOptionViewItem> painted;
};

} // namespace

// Each test gets an empty list with a model, a model tester and a shown view on top. Tests change
// the list through the model, so that the view and the tester hear of it.
class WordListViewTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_words = std::make_unique<halvane::WordList>();
        m_model = std::make_unique<WordListModel>(*m_words);
        // Checks the model's consistency whenever it signals a change, in every test here, and
        // reports a breach as a test failure.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_view = std::make_unique<WordListView>();
        // The view owns the delegate as its parent, since setItemDelegate() does not take
        // ownership. m_delegate is valid only while m_view lives.
        m_delegate = new RecordingDelegate(m_view.get());
        m_view->setItemDelegate(m_delegate);
        m_view->setModel(m_model.get());
        // The height leaves 27 full rows of 16 px, 432 px in all, and the other 9 px hold the
        // frame and part of a 28th row. The painting and keyboard tests depend on this.
        m_view->setGeometry(100, 100, 441, 441);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    // Takes things down in the reverse order of building, so that the view and the tester are gone
    // before their model, and the model before its list.
    void cleanup()
    {
        m_view.reset();
        m_tester.reset();
        m_model.reset();
        m_words.reset();
    }

    void modelTellsOfABatchOnce()
    {
        Fill(3);
        // Persistent indexes are what a view keeps for its selection, so they show whether the
        // model moves its indexes along when a batch lands between existing rows.
        const QPersistentModelIndex first = m_model->index(0);
        const QPersistentModelIndex last = m_model->index(2);
        const QString firstWord = first.data().toString();
        const QString lastWord = last.data().toString();
        QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(m_model.get(), &QAbstractItemModel::layoutChanged);
        halvane::RandomSource source(7);
        const std::size_t added = m_model->AddBatch(halvane::MakeZhorExtendedWord, source);
        QVERIFY(added > 50);
        // A batch is announced as one layout change instead of a series of row insertions.
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(static_cast<std::size_t>(m_model->rowCount()), added + 3);
        // Rows held by a view follow their words.
        QCOMPARE(first.data().toString(), firstWord);
        QCOMPARE(last.data().toString(), lastWord);
        // Row 2 was the last of the three, so a higher row proves that new words went in ahead of
        // it. Without that, the two checks above would pass even if the indexes were never
        // updated.
        QVERIFY(last.row() > 2);
        QCOMPARE(static_cast<std::size_t>(m_model->rowCount()), m_words->Count());
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const std::string_view word = m_words->At(static_cast<std::size_t>(row));
            QCOMPARE(m_model->index(row).data().toString(),
                QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size())));
        }
        QCOMPARE(m_model->index(0).data(Qt::ToolTipRole), QVariant());

        QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
        m_model->Clear();
        QCOMPARE(reset.size(), 1);
        QCOMPARE(m_model->rowCount(), 0);
    }

    void fullListKeepsModelAndViewInStep()
    {
        Fill(30);
        // Leaves room for only 10 more words, so the batch runs into the limit partway.
        m_model->ResetWith([](halvane::WordList& words) { words.SetCapacity(40); });
        halvane::RandomSource source(3);
        QSignalSpy changed(m_model.get(), &QAbstractItemModel::layoutChanged);
        QVERIFY_THROWS_EXCEPTION(
            halvane::ListFullError, m_model->AddBatch(halvane::MakeZhorExtendedWord, source));
        // The words added before the exception stay in the list, so the model must still announce
        // the change. Otherwise the scroll range would remain that of 30 rows instead of 40 - 27 =
        // 13.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(m_model->rowCount(), 40);
        QCOMPARE(m_view->verticalScrollBar()->maximum(), 40 - m_view->FullRowsShown());
    }

    void paintsTheVisibleRowsOnly()
    {
        Fill(1000);
        const int full = m_view->FullRowsShown();
        QCOMPARE(full, (441 - 2 * m_view->frameWidth()) / WordListView::kRowHeight);
        // At the top, rows 0 to 27 are painted: 27 full ones and the strip of the next.
        QCOMPARE(Painted(), Rows(0, full + 1)); // the last one partly

        m_view->scrollTo(m_model->index(999));
        QCOMPARE(m_view->TopRow(), 1000 - full);
        QCOMPARE(m_view->verticalScrollBar()->value(), m_view->verticalScrollBar()->maximum());
        // At the end, rows 973 to 999 are painted. The strip under them stays empty, as there is
        // no row 1000, so the count is one less than at the top.
        QCOMPARE(Painted(), Rows(1000 - full, full));
        for (const auto& [row, option] : m_delegate->painted) {
            // Rows are placed relative to the top one: with 973 on top, row 975 starts at y = 32.
            // indexAt() must map the same place back to the same row.
            QCOMPARE(option.rect, QRect(0, (row - m_view->TopRow()) * 16, m_view->viewport()->width(), 16));
            QCOMPARE(m_view->indexAt(option.rect.center()).row(), row);
        }
        // With 27 full rows this is y = 452, which falls in the 29th place and would be row 1001,
        // past the end of the list.
        QVERIFY(!m_view->indexAt(QPoint(5, full * 16 + 20)).isValid());
    }

    void insertsMoveOnlyTheScrollRange()
    {
        Fill(100);
        m_view->verticalScrollBar()->setValue(50);
        QCOMPARE(m_view->TopRow(), 50);
        halvane::RandomSource source(11);
        const std::size_t added = m_model->AddBatch(halvane::MakeZhorExtendedWord, source);
        QCOMPARE(
            m_view->verticalScrollBar()->maximum(), static_cast<int>(100 + added) - m_view->FullRowsShown());
        // The top row keeps its number, not its word: the batch may put words above it, and the
        // view does not scroll to follow them.
        QCOMPARE(m_view->TopRow(), 50);
        QCOMPARE(Painted().size(), m_view->FullRowsShown() + 1);

        m_model->Clear();
        QCOMPARE(m_view->verticalScrollBar()->maximum(), 0);
        QCOMPARE(m_view->TopRow(), 0);
        QVERIFY(Painted().empty());
    }

    // Expected current row and top row for 200 words. Each sequence starts with Down, which on a
    // view without a current row only selects row 0.
    void keyboardMovesTheSelection_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("top");
        // A page is one row less than the 27 full rows. Two pages down from row 0 reach row 52,
        // which becomes the lowest full row, so the top is 52 - 26 = 26.
        const int page = 27 - 1;
        QTest::newRow("first key selects the first row") << QList<int>{Qt::Key_Down} << 0 << 0;
        QTest::newRow("down") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 2 << 0;
        QTest::newRow("up stops at the top") << QList<int>{Qt::Key_Down, Qt::Key_Up, Qt::Key_Up} << 0 << 0;
        QTest::newRow("end") << QList<int>{Qt::Key_Down, Qt::Key_End} << 199 << 200 - 27;
        QTest::newRow("down stops at the end")
            << QList<int>{Qt::Key_Down, Qt::Key_End, Qt::Key_Down} << 199 << 200 - 27;
        QTest::newRow("end then home") << QList<int>{Qt::Key_Down, Qt::Key_End, Qt::Key_Home} << 0 << 0;
        QTest::newRow("page down") << QList<int>{Qt::Key_Down, Qt::Key_PageDown} << page << 0;
        QTest::newRow("two pages down")
            << QList<int>{Qt::Key_Down, Qt::Key_PageDown, Qt::Key_PageDown} << 2 * page << 2 * page - 26;
        // End puts row 173 on top, and a page up from 199 lands on that same row, so nothing
        // scrolls.
        QTest::newRow("page up from the end")
            << QList<int>{Qt::Key_Down, Qt::Key_End, Qt::Key_PageUp} << 199 - page << 199 - page;
        // Page Down reaches row 26, the last full one. Two more steps reach row 28, and the view
        // scrolls just enough to keep it whole: 28 - 26 = 2.
        QTest::newRow("down past the last full row scrolls")
            << QList<int>{Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Down, Qt::Key_Down} << page + 2 << 2;
    }

    void keyboardMovesTheSelection()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, row);
        QFETCH(int, top);

        Fill(200);
        // The numbers in the data rows hold for 27 full rows only, so a different frame or row
        // height fails here first.
        QCOMPARE(m_view->FullRowsShown(), 27);
        m_view->setFocus();
        for (const int key : keys) {
            QTest::keyClick(m_view.get(), static_cast<Qt::Key>(key));
        }
        QCOMPARE(m_view->currentIndex().row(), row);
        QCOMPARE(SelectedRows(), QList<int>{row});
        QCOMPARE(m_view->TopRow(), top);
        // Repaints to record fresh style options, because those noted earlier may predate the key
        // presses. The at() calls below need the row to be among those painted.
        Painted();
        QVERIFY(m_delegate->painted.at(row).state.testFlag(QStyle::State_Selected));
        QVERIFY(m_delegate->painted.at(row).state.testFlag(QStyle::State_HasFocus));
    }

    void clickSelectsOneRow()
    {
        Fill(200);
        m_view->verticalScrollBar()->setValue(10);
        // y = 53 lies in the fourth place from the top, so with row 10 on top this hits row 13.
        // The second click, at y = 17, hits row 11, far to the right of a short word, because the
        // whole width of a row counts.
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(30, 3 * 16 + 5));
        QCOMPARE(SelectedRows(), QList<int>{13});
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(400, 16 + 1));
        QCOMPARE(SelectedRows(), QList<int>{11});
        QCOMPARE(m_view->currentIndex().row(), 11);
    }

    void wheelScrolls()
    {
        Fill(200);
        // An angle of -120 is one notch of a common wheel turned towards the user, which should
        // scroll by the number of lines set for the application.
        QWheelEvent wheel(QPointF(50, 50), m_view->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
            QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view->viewport(), &wheel);
        QCOMPARE(m_view->TopRow(), QApplication::wheelScrollLines());
    }

    void copySelectedWord()
    {
        Fill(50);
        QClipboard* clipboard = QGuiApplication::clipboard();
        // A known text makes it visible whether Copy without a selection leaves the clipboard
        // alone.
        clipboard->setText(QStringLiteral("before"));
        m_view->setFocus();
        QTest::keyClick(m_view.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("before")); // nothing selected

        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(30, 4 * 16 + 5));
        QTest::keySequence(m_view.get(), QKeySequence::Copy);
        QCOMPARE(clipboard->text(), m_model->index(4).data().toString());
    }

    void contextMenuOffersCopyAndCopyAll()
    {
        Fill(60);
        QString expected;
        for (int row = 0; row < 60; ++row) {
            // Copy All ends each word with a line feed, the last one included.
            expected += m_model->index(row).data().toString() + QLatin1Char('\n');
        }

        QStringList offered;
        bool copyEnabled = true;
        // The wait is set up before the menu opens, since the menu's own event loop runs until a
        // choice is made. The click on Copy All then closes it.
        const auto menu = WhenPopup<QMenu>([&](QMenu& popup) {
            for (QAction* action : popup.actions()) {
                offered << action->text();
            }
            copyEnabled = popup.actions().constFirst()->isEnabled();
            QAction* copyAll = popup.actions().constLast();
            QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(copyAll).center());
        });
        OpenContextMenu();
        QVERIFY(menu.Ran());
        QCOMPARE(offered, (QStringList{"Copy", "Copy All"}));
        QVERIFY(!copyEnabled); // nothing is selected yet
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);

        // Selecting row 2 is what enables Copy for the second menu.
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(30, 2 * 16 + 5));
        const auto copy = WhenPopup<QMenu>([](QMenu& popup) {
            QAction* action = popup.actions().constFirst();
            QVERIFY(action->isEnabled());
            QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(action).center());
        });
        OpenContextMenu();
        QVERIFY(copy.Ran());
        QCOMPARE(QGuiApplication::clipboard()->text(), m_model->index(2).data().toString());
    }

    // The Menu key and Shift+F10 open the menu with its first item that can be chosen current,
    // beside the current row.
    void keyboardOpensTheMenuOnItsFirstChoice_data()
    {
        QTest::addColumn<bool>("menuKey"); // else Shift+F10
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<QString>("current");
        for (const bool menuKey : {true, false}) {
            const char* key = menuKey ? "Menu" : "Shift+F10";
            QTest::addRow("%s, a row selected", key) << menuKey << 60 << 40 << QStringLiteral("Copy");
            QTest::addRow("%s, none selected", key) << menuKey << 60 << -1 << QStringLiteral("Copy All");
            QTest::addRow("%s, empty list", key) << menuKey << 0 << -1 << QString();
        }
    }

    void keyboardOpensTheMenuOnItsFirstChoice()
    {
        QFETCH(bool, menuKey);
        QFETCH(int, rows);
        QFETCH(int, selected);
        QFETCH(QString, current);
        Fill(static_cast<std::size_t>(rows));
        if (selected >= 0) {
            m_view->setCurrentIndex(m_model->index(selected));
        }
        m_view->activateWindow();
        m_view->setFocus();
        // The key press is sent to the window and reaches the view only if the view has the focus
        // in an active window.
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));

        // Differs from the empty string that stands for a menu without a current item, so a menu
        // that never opened cannot pass for one.
        QString active = QStringLiteral("(no menu)");
        QPoint at;
        const auto menu = WhenPopup<QMenu>([&](QMenu& popup) {
            // Lets pending events reach the menu before its current item and position are read.
            QApplication::processEvents();
            active = popup.activeAction() != nullptr ? popup.activeAction()->text() : QString();
            at = popup.pos();
            popup.close();
        });
        if (menuKey) {
            // The desktop's Menu key reaches the focused widget as a context menu event.
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), m_view->mapToGlobal(QPoint()));
            QApplication::sendEvent(m_view.get(), &event);
        } else {
            // Through the window, as the keyboard's keys come.
            QTest::keyClick(m_view->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
        }
        QVERIFY(menu.Ran());
        QCOMPARE(active, current);
        // The menu belongs 16 px right of and 8 px below the top left corner of the current row,
        // whatever position the event carries. Without a current row the rectangle is invalid, and
        // the same offset counts from the corner of the viewport.
        const QRect row = m_view->visualRect(m_view->currentIndex());
        const QPoint expected
            = m_view->viewport()->mapToGlobal(row.isValid() ? row.topLeft() + QPoint(16, 8) : QPoint(16, 8));
        QCOMPARE(at, expected);
    }

private:
    // Works through ResetWith() and not on m_words directly, so that the model can announce the
    // change. The words are all different, which keeps the number of rows equal to count.
    void Fill(std::size_t count)
    {
        m_model->ResetWith([count](halvane::WordList& words) {
            for (std::size_t i = 0; i < count; ++i) {
                words.Add(SyntheticWord(i));
            }
        });
    }

    // The rows painted by a full repaint of the view, in order.
    QList<int> Painted()
    {
        // Earlier records are dropped first so that only this repaint counts. repaint() paints
        // before it returns, whereas update() would leave the map empty here. The rows are drawn
        // on the viewport, not on the view itself.
        m_delegate->painted.clear();
        m_view->viewport()->repaint();
        QList<int> rows;
        for (const auto& entry : m_delegate->painted) {
            rows << entry.first;
        }
        return rows;
    }

    // The expected counterpart of Painted(): Rows(973, 27) gives 973 to 999, and a count of 0
    // gives an empty list.
    static QList<int> Rows(int first, int count)
    {
        QList<int> rows;
        for (int row = first; row < first + count; ++row) {
            rows << row;
        }
        return rows;
    }

    // Returns the rows in the order the selection model reports them, which need not be sorted.
    // The tests compare it with a single row.
    [[nodiscard]] QList<int> SelectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex& index : m_view->selectionModel()->selectedIndexes()) {
            rows << index.row();
        }
        return rows;
    }

    // Sends the event to the viewport, where a right click would arrive. sendEvent() returns only
    // after the menu has closed, so a WhenPopup() step must already be waiting.
    void OpenContextMenu()
    {
        const QPoint at(40, 40);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(m_view->viewport(), &event);
    }

    std::unique_ptr<halvane::WordList> m_words;
    std::unique_ptr<WordListModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    std::unique_ptr<WordListView> m_view;
    RecordingDelegate* m_delegate = nullptr;
};

HALVANE_QTEST_MAIN(WordListViewTest)
#include "word_list_view_test.moc"
