#pragma once

// Helpers for the Qt tests of the windows: a test main that makes the program's application
// object, and a way to answer the modal dialogs that exec() opens.

#include "app/application.h"
#include "ui/ZhorMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace halvane::testing {

// Closes any modal widget left open for several seconds, so that a test whose dialog step failed
// reports the failure instead of hanging.
void StartModalWatchdog();

// A wait for a modal dialog; it stops waiting when it goes out of scope.
class ModalStep {
public:
    ModalStep(QTimer* timer, std::shared_ptr<bool> ran)
        : m_timer(timer)
        , m_ran(std::move(ran))
    {
    }
    ~ModalStep() { delete m_timer.data(); }
    ModalStep(ModalStep&&) = default;
    ModalStep& operator=(ModalStep&&) = delete;
    ModalStep(const ModalStep&) = delete;
    ModalStep& operator=(const ModalStep&) = delete;

    // True once the dialog was found and acted on.
    [[nodiscard]] bool Ran() const { return *m_ran; }

private:
    QPointer<QTimer> m_timer;
    std::shared_ptr<bool> m_ran;
};

// Calls act(widget) once find() returns a visible Widget, from a timer, since exec() returns only
// when the dialog or menu closes.
template <class Widget>
[[nodiscard]] ModalStep WhenShown(QWidget* (*find)(), std::function<void(Widget&)> act)
{
    auto ran = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ran, find, act = std::move(act)] {
        auto* widget = qobject_cast<Widget*>(find());
        if (widget == nullptr || !widget->isVisible()) {
            return;
        }
        timer->stop();
        *ran = true;
        act(*widget);
    });
    timer->start(0);
    return {timer, ran};
}

// Acts on the next modal dialog of the kind Dialog.
template <class Dialog> [[nodiscard]] ModalStep WhenModal(std::function<void(Dialog&)> act)
{
    return WhenShown<Dialog>(&QApplication::activeModalWidget, std::move(act));
}

// Acts on the next popup (a context menu, say) of the kind Popup.
template <class Popup> [[nodiscard]] ModalStep WhenPopup(std::function<void(Popup&)> act)
{
    return WhenShown<Popup>(&QApplication::activePopupWidget, std::move(act));
}

// Catches the addresses handed to the desktop's "open", once set as its handler of a scheme
// (QDesktopServices::setUrlHandler with "open").
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// A word for filling lists in tests: distinct for each number, letters only.
[[nodiscard]] std::string SyntheticWord(std::size_t number);

// A new main window, shown; check it with QTest::qWaitForWindowExposed.
[[nodiscard]] std::unique_ptr<TForm1> ShowMainWindow();

// Clicks the push button of that name on the form.
void ClickButton(const QWidget& form, const QString& name);

// The words the form's list shows, in order.
[[nodiscard]] QStringList ListedWords(const QWidget& form);

// The bytes a save of words writes: each word and CR LF.
[[nodiscard]] QByteArray SavedFormOf(const QStringList& words);

// What an error report showed.
struct Report {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Reads the next message box into report and presses its OK button.
[[nodiscard]] ModalStep WhenReported(Report& report);

// Types name into the save dialog's file name box and presses Enter, as a user would.
void TypeAndAccept(QFileDialog& dialog, const QString& name);

// Whether the font that `font` really resolves to here (QFontInfo) is the requested family or
// its metric-compatible stand-in (Liberation for Arial and Courier New, a sans-serif face for
// MS Sans Serif), at the requested pixel height; why not, in whyNot.
[[nodiscard]] bool ResolvesAsRequested(const QFont& font, QString& whyNot);

// The name the form's save dialog will propose, without opening it.
QString ProposedName(const TForm1& form);

// The name an open save dialog shows in its file name box.
QString ShownName(const QFileDialog& dialog);

} // namespace halvane::testing

// A test main with the program's application object on the offscreen platform.
#define HALVANE_QTEST_MAIN(TestClass)                                                                        \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        Application application(argc, argv);                                                                 \
        halvane::testing::StartModalWatchdog();                                                              \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
