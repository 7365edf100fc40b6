// What a screen reader is told of the windows, read through Qt's accessibility interfaces: the
// word list as a list of named rows, the events it sends, the sentence told after each change to
// the list, the order of focus on entering it, the About box's link, and a name for every control.

#include "tests/ui/qt_test_support.h"
#include "ui/NavAbout.h"
#include "ui/ZhorMain.h"
#include "ui/list_status.h"
#include "ui/rz_label.h"
#include "ui/web_link_label.h"
#include "ui/word_list_view.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QFocusFrame>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>
#include <vector>

using halvane::testing::ClickButton;
using halvane::testing::ListedWords;
using halvane::testing::Report;
using halvane::testing::ShowMainWindow;
using halvane::testing::UrlCatcher;
using halvane::testing::WhenReported;

namespace {

// Copies the fields the tests look at, since the event object belongs to whoever sent it and must
// not be kept after the handler returns. The object pointer serves to tell which widget an event
// came from.
struct Recorded {
    QAccessible::Event type = QAccessible::InvalidEvent;
    QObject* object = nullptr;
    // -1 means the event is about the widget itself; for the list, 0 and up is a row.
    int child = -1;
    QAccessibleTableModelChangeEvent::ModelChangeType change = QAccessibleTableModelChangeEvent::ModelReset;
};

// The update handler is a plain function with no object to carry, so the log it fills has to be
// reachable from outside the test class. The one vector is handed out by reference, so clearing it
// here clears it for the handler too.
std::vector<Recorded>& Events()
{
    static std::vector<Recorded> events;
    return events;
}

void Record(QAccessibleEvent* event)
{
    Recorded recorded{event->type(), event->object(), event->child()};
    if (event->type() == QAccessible::TableModelChanged) {
        // Only events of this type carry a change type, so the cast is valid behind the check and
        // nowhere else.
        recorded.change = static_cast<QAccessibleTableModelChangeEvent*>(event)->modelChangeType();
    }
    Events().push_back(recorded);
}

} // namespace

// The handler is installed once and writes to the shared log for the whole run, while the window
// is made anew for each test. The tests clear the log right before the action they study, so that
// counts such as "exactly one event" cover that action alone.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QAccessible::installUpdateHandler(&Record); }

    void init()
    {
        m_form = ShowMainWindow();
        // Focus, on-screen positions and visibility are read below, and they mean little until the
        // window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_list = m_form->findChild<WordListView*>(QStringLiteral("ListBox1"));
        QVERIFY(m_list != nullptr);
        // Making and showing the window can send events of its own; they are dropped so that a
        // test starts with an empty log.
        Events().clear();
    }

    // Destroys the list along with its window, so m_list may not be used again until the next init
    // has set it.
    void cleanup() { m_form.reset(); }

    void listHasOneNamedItemPerRow()
    {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(m_list);
        QVERIFY(list != nullptr);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Words"));
        // Before the first batch the list has no rows, and so no children.
        QCOMPARE(list->childCount(), 0);

        Click("Button1");
        const QStringList words = ListedWords(*m_form);
        QCOMPARE(list->childCount(), words.size());
        QAccessibleTableInterface* table = list->tableInterface();
        QVERIFY(table != nullptr);
        QCOMPARE(table->rowCount(), words.size());
        QCOMPARE(table->columnCount(), 1);
        for (int row = 0; row < words.size(); ++row) {
            QAccessibleInterface* item = list->child(row);
            QVERIFY(item != nullptr && item->isValid());
            QCOMPARE(item->role(), QAccessible::ListItem);
            QCOMPARE(item->text(QAccessible::Name), words.at(row));
            QCOMPARE(item->parent(), list);
            QCOMPARE(list->indexOfChild(item), row);
            // Compares pointers: child() and cellAt() must hand out the same interface for a row,
            // not a new one at each call, or a reader could not tell that both are the same item.
            QCOMPARE(table->cellAt(row, 0), item);
            QCOMPARE(item->tableCellInterface()->rowIndex(), row);
        }
        // One past the end and -1 are the nearest indexes outside the valid range 0 to size - 1;
        // both must give null, not a neighbouring row.
        QVERIFY(list->child(static_cast<int>(words.size())) == nullptr);
        QVERIFY(list->child(-1) == nullptr);

        // A row seen on screen answers a point on it; one scrolled out of view says so.
        QAccessibleInterface* top = list->child(0);
        // rect() and childAt() both use screen coordinates, so the centre of the row's rectangle
        // must lead back to the row.
        QCOMPARE(list->childAt(top->rect().center().x(), top->rect().center().y()), top);
        QVERIFY(!top->state().invisible);
        // About 27 rows of 16 pixels fit in the list's 441, so the last word of a larger batch
        // lies below the visible part.
        QVERIFY(list->child(static_cast<int>(words.size()) - 1)->state().offscreen);
    }

    void batchAndClearAreOneEventEach()
    {
        Click("Button1");
        // A batch brings in many rows, yet a reader is to get one change for the lot, not one per
        // word.
        QCOMPARE(ModelChanges().size(), 1u);
        Events().clear();
        // This time the words are added to a list that already has rows; that must still be told
        // as one change.
        Click("Button5");
        QCOMPARE(ModelChanges().size(), 1u);

        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(m_list);
        // Keeps the id and not the pointer, because the interface is expected to be gone after the
        // clear and only an id can still be looked up then. Row 3 exists only if the batch gave at
        // least four words.
        const QAccessible::Id kept = QAccessible::uniqueId(list->child(3));
        Events().clear();
        Click("Button2");
        // Qt announces a reset itself, only while a reader listens.
        QVERIFY(ModelChanges().size() <= (QAccessible::isActive() ? 1u : 0u));
        QCOMPARE(list->childCount(), 0);
        // The rows' interfaces went with the words.
        QVERIFY(QAccessible::accessibleInterface(kept) == nullptr);
    }

    void focusAndSelectionFollowTheKeys()
    {
        Click("Button1");
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(m_list);
        m_list->setFocus();
        // Focus arrives through the event loop once the window is active, so this waits for it.
        // The log is cleared afterwards to leave out the events of entering the list.
        QTRY_VERIFY(m_list->hasFocus());
        Events().clear();

        QTest::keyClick(m_list, Qt::Key_Down);
        // The row is read back, not taken to be 0, so the checks below hold wherever the first
        // Down lands.
        const int first = m_list->currentIndex().row();
        QVERIFY(first >= 0);
        QVERIFY(HasEvent(QAccessible::Focus, first));
        QVERIFY(HasEvent(QAccessible::SelectionAdd, first));
        QCOMPARE(list->focusChild(), list->child(first));
        QVERIFY(list->child(first)->state().focused);
        QVERIFY(list->child(first)->state().selected);

        Events().clear();
        QTest::keyClick(m_list, Qt::Key_Down);
        QVERIFY(HasEvent(QAccessible::Focus, first + 1));
        // Only one row can be selected, so a move is told as a pair: with first at 0, row 0 is
        // removed from the selection and row 1 is added.
        QVERIFY(HasEvent(QAccessible::SelectionRemove, first));
        QVERIFY(HasEvent(QAccessible::SelectionAdd, first + 1));
        QVERIFY(!list->child(first)->state().selected);
        QVERIFY(!list->child(first)->state().focused);
        QCOMPARE(list->tableInterface()->selectedRows(), QList<int>{first + 1});

        // A reader may select a row too.
        QVERIFY(list->tableInterface()->selectRow(0));
        // The current row was first + 1, so at least 1. Finding 0 here shows that the reader's
        // request moved the view's own current row, not just the accessible state.
        QCOMPARE(m_list->currentIndex().row(), 0);
    }

    void sentences_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("expected");
        // BatchSentence takes the new words and then the total; ClearSentence takes the number
        // removed. The rows cover the points where the wording turns: 1 takes the singular "word",
        // 0 new words has its own phrase with a semicolon, and 0 removed says the list was empty
        // already.
        QTest::newRow("a batch") << halvane::BatchSentence(98, 559) << "98 new words, 559 in the list";
        QTest::newRow("one new word") << halvane::BatchSentence(1, 1) << "1 new word, 1 in the list";
        QTest::newRow("nothing new") << halvane::BatchSentence(0, 559) << "No new words; 559 in the list";
        QTest::newRow("nothing new, empty") << halvane::BatchSentence(0, 0) << "No new words; 0 in the list";
        QTest::newRow("cleared") << halvane::ClearSentence(559) << "List cleared, 559 words removed";
        QTest::newRow("one cleared") << halvane::ClearSentence(1) << "List cleared, 1 word removed";
        QTest::newRow("nothing to clear") << halvane::ClearSentence(0) << "The list is already empty";
    }

    void sentences()
    {
        QFETCH(QString, sentence);
        QFETCH(QString, expected);
        QCOMPARE(sentence, expected);
    }

    // Each press and each Clear List is told once, as the list's description and as the status
    // notification, with the counts the list really has; a sentence like the last is told again.
    void everyChangeIsToldWithItsCounts()
    {
        QAccessibleInterface* status = QAccessible::queryAccessibleInterface(Status());
        QCOMPARE(status->role(), QAccessible::Notification);
        QVERIFY(!status->state().invisible); // a reader finds it in the window
        // Present for a reader but without any area: the status is not hidden, yet takes up no
        // room in the window.
        QVERIFY(Status()->geometry().isEmpty());

        // Batches are random, so expected counts are worked out from the list itself: before holds
        // the rows there were just ahead of the latest press.
        int before = 0;
        // The order matters: count the rows, empty the log, then click, so that the log and the
        // difference in rows both belong to this one press.
        const auto press = [&](const char* button) {
            before = Rows();
            Events().clear();
            Click(button);
        };
        press("Button1");
        // With a single word the sentence would say "1 new word", so the plural expected next
        // needs at least two.
        QVERIFY(Rows() > 1);
        // Into an empty list the new words are the whole list, so both numbers are the same.
        ExpectTold(QStringLiteral("%1 new words, %1 in the list").arg(Rows()));
        press("Button4");
        // Words already listed are not counted as new. If the list grew from 98 to 190 rows, the
        // sentence must say 92 new words, 190 in the list.
        ExpectTold(QStringLiteral("%1 new words, %2 in the list").arg(Rows() - before).arg(Rows()));

        // A full list takes one more word, then reports; what it took is told all the same.
        m_form->SetListCapacity(static_cast<std::size_t>(Rows()) + 1);
        // The three sentences are built before the loop's first press, so Rows() is still the old
        // count in all of them. From 190 rows they say 191: the first press fills the last place,
        // and the other two add nothing.
        for (const QString& expected : {QStringLiteral("1 new word, %1 in the list").arg(Rows() + 1),
                 QStringLiteral("No new words; %1 in the list").arg(Rows() + 1),
                 QStringLiteral("No new words; %1 in the list").arg(Rows() + 1)}) {
            Report report;
            // Set up before the press, because the report comes up while the click is still being
            // handled.
            const auto reported = WhenReported(report);
            press("Button5");
            QVERIFY(reported.Ran());
            ExpectTold(expected);
        }

        press("Button2");
        // before was read ahead of the click, so it still has the count that the clear has since
        // taken to 0.
        ExpectTold(QStringLiteral("List cleared, %1 words removed").arg(before));
        press("Button2");
        ExpectTold(QStringLiteral("The list is already empty"));
    }

    // Entering the list, a reader hears the list and then the current row, which it speaks; a
    // row clicked on is told once.
    void enteringTheListTellsTheRowLast_data()
    {
        QTest::addColumn<int>("current"); // -1: none yet
        QTest::addColumn<int>("clicked"); // -1: entered by Tab
        QTest::addColumn<int>("told");
        // With no current row, entering by Tab is expected to make row 0 current and tell it.
        QTest::newRow("by Tab, no current row yet") << -1 << -1 << 0;
        QTest::newRow("by Tab, a current row") << 7 << -1 << 7;
        QTest::newRow("by a click on a row") << -1 << 5 << 5;
        QTest::newRow("by a click on the current row") << 7 << 7 << 7;
        QTest::newRow("by a click on another row") << 7 << 3 << 3;
    }

    void enteringTheListTellsTheRowLast()
    {
        QFETCH(int, current);
        QFETCH(int, clicked);
        QFETCH(int, told);
        Click("Button1");
        if (current >= 0) {
            // Done before the log is cleared, so the events of this move are not mistaken for
            // those of entering the list.
            m_list->setCurrentIndex(m_list->RowIndex(current));
        }
        auto* clear = m_form->findChild<QPushButton*>(QStringLiteral("Button2"));
        // Button2 comes right before the list in the tab order, so a single Tab from it enters the
        // list. Focus must also start outside the list for the click cases to count as entering.
        clear->setFocus();
        QTRY_VERIFY(clear->hasFocus());
        Events().clear();

        if (clicked < 0) {
            QTest::keyClick(clear, Qt::Key_Tab);
        } else {
            // Item views take mouse input on their viewport, and visualRect() gives its result in
            // viewport coordinates, so the two fit together.
            QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {},
                m_list->visualRect(m_list->RowIndex(clicked)).center());
        }
        QVERIFY(m_list->hasFocus());
        // Calls queued to the list arrive as MetaCall events. Delivering them here puts whatever
        // they tell into the log before it is read, with no need to wait on the event loop.
        QCoreApplication::sendPostedEvents(m_list, QEvent::MetaCall);
        QCOMPARE(m_list->currentIndex().row(), told);
        std::vector<int> focusTold;
        for (const Recorded& event : Events()) {
            if (event.type == QAccessible::Focus) {
                QCOMPARE(event.object, m_list);
                focusTold.push_back(event.child);
            }
        }
        // The whole sequence is compared, so a repeat or a stale row fails as well. With row 7
        // current and row 3 clicked, it must be -1 for the list and then 3; telling 7 in between
        // would not pass.
        QCOMPARE(focusTold, (std::vector<int>{-1, told}));
    }

    // The About box's web link is a link to a reader, reached by Tab, and opened by its action.
    void linkIsALinkThatOpens()
    {
        UrlCatcher urls;
        // Takes over http links for the length of the test, so no browser starts. The guard on the
        // next line is destroyed before urls, so Qt is never left with a handler that is gone.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls, "open");
        const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); });
        TAboutBox about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto* link = about.findChild<WebLinkLabel*>(QStringLiteral("QuilletHTTP"));
        QVERIFY(link != nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(link);
        QCOMPARE(accessible->role(), QAccessible::Link);
        // The name is the text as shown, without the scheme; the description gives the full
        // address that gets opened.
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("www.quillet.example.org/halvane/"));
        QCOMPARE(accessible->text(QAccessible::Description),
            QStringLiteral("http://www.quillet.example.org/halvane/"));
        QVERIFY(accessible->state().focusable);
        QVERIFY(accessible->state().linked);
        QAccessibleActionInterface* actions = accessible->actionInterface();
        QVERIFY(actions != nullptr);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        // Comparing the whole list also shows that one action opens the address once, not twice.
        QCOMPARE(urls.opened, QList<QUrl>{QUrl(QStringLiteral("http://www.quillet.example.org/halvane/"))});
        QVERIFY(about.isVisible());
    }

    void everyControlAndWindowIsNamed()
    {
        ExpectNamed(*m_form);
        TAboutBox about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        ExpectNamed(about);
        // The 3-D title is text to a reader, as a plain label is.
        QAccessibleInterface* title
            = QAccessible::queryAccessibleInterface(about.findChild<TRzLabel*>(QStringLiteral("RzLabel1")));
        QCOMPARE(title->role(), QAccessible::StaticText);
        QCOMPARE(title->text(QAccessible::Name), QStringLiteral("Halvane Alien Word Gen"));
    }

private:
    void Click(const char* button) const { ClickButton(*m_form, QLatin1String(button)); }
    [[nodiscard]] int Rows() const { return m_list->RowCount(); }
    // Found by its object name as a plain QWidget, so the tests rely on what the status tells and
    // not on its class.
    [[nodiscard]] QWidget* Status() const
    {
        return m_form->findChild<QWidget*>(QStringLiteral("ListStatus"));
    }

    // The last change was told as `sentence`: once as the list's description, once as the
    // status's name, and once as the status showing.
    void ExpectTold(const QString& sentence) const
    {
        // Needs the log to have been cleared just before the change, as press() does; otherwise
        // earlier events would push the counts below past 1.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(m_list);
        QAccessibleInterface* status = QAccessible::queryAccessibleInterface(Status());
        QCOMPARE(list->text(QAccessible::Description), sentence);
        QCOMPARE(status->text(QAccessible::Name), sentence);
        // Counts by type and sender together, since the list and the status both send events for
        // the same change.
        const auto count = [](QAccessible::Event type, QObject* object) {
            return std::count_if(Events().begin(), Events().end(),
                [&](const Recorded& event) { return event.type == type && event.object == object; });
        };
        QCOMPARE(count(QAccessible::DescriptionChanged, m_list), 1);
        QCOMPARE(count(QAccessible::NameChanged, Status()), 1);
        QCOMPARE(count(QAccessible::ObjectShow, Status()), 1);
    }

    // Keeps the list's own model changes, leaving out those of other widgets. The result is a
    // copy, so it outlives a later clearing of the log.
    [[nodiscard]] std::vector<Recorded> ModelChanges() const
    {
        std::vector<Recorded> changes;
        for (const Recorded& event : Events()) {
            if (event.type == QAccessible::TableModelChanged && event.object == m_list) {
                changes.push_back(event);
            }
        }
        return changes;
    }

    // Tells only whether such an event came at all, not how often or in which order;
    // enteringTheListTellsTheRowLast does its own pass over the log for that.
    [[nodiscard]] bool HasEvent(QAccessible::Event type, int child) const
    {
        return std::any_of(Events().begin(), Events().end(), [&](const Recorded& event) {
            return event.type == type && event.object == m_list && event.child == child;
        });
    }

    // The window has its caption as its name, and each control a name a reader can speak.
    static void ExpectNamed(QWidget& window)
    {
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window);
        QCOMPARE(top->text(QAccessible::Name), window.windowTitle());
        for (QWidget* control : window.findChildren<QWidget*>()) {
            // findChildren() goes down through all levels and so also finds the inner parts of
            // Qt's widgets, such as a scroll area's viewport. Those have names starting with "qt_"
            // or none, and are passed over along with hidden widgets.
            if (!control->isVisibleTo(&window) || control->objectName().isEmpty()
                || control->objectName().startsWith(QLatin1String("qt_"))) {
                continue;
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            if (accessible->role() == QAccessible::Border || accessible->role() == QAccessible::Grouping
                || accessible->role() == QAccessible::Notification) {
                continue; // a bevelled frame, or a status with nothing to tell yet: not a control
            }
            if (qobject_cast<QFocusFrame*>(control) != nullptr) {
                // Drawn only: readers do not meet it among the window's children.
                QCOMPARE(accessible->parent()->indexOfChild(accessible), -1);
                continue;
            }
            // A name of nothing but spaces would be silent to a listener, so it counts as missing.
            QVERIFY2(
                !accessible->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(control->objectName()));
        }
    }

    // Owns the window and everything in it; m_list only points to a child of it.
    std::unique_ptr<TForm1> m_form;
    WordListView* m_list = nullptr;
};

HALVANE_QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
