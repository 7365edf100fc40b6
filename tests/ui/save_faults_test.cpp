// Saving from the window into places where it cannot work, and under awkward names: the exact
// message in the error report, the old file byte for byte, no temporary file left, and a window
// that goes on working.

#include "tests/support/file_faults.h"
#include "tests/ui/qt_test_support.h"
#include "ui/ZhorMain.h"
#include "ui/word_list_model.h"
#include "ui/word_list_view.h"

#include <QDir>
#include <QPushButton>

#include <filesystem>
#include <memory>
#include <optional>

using halvane::testing::ClickButton;
using halvane::testing::ListedWords;
using halvane::testing::ModalStep;
using halvane::testing::NamesIn;
using halvane::testing::ReadBytes;
using halvane::testing::Report;
using halvane::testing::SavedFormOf;
using halvane::testing::ShowMainWindow;
using halvane::testing::SmallFileSystem;
using halvane::testing::TempFolder;
using halvane::testing::TypeAndAccept;
using halvane::testing::WhenModal;
using halvane::testing::WhenReported;
using halvane::testing::WriteBytes;

namespace fs = std::filesystem;

namespace {

// What stands in the way of the save. The two file system cases run on a small mounted file
// system, the others in an ordinary temporary folder.
enum class Fault { MissingFolder, PathIsFolder, ReadOnlyFileSystem, ImmutableFile, FullFileSystem };

constexpr std::string_view kOldContent = "Old-Word\r\nAnother\r\n";

// Converts through UTF-16, as PathOf() does in the other direction, so that names such as
// "wörter.txt" do not depend on the narrow encoding of the locale.
QString PathText(const fs::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

fs::path PathOf(const QString& text)
{
    return {text.toStdU16String()};
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, so every row starts with a new window
// and no row sees the dialog state left by another.
class SaveFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_form = ShowMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // The list must hold words before a save, or the comparison of the written bytes would
        // pass on an empty file.
        Click("Button4");
        QVERIFY(RowCount() > 0);
    }

    void cleanup() { m_form.reset(); }

    // typed is what goes into the dialog and written is the file expected on disk. They differ
    // only in the last row, where a name without a suffix gains ".txt".
    void awkwardNamesSave_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("spaces") << "my alien words.txt"
                                << "my alien words.txt";
        QTest::newRow("non-ASCII letters") << "wörter für Zhor.txt"
                                           << "wörter für Zhor.txt";
        QTest::newRow("leading dash") << "-zhor.txt"
                                      << "-zhor.txt";
        QTest::newRow("leading dash, suffix added") << "-lumai"
                                                    << "-lumai.txt";
    }

    void awkwardNamesSave()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);

        TempFolder folder;
        const QString path = PathText(folder.Path()) + QLatin1Char('/') + typed;
        const auto saved = SaveAs(path, false);
        QVERIFY(saved.Ran());
        const fs::path target = folder.Path() / PathOf(written);
        // Comparing the whole folder listing with this one name also catches a leftover temporary
        // file or a second file under the unsuffixed name.
        QCOMPARE(NamesIn(folder.Path()), std::vector<std::string>{target.filename().string()});
        QCOMPARE(QByteArray::fromStdString(ReadBytes(target)), SavedFormOf(ListedWords(*m_form)));
    }

    // oldFile puts a file at the target first, which also means that the dialog asks about
    // overwriting. streamError is set for the full file system alone, where the failure is
    // expected in writing the data and not in creating the file.
    void failedSave_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("oldFile");
        QTest::addColumn<bool>("streamError"); // else "Cannot create file <path>"
        QTest::newRow("missing folder") << Fault::MissingFolder << "zhorword.txt" << false << false;
        QTest::newRow("missing folder, spaces") << Fault::MissingFolder << "my words.txt" << false << false;
        QTest::newRow("missing folder, non-ASCII") << Fault::MissingFolder << "wörter.txt" << false << false;
        QTest::newRow("missing folder, leading dash")
            << Fault::MissingFolder << "-words.txt" << false << false;
        QTest::newRow("path is a folder") << Fault::PathIsFolder << "zhorword.txt" << false << false;
        QTest::newRow("read-only file system")
            << Fault::ReadOnlyFileSystem << "zhorword.txt" << true << false;
        QTest::newRow("read-only file system, new file")
            << Fault::ReadOnlyFileSystem << "new file.txt" << false << false;
        QTest::newRow("immutable file") << Fault::ImmutableFile << "zhorword.txt" << true << false;
        QTest::newRow("full file system") << Fault::FullFileSystem << "zhorword.txt" << true << true;
        QTest::newRow("full file system, new file")
            << Fault::FullFileSystem << "-wörter.txt" << false << true;
    }

    void failedSave()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, name);
        QFETCH(bool, oldFile);
        QFETCH(bool, streamError);

        // Only one of these two is filled, depending on the fault. Both are declared at function
        // level so that the folder lasts until the final checks.
        std::optional<TempFolder> temporary;
        std::unique_ptr<SmallFileSystem> small;
        fs::path folder;
        if (fault == Fault::ReadOnlyFileSystem || fault == Fault::FullFileSystem) {
            std::string whyNot;
            small = SmallFileSystem::Mount(std::size_t{256} * 1024, whyNot);
            // Mounting may be impossible where the test runs. The row is then skipped with the
            // reason given, not failed.
            if (!small) {
                QSKIP(whyNot.c_str());
            }
            folder = small->Path();
        } else {
            folder = temporary.emplace().Path();
        }
        // For MissingFolder the parent "no such folder" is never created, while folder itself
        // exists and can still be listed below.
        const fs::path target
            = (fault == Fault::MissingFolder ? folder / "no such folder" : folder) / PathOf(name);
        // The old file has to be written before the fault is set up, because afterwards the file
        // system is read-only or full, or the file itself cannot be changed.
        if (oldFile) {
            WriteBytes(target, kOldContent);
        }
        switch (fault) {
        case Fault::ReadOnlyFileSystem:
            small->RemountReadOnly();
            break;
        case Fault::FullFileSystem:
            small->Fill();
            break;
        case Fault::ImmutableFile: {
            std::string whyNot;
            if (!halvane::testing::SetImmutable(target, true, whyNot)) {
                QSKIP(whyNot.c_str());
            }
            break;
        }
        default:
            break;
        }
        // Taken after the fault is in place, so anything the setup itself leaves in the folder
        // appears in both listings and does not count as a leftover of the save.
        const std::vector<std::string> namesBefore = NamesIn(folder);

        Report report;
        // Starts empty because the wait for the error report can begin only while the save dialog
        // is open. SaveAs() fills it from inside the dialog step, and an empty value afterwards
        // means that point was never reached.
        std::optional<ModalStep> reported;
        const QString path = PathText(target);
        const auto saved = SaveAs(
            path, oldFile,
            [&](QFileDialog& dialog) {
                // The folder must not exist any earlier: given the name of an existing folder, the
                // dialog would enter it instead of accepting the name. fileSelected is emitted
                // once the name is accepted, before the program gets to save.
                if (fault == Fault::PathIsFolder) {
                    // Something makes a folder of that name between the dialog and the save.
                    connect(&dialog, &QFileDialog::fileSelected, &dialog,
                        [&target] { fs::create_directory(target); });
                }
            },
            &report, &reported);
        QVERIFY(saved.Ran());
        QVERIFY(reported && reported->Ran());

        QCOMPARE(report.caption, QStringLiteral("Halvane Alien Word Generator"));
        QCOMPARE(report.icon, QMessageBox::Critical);
        QCOMPARE(report.text,
            streamError ? QStringLiteral("Stream write error.")
                        : QStringLiteral("Cannot create file ") + path + '.');
        if (oldFile) {
            QCOMPARE(ReadBytes(target), std::string(kOldContent));
        }
        std::vector<std::string> namesAfter = NamesIn(folder);
        // The test made this folder itself, so it is taken out before the listings are compared.
        if (fault == Fault::PathIsFolder) {
            std::erase(namesAfter, target.filename().string());
        }
        QCOMPARE(namesAfter, namesBefore); // no temporary file left behind

        // The dialog already holds the chosen name; the window goes on working.
        QCOMPARE(m_form->findChild<QFileDialog*>(QStringLiteral("SaveDialog1"))->selectedFiles(),
            QStringList{path});
        const int before = RowCount();
        Click("Button5");
        QVERIFY(RowCount() > before);
        // An immutable file cannot be deleted, so the flag comes off while the temporary folder is
        // still in use.
        if (fault == Fault::ImmutableFile) {
            std::string ignored;
            halvane::testing::SetImmutable(target, false, ignored);
        }
    }

private:
    void Click(const char* button) const { ClickButton(*m_form, QLatin1String(button)); }

    [[nodiscard]] int RowCount() const { return static_cast<int>(ListedWords(*m_form).size()); }

    // Presses "Save List" and types path into the dialog, answering Yes to the overwrite prompt
    // when replacing is true. prepare runs first, with the dialog open; report, when given, receives
    // the error report that follows.
    ModalStep SaveAs(const QString& path, bool replacing,
        const std::function<void(QFileDialog&)>& prepare = {}, Report* report = nullptr,
        std::optional<ModalStep>* reported = nullptr) const
    {
        // Armed before the click on Button3, because that click returns only when the dialog has
        // closed. The lambda copies path and prepare but holds report and reported as plain
        // pointers, so those two must outlive the call.
        auto step = WhenModal<QFileDialog>([=](QFileDialog& dialog) {
            if (prepare) {
                prepare(dialog);
            }
            const auto expectReport = [report, reported] {
                if (report != nullptr) {
                    reported->emplace(WhenReported(*report));
                }
            };
            // Must stay alive across TypeAndAccept(): Enter opens the overwrite prompt inside that
            // call, and destroying a ModalStep deletes its timer.
            std::optional<ModalStep> prompt;
            if (replacing) {
                // The overwrite prompt and the error report are both QMessageBox. Waiting for the
                // report starts only after Yes is clicked, since an earlier wait could take the
                // prompt for the report.
                prompt.emplace(WhenModal<QMessageBox>([expectReport](QMessageBox& box) {
                    QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
                    expectReport();
                }));
            } else {
                // Without an overwrite prompt the next message box is the report itself, so the
                // wait can start before the name is typed.
                expectReport();
            }
            TypeAndAccept(dialog, path);
            QVERIFY2(!dialog.isVisible(), "the dialog took the name");
        });
        Click("Button3");
        return step;
    }

    std::unique_ptr<TForm1> m_form;
};

HALVANE_QTEST_MAIN(SaveFaultsTest)
#include "save_faults_test.moc"
