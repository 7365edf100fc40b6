// The application object: its identity, and the error report for exceptions that leave event
// handlers.

#include "halvane/version.h"
#include "tests/ui/qt_test_support.h"
#include "ui/error_report.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <stdexcept>

using halvane::testing::Report;
using halvane::testing::WhenReported;

namespace {

// Throws from its event handler what the test asks for. The event is posted, so that it comes
// through the event loop as any other; a mouse event would unwind through Qt's widget code, which
// is built without clean-ups for exceptions (the window's own handlers stop them before that).
class ThrowingObject : public QObject {
public:
    // Registered once at start-up, which gives an event type no other part of the program has, so
    // event() cannot take one of Qt's own events for it.
    static inline const auto kThrowEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

    // Must be set before the posted event is delivered; event() calls it without checking that it
    // holds anything.
    std::function<void()> thrower;

    // Returns before anything is thrown: the event loop delivers the event later, so the caller
    // has to let the loop run and keep this object alive until then. Qt owns the event once it is
    // posted.
    void PostThrow() { QCoreApplication::postEvent(this, new QEvent(kThrowEvent)); }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == kThrowEvent) {
            thrower();
        }
        return QObject::event(event);
    }
};

} // namespace

// Qt Test runs the private slots in turn. One whose name ends in _data only fills a table, and the
// slot it is named after then runs once for each row.
class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void identity()
    {
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Halvane Alien Word Generator"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        QCOMPARE(QCoreApplication::applicationVersion(), QString::fromLatin1(halvane::kVersion));
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));

        QWidget window;
        window.setWindowTitle(QStringLiteral("A caption"));
        // Shown before the title is read, as windowHandle() is null until the native window has
        // been made.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowHandle()->title(), QStringLiteral("A caption"));
        // This window sets no icon of its own, so it falls back to the application's; equal cache
        // keys mean the same icon, not just a similar one.
        QCOMPARE(window.windowIcon().cacheKey(), icon.cacheKey());
    }

    void desktopEntryMatchesTheWindows()
    {
        // Wayland shells match the windows to the entry by this id; X11 ones by the class.
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(HALVANE_APP_ID));
        QFile entry(QStringLiteral(HALVANE_DESKTOP_ENTRY));
        QVERIFY2(entry.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(entry.fileName()));
        // completeBaseName() drops only the last suffix, so an id with dots stays whole:
        // a.b.desktop gives a.b, where baseName() would give a.
        QCOMPARE(QFileInfo(entry.fileName()).completeBaseName(), QGuiApplication::desktopFileName());
        QStringList keys;
        while (!entry.atEnd()) {
            // readLine() keeps the line's newline; it is trimmed so that the check below can match
            // a whole line.
            keys << QString::fromUtf8(entry.readLine()).trimmed();
        }
        // Qt's X11 windows have the application name as their WM_CLASS class.
        QVERIFY(keys.contains(QStringLiteral("StartupWMClass=") + QCoreApplication::applicationName()));
    }

    void reportText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Unable to insert a line"
                                << "Unable to insert a line.";
        QTest::newRow("digit") << "Error 42"
                               << "Error 42.";
        QTest::newRow("full stop already") << "Stream write error."
                                           << "Stream write error.";
        // The last character decides: ')' is 0x29, below the full stop's 0x2E, so nothing is
        // added.
        QTest::newRow("parenthesis sorts before it") << "Failed (disk)"
                                                     << "Failed (disk)";
        QTest::newRow("exclamation sorts before it") << "Failed!"
                                                     << "Failed!";
        QTest::newRow("hyphen sorts before it") << "Half-"
                                                << "Half-";
        // '?' is 0x3F, above 0x2E, so it gets a full stop although it already ends a sentence.
        QTest::newRow("question mark sorts after it") << "Why?"
                                                      << "Why?.";
        QTest::newRow("non-ASCII letter") << "Cannot create file /tmp/wörter"
                                          << "Cannot create file /tmp/wörter.";
        // No last character to look at: the text stays empty rather than becoming a lone full
        // stop.
        QTest::newRow("empty") << ""
                               << "";
    }

    void reportText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(halvane::ErrorReportText(message), shown);
    }

    void exceptionLeavingAHandlerIsReported_data()
    {
        // Picks the throw in the test's switch, as the exceptions differ in type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("runtime_error") << 0 << "Cannot create file /no/such/folder/zhorword.txt.";
        QTest::newRow("message with its full stop") << 1 << "Stream write error.";
        // The int thrown for this kind carries no message, so a fixed text is shown.
        QTest::newRow("not a std::exception") << 2 << "An unexpected error occurred.";
    }

    void exceptionLeavingAHandlerIsReported()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);

        ThrowingObject object;
        object.thrower = [kind] {
            switch (kind) {
            case 0:
                throw std::runtime_error("Cannot create file /no/such/folder/zhorword.txt");
            case 1:
                throw std::runtime_error("Stream write error.");
            default:
                throw 42;
            }
        };
        Report report;
        // Set up before the event is posted, and after report, which therefore outlives it.
        const auto reported = WhenReported(report);
        object.PostThrow();
        // Waits by running the event loop, which is what delivers the posted event; report is read
        // only after this.
        QTRY_VERIFY(reported.Ran());
        QCOMPARE(report.caption, QStringLiteral("Halvane Alien Word Generator"));
        QCOMPARE(report.icon, QMessageBox::Critical);
        QCOMPARE(report.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(report.text, shown);

        // The program goes on: events are still delivered, and a second failure is reported too.
        QPushButton button(QStringLiteral("Still here"));
        int clicks = 0;
        connect(&button, &QPushButton::clicked, &button, [&clicks] { ++clicks; });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        // The click reaches the lambda directly, so the count is already 1; the timer below fires
        // only once the loop runs, hence the waiting check after it.
        QCOMPARE(clicks, 1);
        QTimer::singleShot(0, &button, [&clicks] { ++clicks; });
        QTRY_COMPARE(clicks, 2);

        // A fresh report, so that what the first failure left cannot pass for the second; the
        // object still holds the same thrower.
        Report again;
        const auto reportedAgain = WhenReported(again);
        object.PostThrow();
        QTRY_VERIFY(reportedAgain.Ran());
        QCOMPARE(again.text, shown);
    }

    void handlerGuardReportsAndSwallows()
    {
        Report report;
        const auto reported = WhenReported(report);
        // Called directly, with no event posted, so the report has been made by the time it
        // returns and needs no waiting. An exception let through would leave this slot before the
        // checks.
        halvane::RunReportingErrors([] { throw std::runtime_error("Unable to insert a line"); });
        QVERIFY(reported.Ran());
        QCOMPARE(report.text, QStringLiteral("Unable to insert a line."));
        QCOMPARE(report.caption, QStringLiteral("Halvane Alien Word Generator"));
    }
};

HALVANE_QTEST_MAIN(ApplicationTest)
#include "application_test.moc"
