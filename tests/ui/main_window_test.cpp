// The main window driven for real: its layout, its buttons, and the save dialog.

#include "halvane/version.h"
#include "tests/ui/qt_test_support.h"
#include "ui/ZhorMain.h"
#include "ui/word_list_model.h"
#include "ui/word_list_view.h"
#include "wordgen/random_source.h"
#include "wordgen/zhor_canon.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>

#include <memory>
#include <optional>

using halvane::testing::ClickButton;
using halvane::testing::ListedWords;
using halvane::testing::ModalStep;
using halvane::testing::ProposedName;
using halvane::testing::Report;
using halvane::testing::SavedFormOf;
using halvane::testing::ShowMainWindow;
using halvane::testing::ShownName;
using halvane::testing::TypeAndAccept;
using halvane::testing::WhenModal;
using halvane::testing::WhenReported;

namespace {

// One pass checks both order and uniqueness: in a sorted list equal words stand next to each
// other, so a neighbour that is greater or equal is a fault. Words that differ only in case count
// as equal. Lists of no words or one word pass, as the loop starts at 1.
bool SortedWithoutRepeats(const QStringList& words)
{
    for (qsizetype i = 1; i < words.size(); ++i) {
        // Letters folded to lower case, byte by byte: the hyphen sorts before every letter.
        if (words[i - 1].toLower().toLatin1() >= words[i].toLower().toLatin1()) {
            return false;
        }
    }
    return true;
}

// Opened without text mode, so line ends come back exactly as they were written. A file that can't
// be opened gives the same empty result as an empty one.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The tests press the real buttons and read the result from the list, the proposed file name and
// the disk. A dialog holds up the click that opens it, so the step that will answer it is set up
// before the click, and the test checks afterwards that the step ran.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_form = ShowMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // The cast gives null if the list has a model of another class, which stops the test here
        // and not at its first use.
        m_model = qobject_cast<WordListModel*>(ListBox()->model());
        QVERIFY(m_model != nullptr);
        // A new folder for each test keeps the files of one from causing an overwrite prompt in
        // another.
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void cleanup()
    {
        // The window goes first, and with it the save dialog it may own, which can still be
        // showing the folder removed last. m_model was reached through that window, so it is
        // dropped too.
        m_form.reset();
        m_model = nullptr;
        m_folder.reset();
    }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        // The widget's place in the list made by TabOrder(), or -1 if Tab does not stop there, as
        // for the window and the label.
        QTest::addColumn<int>("tabIndex");

        const QString window = QStringLiteral("MS Sans Serif");
        const QString hintTeodor = QStringLiteral("Based on Teodor's extended table");
        // Form1's geometry is its outer size; its place is checked by windowIsCentred.
        QTest::newRow("Form1") << "Form1"
                               << "TForm1" << QRect(0, 0, 640, 480)
                               << "Halvane Alien Word Gen by Brannoc" + QString(45, QLatin1Char(' '))
                + halvane::kVersionLabel
                               << "" << window << 11 << -1;
        // Tab follows the order on screen, not the numbers in the names: Button1, 4, 5, 3, 2 and
        // then the list.
        QTest::newRow("Button1") << "Button1"
                                 << "QPushButton" << QRect(464, 16, 155, 25) << "Make Zhor -- Canon"
                                 << "Based on Ostrand/Velmark words" << window << 11 << 0;
        QTest::newRow("Button4") << "Button4"
                                 << "QPushButton" << QRect(464, 56, 155, 25) << "Make Zhor -- Extended"
                                 << hintTeodor << window << 11 << 1;
        QTest::newRow("Button5") << "Button5"
                                 << "QPushButton" << QRect(464, 96, 155, 25) << "Make Lumai" << hintTeodor
                                 << window << 11 << 2;
        QTest::newRow("Button3") << "Button3"
                                 << "QPushButton" << QRect(464, 136, 75, 25) << "Save List"
                                 << "" << window << 11 << 3;
        QTest::newRow("Button2") << "Button2"
                                 << "QPushButton" << QRect(544, 136, 75, 25) << "Clear List"
                                 << "" << window << 11 << 4;
        // The one row with a font of its own. Its text is empty because a list view has no "text"
        // property.
        QTest::newRow("ListBox1") << "ListBox1"
                                  << "WordListView" << QRect(8, 8, 441, 441) << ""
                                  << ""
                                  << "Courier New" << 13 << 5;
        QTest::newRow("Label2") << "Label2"
                                << "QLabel" << QRect(464, 376, 153, 52)
                                << "Many thanks to Teodor, the author of the extended tables, for allowing "
                                   "their use. teodor.example.org"
                                << "" << window << 11 << -1;
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(int, tabIndex);

        // findChild() looks only below the window and would not find the window itself, so that
        // case is picked by name.
        QWidget* widget = name == m_form->objectName() ? m_form.get() : m_form->findChild<QWidget*>(name);
        QVERIFY2(widget != nullptr, qPrintable(name));
        // Compares the exact class, so a widget of a derived class fails.
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
        if (widget->isWindow()) {
            // The expected 640 by 480 includes the frame and title bar, so it is the frame's size
            // that is compared, and not its position.
            QCOMPARE(widget->frameGeometry().size(), geometry.size());
            QCOMPARE(widget->windowTitle(), text);
        } else {
            QCOMPARE(widget->geometry(), geometry);
            // Reading the property by name serves buttons and labels alike. Where there is none,
            // the invalid value turns into an empty string, which is what the list's row expects.
            QCOMPARE(widget->property("text").toString(), text);
        }
        QCOMPARE(widget->toolTip(), hint);
        QCOMPARE(widget->font().family(), family);
        // A font sized in points would report -1 here, so this also checks that the size was set
        // in pixels.
        QCOMPARE(widget->font().pixelSize(), pixelSize);
        QString whyNot;
        // family() and pixelSize() return what was asked for, even when the system put another
        // font in its place, hence the further check with its reason.
        QVERIFY2(halvane::testing::ResolvesAsRequested(widget->font(), whyNot), qPrintable(whyNot));
        // indexOf() gives -1 for a name that is not in the list, matching the -1 in the data.
        QCOMPARE(TabOrder().indexOf(name), tabIndex);
    }

    void windowIsCentredAndControlsStayWhenResized()
    {
        const QRect available = m_form->screen()->availableGeometry();
        // center() drops halves, on both sides alike: a screen from 0 to 1919 gives 959, and so
        // does a 640-pixel frame from 640 to 1279.
        QCOMPARE(m_form->frameGeometry().center(), available.center());
        // A window of fixed size would have equal limits, and the resizing below would prove
        // nothing.
        QVERIFY(m_form->minimumSize() != m_form->maximumSize());

        QList<QRect> before;
        // Only the window's own controls are compared. The same list is used for both passes, so
        // before[i] belongs to controls[i].
        const QList<QWidget*> controls = m_form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QWidget* control : controls) {
            before << control->geometry();
        }
        // One size is larger than the opening size and one is smaller. At 300 pixels wide the
        // buttons, which start at 464, lie outside the window and must stay there, not move in.
        for (const QSize size : {QSize(900, 700), QSize(300, 200)}) {
            m_form->resize(size);
            QCOMPARE(m_form->size(), size);
            for (qsizetype i = 0; i < controls.size(); ++i) {
                QCOMPARE(controls[i]->geometry(), before[i]);
            }
        }
    }

    void listUsesFixedRowsAndLabelWraps()
    {
        // Without a row there would be no rectangle to measure.
        Click("Button1");
        QVERIFY(m_model->rowCount() > 0);
        QCOMPARE(ListBox()->visualRect(m_model->index(0)).height(), 16);
        QVERIFY(m_form->findChild<QLabel*>(QStringLiteral("Label2"))->wordWrap());
        QCOMPARE(ListBox()->selectionMode(), QAbstractItemView::SingleSelection);
    }

    void makeButtonsAddBatches_data()
    {
        QTest::addColumn<QString>("button");
        // Tells the styles apart: Zhor words have at least one capital, Lumai words have none.
        QTest::addColumn<bool>("lowerCase");
        QTest::newRow("canon") << "Button1" << false;
        QTest::newRow("extended") << "Button4" << false;
        QTest::newRow("lumai") << "Button5" << true;
    }

    void makeButtonsAddBatches()
    {
        QFETCH(QString, button);
        QFETCH(bool, lowerCase);

        Click(button);
        const QStringList first = ListedWords(*m_form);
        // A press tries for 100 words, and repeats are dropped, so fewer may be listed.
        QVERIFY(!first.isEmpty() && first.size() <= 100);
        QVERIFY(SortedWithoutRepeats(first));
        for (const QString& word : first) {
            // The comparison is true only for a word without capitals. "Kor" differs from "kor"
            // and gives false, as a Zhor button must; for Lumai, a single capital fails the test.
            QCOMPARE(word == word.toLower(), lowerCase);
        }

        Click(button);
        const QStringList both = ListedWords(*m_form);
        QVERIFY(both.size() > first.size() || first.size() == 100);
        QVERIFY2(both.size() <= 200, "one press adds at most 100 words");
        QVERIFY(SortedWithoutRepeats(both));
        // A second press adds to the list and must not replace what the first one made.
        for (const QString& word : first) {
            QVERIFY(both.contains(word));
        }
    }

    void mixedStylesShareOneList()
    {
        Click("Button1");
        Click("Button4");
        Click("Button5");
        const QStringList words = ListedWords(*m_form);
        QVERIFY(words.size() <= 300);
        QVERIFY(SortedWithoutRepeats(words));
        // At least one word without capitals and one with them must be there, which shows that the
        // later presses did not push out the earlier style.
        QVERIFY(std::any_of(words.begin(), words.end(), [](const QString& w) { return w == w.toLower(); }));
        QVERIFY(std::any_of(words.begin(), words.end(), [](const QString& w) { return w != w.toLower(); }));
    }

    void firstBatchIsFreshlySeeded()
    {
        // A source left at its fixed starting seed would make exactly this batch.
        halvane::WordList unseeded;
        halvane::RandomSource source;
        unseeded.AddBatch(halvane::MakeZhorCanonWord, source);
        QStringList unseededWords;
        for (const std::string_view word : unseeded) {
            // A string_view need not end in a zero byte, so its length is passed along.
            unseededWords << QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size()));
        }

        Click("Button1");
        // Both sides are in list order, so the same batch would compare equal here.
        QVERIFY(ListedWords(*m_form) != unseededWords);
    }

    void proposedName_data()
    {
        // The buttons are pressed in the order given. The expected name follows the last Make
        // button; Clear List leaves it as it was, which the rows with Button2 show.
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("canon") << QStringList{"Button1"} << "zhorword";
        QTest::newRow("extended") << QStringList{"Button4"} << "zhorword";
        QTest::newRow("lumai") << QStringList{"Button5"} << "lumaiwrd";
        QTest::newRow("canon then lumai") << QStringList{"Button1", "Button5"} << "lumaiwrd";
        QTest::newRow("lumai then extended") << QStringList{"Button5", "Button4"} << "zhorword";
        QTest::newRow("lumai then clear") << QStringList{"Button5", "Button2"} << "lumaiwrd";
        QTest::newRow("canon, clear, lumai") << QStringList{"Button1", "Button2", "Button5"} << "lumaiwrd";
    }

    void proposedName()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, proposed);

        for (const QString& button : presses) {
            Click(button);
        }
        QCOMPARE(ProposedName(*m_form), proposed);
        // Save List opens no dialog for an empty list, so the check of the dialog does not apply
        // to the row that ends with a clear.
        if (m_model->rowCount() == 0) {
            return;
        }
        QString shown;
        // Runs while the click on Button3 is still waiting for the dialog. It reads the name first
        // and then cancels, so that nothing is written.
        const auto opened = WhenModal<QFileDialog>([&shown](QFileDialog& dialog) {
            shown = ShownName(dialog);
            dialog.reject();
        });
        Click("Button3");
        QVERIFY(opened.Ran());
        QCOMPARE(shown, proposed);
    }

    void saveOpensNothingForAnEmptyList()
    {
        // Waits for any modal widget, not just a file dialog, so a message box would be noticed
        // too. It stays set up through both tries: on a list never filled, and on one filled and
        // then cleared.
        const auto opened = WhenModal<QWidget>([](QWidget& modal) { modal.close(); });
        Click("Button3");
        Click("Button1");
        Click("Button2");
        QCOMPARE(m_model->rowCount(), 0);
        Click("Button3");
        // Gives a dialog that was opened late a moment to appear before it is said that none did.
        QTest::qWait(50);
        QVERIFY(!opened.Ran());
    }

    void cancelWritesNothing()
    {
        Click("Button1");
        const QStringList words = ListedWords(*m_form);
        const auto opened = WhenModal<QFileDialog>([this](QFileDialog& dialog) {
            // Points the dialog at the test's folder before cancelling, so the check below looks
            // where a file would have gone.
            dialog.setDirectory(m_folder->path());
            dialog.reject();
        });
        Click("Button3");
        QVERIFY(opened.Ran());
        // Hidden entries are included, so a leftover under a hidden name would count as well.
        QVERIFY(QDir(m_folder->path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        QCOMPARE(ListedWords(*m_form), words);
    }

    void dialogMadeOnFirstSaveWithItsSettings()
    {
        Click("Button1");
        // The dialog would be a child of the window, so finding none shows that it is not made in
        // advance.
        QVERIFY2(m_form->findChild<QFileDialog*>() == nullptr, "no save dialog before Save List");
        // Kept outside the step so that the widths can be compared once the dialog has closed.
        int columnsWidth = 0;
        int viewWidth = 0;
        const auto opened = WhenModal<QFileDialog>([&](QFileDialog& dialog) {
            QCOMPARE(dialog.objectName(), QStringLiteral("SaveDialog1"));
            QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(dialog.defaultSuffix(), QStringLiteral("txt"));
            QCOMPARE(dialog.nameFilters(), QStringList{QStringLiteral("Text Files (*.txt)")});
            QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
            QVERIFY(dialog.isSizeGripEnabled());
            // The detail view's columns (name, size, type, date) fit its width.
            const auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(details != nullptr);
            for (int column = 0; column < details->header()->count(); ++column) {
                columnsWidth += details->header()->sectionSizeHint(column);
            }
            // The viewport is measured, not the whole view, because its frame and scroll bar take
            // room from the columns.
            viewWidth = details->viewport()->width();
            dialog.reject();
        });
        Click("Button3");
        QVERIFY(opened.Ran());
        QVERIFY2(columnsWidth <= viewWidth,
            qPrintable(QStringLiteral("%1 > %2").arg(columnsWidth).arg(viewWidth)));
    }

    void saveWritesTheListAndProposesItNextTime()
    {
        // Two styles are pressed so that the file has to match a mixed list.
        Click("Button5");
        Click("Button1");
        const QString path = m_folder->filePath(QStringLiteral("words.txt"));
        QVERIFY(Save("words")); // the dialog adds the default suffix
        const QByteArray saved = ReadFile(path);
        QCOMPARE(saved, SavedFormOf(ListedWords(*m_form)));

        // The dialog proposes the file just written, and asks before replacing it.
        Click("Button2");
        // Clearing the list keeps the saved path as the proposal; the next Make button replaces it
        // with the name of its style.
        QCOMPARE(ProposedName(*m_form), path);
        Click("Button5");
        QCOMPARE(ProposedName(*m_form), QStringLiteral("lumaiwrd"));
        // Save() returns whether the dialog was shown and the expected prompt came, not whether a
        // file was written. True is therefore right even though the answer is No, and the file's
        // contents are checked apart.
        QVERIFY(Save("words.txt", QMessageBox::No));
        QCOMPARE(ReadFile(path), saved); // the prompt said No
    }

    void replacingAfterTheOverwritePrompt()
    {
        const QString path = m_folder->filePath(QStringLiteral("zhorword.txt"));
        {
            // The inner braces close the file before the save, so the old text is on disk when the
            // dialog looks for it.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old content that is longer than one word\r\n");
        }
        Click("Button1");
        QVERIFY(Save("zhorword.txt", QMessageBox::Yes));
        // The whole contents are compared, so any remainder of the old text would fail.
        QCOMPARE(ReadFile(path), SavedFormOf(ListedWords(*m_form)));
    }

    void failedSaveProposesTheNameTheDialogReturned()
    {
        Click("Button1");
        // The folder "missing" is never made, so creating the file is bound to fail.
        const QString missing = m_folder->filePath(QStringLiteral("missing/words.txt"));
        Report report;
        // Filled in from inside the dialog's step, as the report comes only after the name is
        // accepted. It is declared out here so that it lives on after that step and can be
        // checked.
        std::optional<ModalStep> reported;
        const auto opened = WhenModal<QFileDialog>([&](QFileDialog& dialog) {
            reported.emplace(WhenReported(report));
            // Typed without a suffix, while the report and the next proposal must both name
            // words.txt: it is the dialog's finished name that counts, not the typed text.
            TypeAndAccept(dialog, m_folder->filePath(QStringLiteral("missing/words")));
        });
        Click("Button3");
        QVERIFY(opened.Ran() && reported && reported->Ran());
        QCOMPARE(report.text, QStringLiteral("Cannot create file ") + missing + '.');
        QCOMPARE(ProposedName(*m_form), missing);

        // Accepted as proposed, the dialog returns that name again.
        QStringList chosen;
        const auto again = WhenModal<QFileDialog>([&](QFileDialog& dialog) {
            // The first step has done its work, so a new one takes its place for the second
            // report.
            reported.emplace(WhenReported(report));
            connect(&dialog, &QFileDialog::filesSelected, &dialog,
                [&chosen](const QStringList& files) { chosen = files; });
            TypeAndAccept(dialog, ShownName(dialog)); // Enter on what it shows
        });
        Click("Button3");
        QVERIFY(again.Ran());
        // The suffix must not be added again: the result is words.txt, not words.txt.txt.
        QCOMPARE(chosen, QStringList{missing});
    }

    // Enter and keypad Enter press the focused button, as Space does; Enter with Ctrl or Alt
    // held does not.
    void enterPressesTheFocusedButton_data()
    {
        // Key and modifiers are kept as plain int, which needs no type registration, and are
        // turned back when the key is sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("presses");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        // The keypad's Enter comes with a modifier of its own, which must not be taken for Ctrl or
        // Alt.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::NoModifier) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("Alt+keypad Enter")
            << int(Qt::Key_Enter) << int(Qt::AltModifier | Qt::KeypadModifier) << false;
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, presses);
        // Sends the key only after focus is confirmed, so that a press without effect is due to
        // the key and not to a missing focus.
        const auto press = [&](const char* name) {
            auto* button = m_form->findChild<QPushButton*>(QLatin1String(name));
            button->setFocus(Qt::TabFocusReason);
            QVERIFY(button->hasFocus());
            QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        };
        press("Button4");
        const int made = m_model->rowCount();
        // The list starts empty, so it has words exactly when the key pressed the button.
        QCOMPARE(made > 0, presses);
        // With Ctrl or Alt nothing was made, so there is nothing for the other two buttons to add
        // to or clear.
        if (!presses) {
            return;
        }
        press("Button5");
        QVERIFY(m_model->rowCount() > made);
        press("Button2");
        QCOMPARE(m_model->rowCount(), 0);
    }

    // The status that readers hear takes no room and draws nothing: the window looks the same
    // with it and without it.
    void statusDrawsNothing()
    {
        Click("Button1");
        auto* status = m_form->findChild<QWidget*>(QStringLiteral("ListStatus"));
        QVERIFY(status != nullptr);
        // If the status were hidden already, both pictures would be taken without it and the
        // comparison would show nothing.
        QVERIFY(status->isVisible());
        const QImage with = m_form->grab().toImage();
        // Hiding the status is the only change between the two pictures, so any difference in
        // pixels comes from it.
        status->hide();
        const QImage without = m_form->grab().toImage();
        QCOMPARE(with, without);
    }

    // The save dialog's size, type and date columns show their contents whole at the dialog's
    // opening size, and the columns fill the view.
    void saveDialogColumnsFitTheirContents()
    {
        // Gives the dialog a file to show: a long name and a size of 174 bytes, so the columns are
        // measured against real contents and not just their headings.
        QFile existing(m_folder->filePath(QStringLiteral("a longer name of a saved list.txt")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        QVERIFY(existing.write(QByteArray(174, 'w')) == 174);
        // Closing writes the bytes out, so the dialog finds the file at its full size.
        existing.close();
        Click("Button1");
        // Starts with a message, and is emptied only once the columns fit, so an outcome that was
        // never reached can't pass for success.
        QString problem = QStringLiteral("the dialog did not open");
        const auto opened = WhenModal<QFileDialog>([&](QFileDialog& dialog) {
            // The step has an early return, and the dialog has to be closed on that path too, or
            // the click that opened it would keep waiting.
            const auto cleanup = qScopeGuard([&dialog] { dialog.reject(); });
            dialog.setDirectory(m_folder->path());
            auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            if (details == nullptr) {
                problem = QStringLiteral("no detail view");
                return;
            }
            QHeaderView* columns = details->header();
            // Called again and again until it holds. Each failed try writes down its reason, so
            // after a timeout the message tells what was wrong last.
            const auto fits = [&] {
                if (details->model()->rowCount(details->rootIndex()) == 0) {
                    problem = QStringLiteral("the folder shows no file");
                    return false;
                }
                int total = 0;
                for (int column = 0; column < columns->count(); ++column) {
                    // A column has to hold the wider of its contents and its heading: with 120 and
                    // 60 it needs 120. The cast is there because QTreeView makes
                    // sizeHintForColumn() protected while the base class has it public; the call
                    // still reaches the tree view's version.
                    const int needed
                        = std::max(static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column),
                            columns->sectionSizeHint(column));
                    if (columns->sectionSize(column) < needed) {
                        problem = QStringLiteral("column %1: %2 < %3")
                                      .arg(column)
                                      .arg(columns->sectionSize(column))
                                      .arg(needed);
                        return false;
                    }
                    total += columns->sectionSize(column);
                }
                // The sum must match exactly: less would leave a gap at the right, more would need
                // scrolling sideways.
                if (total != details->viewport()->width()) {
                    problem = QStringLiteral("columns %1 wide in a view of %2")
                                  .arg(total)
                                  .arg(details->viewport()->width());
                    return false;
                }
                return true;
            };
            // The folder is read on a thread of Qt's: its rows arrive a while after the dialog opens.
            if (QTest::qWaitFor(fits)) {
                // Reached only when the columns fit within the wait; otherwise the last reason
                // stays and fails the test.
                problem.clear();
            }
        });
        Click("Button3");
        QVERIFY(opened.Ran());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void fullListIsReportedAndWindowGoesOn()
    {
        // Far below what a batch brings, so the press runs into the limit partway.
        m_form->SetListCapacity(5);
        Report report;
        const auto reported = WhenReported(report);
        Click("Button1");
        QVERIFY(reported.Ran());
        QCOMPARE(report.caption, QStringLiteral("Halvane Alien Word Generator"));
        QCOMPARE(report.text, QStringLiteral("Unable to insert a line."));
        QCOMPARE(report.icon, QMessageBox::Critical);
        // The words that fitted are kept; the failed press is not undone.
        QCOMPARE(m_model->rowCount(), 5);
        QCOMPARE(ProposedName(*m_form), QStringLiteral("zhorword")); // set before the batch failed

        Click("Button2");
        QCOMPARE(m_model->rowCount(), 0);
        // With the limit raised, the same window must work as usual, which shows that the failure
        // left nothing blocked.
        m_form->SetListCapacity(1000);
        Click("Button5");
        QVERIFY(m_model->rowCount() > 0);
    }

private:
    [[nodiscard]] WordListView* ListBox() const
    {
        return m_form->findChild<WordListView*>(QStringLiteral("ListBox1"));
    }

    void Click(const QString& button) const { ClickButton(*m_form, button); }

    // Saves through the dialog into the test folder; answer is the reply to an overwrite prompt,
    // if one is expected. Returns whether the dialog was shown.
    bool Save(const QString& name, QMessageBox::StandardButton answer = QMessageBox::NoButton)
    {
        bool prompted = false;
        // Out here so that the step for the prompt lives until the dialog has closed.
        std::optional<ModalStep> prompt;
        const auto opened = WhenModal<QFileDialog>([&](QFileDialog& dialog) {
            // A name typed without a path is meant for this folder, so it is set before anything
            // is typed.
            dialog.setDirectory(m_folder->path());
            if (answer != QMessageBox::NoButton) {
                // Must be set up before the name is accepted, because the prompt opens during that
                // call and waits there for an answer.
                prompt.emplace(WhenModal<QMessageBox>([&](QMessageBox& box) {
                    prompted = true;
                    QTest::mouseClick(box.button(answer), Qt::LeftButton);
                }));
            }
            TypeAndAccept(dialog, name);
            if (dialog.isVisible()) {
                dialog.reject(); // a No to the prompt leaves the dialog open
            }
        });
        Click("Button3");
        // A prompt that was expected but never came fails the save, since the file might have been
        // replaced without asking.
        if (answer != QMessageBox::NoButton && !prompted) {
            qWarning("no overwrite prompt");
            return false;
        }
        return opened.Ran();
    }

    // Walks Qt's focus chain, which is a ring, from the window until it comes round again; the
    // test at the end of the loop lets it leave its starting point. Only direct children that take
    // focus by Tab are listed, which leaves out the window, the label and the inner parts of the
    // list.
    [[nodiscard]] QStringList TabOrder() const
    {
        QStringList names;
        QWidget* widget = m_form.get();
        do {
            if (widget->parentWidget() == m_form.get() && (widget->focusPolicy() & Qt::TabFocus) != 0) {
                names << widget->objectName();
            }
            widget = widget->nextInFocusChain();
        } while (widget != m_form.get());
        return names;
    }

    // Owns the window; m_model only points to the model of its list, and is valid from init to
    // cleanup.
    std::unique_ptr<TForm1> m_form;
    WordListModel* m_model = nullptr;
    // Deletes the folder on disk, with the files saved in it, when it is reset.
    std::unique_ptr<QTemporaryDir> m_folder;
};

HALVANE_QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
