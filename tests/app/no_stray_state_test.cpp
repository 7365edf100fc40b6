// The program keeps no settings: with a fresh HOME, a whole session (start, a batch, the save
// dialog opened and cancelled, close) leaves HOME as empty as it was, and Qt reads no settings.

#include "app/startup.h"
#include "tests/ui/qt_test_support.h"
#include "ui/NavAbout.h"
#include "ui/ZhorMain.h"

#include <QDirIterator>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <optional>

using halvane::testing::ClickButton;
using halvane::testing::ModalStep;
using halvane::testing::WhenModal;

namespace {

// Made before the application object, so that Qt takes its paths from it.
QTemporaryDir& Home()
{
    // A function-local static is built on the first call, so main() fixes the folder by calling
    // this before anything else, and every later call returns the same one. It is removed with its
    // contents when statics are destroyed, after main() returns.
    static QTemporaryDir home;
    return home;
}

QStringList EverythingUnder(const QString& folder)
{
    QStringList found;
    // Hidden is what makes the check worth anything: settings usually land in dot folders such as
    // .config, which a plain listing would skip. NoDotAndDotDot keeps the result of an empty
    // folder empty.
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        found << entries.next();
    }
    return found;
}

} // namespace

class NoStrayStateTest : public QObject {
    Q_OBJECT

private slots:
    void sessionLeavesHomeEmpty()
    {
        QVERIFY(Home().isValid());
        std::optional<ModalStep> dialog;
        bool dialogShown = false;
        QTimer driver;
        // RunStartup() blocks until the session is over, so the clicks have to come from a timer
        // that fires inside its event loops.
        connect(&driver, &QTimer::timeout, &driver, [&] {
            if (auto* about = qobject_cast<TAboutBox*>(QApplication::activeModalWidget())) {
                QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("GoBtn")), Qt::LeftButton);
                return;
            }
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* form = qobject_cast<TForm1*>(window);
                if (form == nullptr || !form->isVisible()) {
                    continue;
                }
                // Stopped first so that these steps run once; a later tick that still found the
                // form visible would click through them again.
                driver.stop();
                ClickButton(*form, QStringLiteral("Button1"));
                // Set up before the click on Button3, and held outside the lambda so that it lasts
                // until the test ends.
                dialog.emplace(WhenModal<QFileDialog>([&dialogShown](QFileDialog& shown) {
                    dialogShown = true;
                    shown.reject();
                }));
                ClickButton(*form, QStringLiteral("Button3"));
                form->close();
                return;
            }
        });
        driver.start(0);

        QCOMPARE(RunStartup(), 0);
        QVERIFY(dialogShown);
        // No event loop runs any more, so objects waiting on deleteLater() would stay alive.
        // Deleting them now lets anything their destructors write show up in the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(EverythingUnder(Home().path()), QStringList());
    }

    void settingsWriteNowhere()
    {
        // As the file dialog stores its history.
        {
            // The inner scope matters: destroying a QSettings flushes pending changes, so a stored
            // value would be on disk before the checks.
            QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
            settings.setValue(QStringLiteral("FileDialog/history"), QStringList{Home().path()});
        }
        const QSettings readBack(QSettings::UserScope, QStringLiteral("QtProject"));
        QVERIFY(!readBack.contains(QStringLiteral("FileDialog/history")));
        QCOMPARE(EverythingUnder(Home().path()), QStringList());
    }
};

int main(int argc, char** argv)
{
    const QString home = Home().path();
    for (const char* variable :
        {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        // The XDG variables take precedence over the defaults under HOME, so one inherited from
        // the caller would send files outside the watched folder.
        qputenv(variable, home.toLocal8Bit());
    }
    Application application(argc, argv);
    halvane::testing::StartModalWatchdog();
    NoStrayStateTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "no_stray_state_test.moc"
