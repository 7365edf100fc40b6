// What a screen reader is told of the windows, read through Qt's accessibility interfaces: the
// word list as a list of named rows, the events it sends, and a name for every control.

#include "tests/ui/qt_test_support.h"
#include "ui/NavAbout.h"
#include "ui/ZhorMain.h"
#include "ui/rz_label.h"
#include "ui/word_list_view.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>

#include <vector>

using halvane::testing::ClickButton;
using halvane::testing::ListedWords;
using halvane::testing::ShowMainWindow;

namespace {

struct Recorded {
    QAccessible::Event type = QAccessible::InvalidEvent;
    QObject* object = nullptr;
    int child = -1;
    QAccessibleTableModelChangeEvent::ModelChangeType change = QAccessibleTableModelChangeEvent::ModelReset;
};

std::vector<Recorded>& Events()
{
    static std::vector<Recorded> events;
    return events;
}

void Record(QAccessibleEvent* event)
{
    Recorded recorded{event->type(), event->object(), event->child()};
    if (event->type() == QAccessible::TableModelChanged) {
        recorded.change = static_cast<QAccessibleTableModelChangeEvent*>(event)->modelChangeType();
    }
    Events().push_back(recorded);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QAccessible::installUpdateHandler(&Record); }

    void init()
    {
        m_form = ShowMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_list = m_form->findChild<WordListView*>(QStringLiteral("ListBox1"));
        QVERIFY(m_list != nullptr);
        Events().clear();
    }

    void cleanup() { m_form.reset(); }

    void listHasOneNamedItemPerRow()
    {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(m_list);
        QVERIFY(list != nullptr);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Words"));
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
            QCOMPARE(table->cellAt(row, 0), item);
            QCOMPARE(item->tableCellInterface()->rowIndex(), row);
        }
        QVERIFY(list->child(static_cast<int>(words.size())) == nullptr);
        QVERIFY(list->child(-1) == nullptr);

        // A row seen on screen answers a point on it; one scrolled out of view says so.
        QAccessibleInterface* top = list->child(0);
        QCOMPARE(list->childAt(top->rect().center().x(), top->rect().center().y()), top);
        QVERIFY(!top->state().invisible);
        QVERIFY(list->child(static_cast<int>(words.size()) - 1)->state().offscreen);
    }

    void batchAndClearAreOneEventEach()
    {
        Click("Button1");
        QCOMPARE(ModelChanges().size(), 1u);
        Events().clear();
        Click("Button5");
        QCOMPARE(ModelChanges().size(), 1u);

        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(m_list);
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
        QTRY_VERIFY(m_list->hasFocus());
        Events().clear();

        QTest::keyClick(m_list, Qt::Key_Down);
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
        QVERIFY(HasEvent(QAccessible::SelectionRemove, first));
        QVERIFY(HasEvent(QAccessible::SelectionAdd, first + 1));
        QVERIFY(!list->child(first)->state().selected);
        QVERIFY(!list->child(first)->state().focused);
        QCOMPARE(list->tableInterface()->selectedRows(), QList<int>{first + 1});

        // A reader may select a row too.
        QVERIFY(list->tableInterface()->selectRow(0));
        QCOMPARE(m_list->currentIndex().row(), 0);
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
            if (!control->isVisibleTo(&window) || control->objectName().isEmpty()
                || control->objectName().startsWith(QLatin1String("qt_"))) {
                continue;
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            if (accessible->role() == QAccessible::Border || accessible->role() == QAccessible::Grouping) {
                continue; // a bevelled frame, not a control
            }
            QVERIFY2(
                !accessible->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(control->objectName()));
        }
    }

    std::unique_ptr<TForm1> m_form;
    WordListView* m_list = nullptr;
};

HALVANE_QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
