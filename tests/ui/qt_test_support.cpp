/*
 * Drives real Qt widgets from tests by finding children by object name and sending them synthetic
 * mouse and key events. Modal dialogs are answered from timers: a test arms a step before the
 * action that opens the dialog, because exec() blocks the caller until the dialog closes, and a
 * repeating watchdog ends one that stays unanswered. The other helpers read back what the widgets
 * show or build the values a test compares with.
 */
#include "tests/ui/qt_test_support.h"

#include <QAbstractItemView>
#include <QFontInfo>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace halvane::testing {

void StartModalWatchdog()
{
    constexpr int kCheckMs = 1000;
    constexpr int kPatienceChecks = 8;
    auto* timer = new QTimer(qApp);
    auto seen = std::make_shared<QPointer<QWidget>>();
    auto checks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [seen, checks] {
        QWidget* modal = QApplication::activeModalWidget();
        // The tick that first sees a dialog only records it and sets the count to 0, so closing
        // comes eight ticks later, 8 to 9 seconds after it opened. The QPointer turns null when a
        // dialog is destroyed, so a new one at the same address starts a fresh count.
        if (modal == nullptr || modal != seen->data()) {
            *seen = modal;
            *checks = 0;
            return;
        }
        if (++*checks >= kPatienceChecks) {
            qWarning("Closing a modal widget nobody answered: %s \"%s\"", modal->metaObject()->className(),
                qPrintable(modal->windowTitle()));
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            } else {
                modal->close();
            }
        }
    });
    timer->start(kCheckMs);
}

ModalStep WhenReported(Report& report)
{
    // The step keeps a reference to report, which must outlive it. The fields are read before the
    // click, while the box is still open.
    return WhenModal<QMessageBox>([&report](QMessageBox& box) {
        report.caption = box.windowTitle();
        report.text = box.text();
        report.icon = box.icon();
        report.buttons = box.standardButtons();
        if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            box.reject();
        }
    });
}

void TypeAndAccept(QFileDialog& dialog, const QString& name)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // QVERIFY2 returns from this helper only: the failure is recorded, but the calling code runs
    // on.
    QVERIFY2(edit != nullptr, "the save dialog is Qt's own widget dialog on this platform");
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

std::unique_ptr<TForm1> ShowMainWindow()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    return form;
}

void ClickButton(const QWidget& form, const QString& name)
{
    auto* button = form.findChild<QPushButton*>(name);
    QVERIFY2(button != nullptr, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList ListedWords(const QWidget& form)
{
    const auto* view = form.findChild<QAbstractItemView*>(QStringLiteral("ListBox1"));
    QStringList words;
    // Reads the model rather than the painted rows, so words scrolled out of sight count too.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        words << view->model()->index(row, 0).data().toString();
    }
    return words;
}

QByteArray SavedFormOf(const QStringList& words)
{
    QByteArray bytes;
    for (const QString& word : words) {
        bytes += word.toLatin1() + "\r\n";
    }
    return bytes;
}

std::string SyntheticWord(std::size_t number)
{
    std::string word = "Q";
    // Writes number in base 26, lowest digit first: 0 gives "Qa", 25 "Qz", 26 "Qab". The loop body
    // runs at least once, so 0 still gets a letter.
    do {
        word += static_cast<char>('a' + number % 26);
        number /= 26;
    } while (number != 0);
    return word;
}

bool ResolvesAsRequested(const QFont& font, QString& whyNot)
{
    static const QHash<QString, QStringList> kStandIns{
        {QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono")}},
        {QStringLiteral("MS Sans Serif"),
            {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans"),
                QStringLiteral("Liberation Sans")}},
    };
    const QFontInfo used(font);
    // A family without an entry gets an empty list from value(), so only the family itself is
    // accepted. The font must be sized in pixels, since pixelSize() is -1 for one sized in points.
    const QStringList accepted = QStringList{font.family()} + kStandIns.value(font.family());
    whyNot = QStringLiteral("%1 %2 px asked, %3 %4 px used")
                 .arg(font.family())
                 .arg(font.pixelSize())
                 .arg(used.family())
                 .arg(used.pixelSize());
    return accepted.contains(used.family()) && used.pixelSize() == font.pixelSize();
}

QString ProposedName(const TForm1& form)
{
    return form.ProposedFileName();
}

QString ShownName(const QFileDialog& dialog)
{
    const auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return edit != nullptr ? edit->text() : QString();
}

} // namespace halvane::testing
