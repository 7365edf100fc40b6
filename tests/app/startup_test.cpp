// The start-up order: the About box alone first, destroyed however it closes, then the main
// window and the event loop, which ends when the main window is closed.

#include "app/startup.h"
#include "tests/ui/qt_test_support.h"
#include "ui/NavAbout.h"
#include "ui/ZhorMain.h"

#include <QPointer>
#include <QPushButton>

namespace {

// allWidgets() also lists hidden widgets and child widgets, so a null result means that no such
// window exists at all, not merely that none is on screen.
template <class Window> Window* FindWindow()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget)) {
            return window;
        }
    }
    return nullptr;
}

enum class CloseBy { Continue, Enter, Escape, CloseBox };

// QVERIFY returns from this function alone. After a failed check here the caller carries on,
// though the test is already marked as failed.
void CloseAboutBox(QDialog& box, CloseBy how)
{
    switch (how) {
    case CloseBy::Continue: {
        const QList<QPushButton*> buttons = box.findChildren<QPushButton*>();
        const auto go = std::find_if(buttons.begin(), buttons.end(),
            [](const QPushButton* button) { return button->text() == QStringLiteral("Continue"); });
        QVERIFY2(go != buttons.end(), "the About box has a Continue button");
        QTest::mouseClick(*go, Qt::LeftButton);
        break;
    }
    case CloseBy::Enter:
        QTest::keyClick(&box, Qt::Key_Return);
        break;
    case CloseBy::Escape:
        // Escape leaves the box up; Continue then closes it.
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(box.isVisible());
        // The recursion is one level deep, since the Continue case does not call back.
        CloseAboutBox(box, CloseBy::Continue);
        break;
    case CloseBy::CloseBox:
        box.close();
        break;
    }
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void aboutBoxThenMainWindow_data()
    {
        QTest::addColumn<CloseBy>("how");
        QTest::newRow("Continue") << CloseBy::Continue;
        QTest::newRow("Enter") << CloseBy::Enter;
        QTest::newRow("Escape, then Continue") << CloseBy::Escape;
        QTest::newRow("close box") << CloseBy::CloseBox;
    }

    void aboutBoxThenMainWindow()
    {
        QFETCH(CloseBy, how);
        // The rows run in one process, each through a full start-up, so a main window left over
        // from the row before would spoil the order recorded here.
        QVERIFY(FindWindow<TForm1>() == nullptr);

        QStringList steps;
        // Null both before the box is seen and after it is destroyed. A second About box would
        // therefore be recorded as a new step and break the comparison at the end.
        QPointer<TAboutBox> aboutBox;
        // Starts as true so that the test fails if the box is never seen and the real value is
        // never taken.
        bool mainWindowDuringAboutBox = true;
        bool aboutBoxClosed = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, &watch, [&] {
            if (auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
                box != nullptr && box->isVisible() && aboutBox == nullptr) {
                aboutBox = box;
                steps << QStringLiteral("About box shown");
                mainWindowDuringAboutBox = FindWindow<TForm1>() != nullptr;
                // destroyed is emitted during destruction itself, so the position of this entry in
                // steps shows whether the box was gone before the main window appeared.
                connect(box, &QObject::destroyed, &watch,
                    [&steps] { steps << QStringLiteral("About box destroyed"); });
                CloseAboutBox(*box, how);
                aboutBoxClosed = true;
                return;
            }
            if (auto* form = FindWindow<TForm1>(); form != nullptr && form->isVisible()) {
                // A tick that finds the form still visible after the first visit does nothing, so
                // the button is clicked and the form closed once.
                if (steps.contains(QStringLiteral("main window shown"))) {
                    return;
                }
                steps << QStringLiteral("main window shown");
                // Words in the list; closing still asks nothing.
                QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
                form->close();
            } else if (QApplication::activeModalWidget() != nullptr && aboutBoxClosed) {
                // Reached when the About box has been dealt with, no main window is visible and
                // something modal is up. The extra entry makes the list differ from the expected
                // three steps.
                steps << QStringLiteral("unexpected modal widget");
            }
        });
        watch.start(0);

        // Everything in the lambda above happens inside this call, which returns once the main
        // window has been closed.
        const int exitCode = RunStartup();

        QCOMPARE(exitCode, 0);
        QCOMPARE(steps, (QStringList{"About box shown", "About box destroyed", "main window shown"}));
        QVERIFY2(!mainWindowDuringAboutBox, "nothing else exists while the About box is shown");
        // The pointer clears itself on destruction, so this confirms that the box was deleted and
        // not just hidden.
        QVERIFY(aboutBox == nullptr);
        QVERIFY(FindWindow<TForm1>() == nullptr);
    }
};

HALVANE_QTEST_MAIN(StartupTest)
#include "startup_test.moc"
