#include "ui/ZhorMain.h"

#include "halvane/version.h"
#include "ui/accessible_interfaces.h"
#include "ui/error_report.h"
#include "ui/list_status.h"
#include "ui/window_placement.h"
#include "ui/word_list_view.h"
#include "wordgen/style.h"

#include <QFileDialog>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeView>
#include <QWindow>

#include <filesystem>
#include <string_view>

namespace {

constexpr QSize kOuterSize{640, 480};
constexpr QSize kSaveDialogSize{760, 480};

QFont PixelFont(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

// The name the save dialog proposes after a press of a style's button.
QString FileNameFor(halvane::Style style)
{
    const std::string_view name = halvane::DefaultFileName(style);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
{
    halvane::InstallAccessibleInterfaces();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Halvane Alien Word Gen by Brannoc") + QString(45, QLatin1Char(' '))
        + QString::fromLatin1(halvane::kVersionLabel));
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    resize(kOuterSize);
    m_words.SetCapacity(std::numeric_limits<int>::max()); // the view numbers its rows with int
    CreateControls();
    FormCreate();
}

TForm1::~TForm1()
{
    // The model goes before the widgets; the view must not outlive it holding it.
    ListBox1->setModel(nullptr);
}

void TForm1::CreateControls()
{
    const auto makeButton
        = [this](const char* name, const QString& text, const QRect& geometry, void (TForm1::*handler)()) {
              auto* button = new QPushButton(text, this);
              button->setObjectName(QLatin1String(name));
              button->setGeometry(geometry);
              connect(button, &QPushButton::clicked, this,
                  [this, handler] { halvane::RunReportingErrors([this, handler] { (this->*handler)(); }); });
              button->installEventFilter(this);
              return button;
          };
    // Created in tab order.
    Button1 = makeButton("Button1", tr("Make Zhor -- Canon"), {464, 16, 155, 25}, &TForm1::Button1Click);
    Button1->setToolTip(tr("Based on Ostrand/Velmark words"));
    Button4 = makeButton("Button4", tr("Make Zhor -- Extended"), {464, 56, 155, 25}, &TForm1::Button4Click);
    Button4->setToolTip(tr("Based on Teodor's extended table"));
    Button5 = makeButton("Button5", tr("Make Lumai"), {464, 96, 155, 25}, &TForm1::Button5Click);
    Button5->setToolTip(tr("Based on Teodor's extended table"));
    Button3 = makeButton("Button3", tr("Save List"), {464, 136, 75, 25}, &TForm1::Button3Click);
    Button2 = makeButton("Button2", tr("Clear List"), {544, 136, 75, 25}, &TForm1::Button2Click);

    ListBox1 = new WordListView(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 8, 441, 441);
    ListBox1->setFont(PixelFont(QStringLiteral("Courier New"), 13));
    ListBox1->setModel(&m_model);
    ListBox1->setAccessibleName(tr("Words"));

    Label2 = new QLabel(tr("Many thanks to Teodor, the author of the extended tables, for allowing their "
                           "use. teodor.example.org"),
        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(464, 376, 153, 52);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_status = new ListStatus(ListBox1, this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Only the buttons are watched. A button outside a dialog ignores Enter, which users expect
    // to press it.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!key->isAutoRepeat()) {
                static_cast<QPushButton*>(watched)->click();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QFileDialog& TForm1::SaveDialog()
{
    if (SaveDialog1 == nullptr) {
        SaveDialog1 = new QFileDialog(this);
        SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
        SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog1->setFileMode(QFileDialog::AnyFile);
        SaveDialog1->setDefaultSuffix(QStringLiteral("txt"));
        SaveDialog1->setNameFilter(tr("Text Files (*.txt)"));
        // Wide enough for the name, size, type and date columns of its detail view.
        SaveDialog1->resize(kSaveDialogSize);
        // Qt's own dialog sets those columns to guessed widths, which cut the sizes, types and
        // dates short; they fit their contents, and the name takes the room left.
        if (auto* details = SaveDialog1->findChild<QTreeView*>(QStringLiteral("treeView"))) {
            QHeaderView* columns = details->header();
            columns->setStretchLastSection(false);
            columns->setSectionResizeMode(QHeaderView::ResizeToContents);
            columns->setSectionResizeMode(0, QHeaderView::Stretch);
        }
    }
    return *SaveDialog1;
}

void TForm1::FormCreate()
{
    m_source.Seed();
    // ListBox1 shows the word list, which keeps itself sorted.
}

void TForm1::SetListCapacity(std::size_t capacity)
{
    m_words.SetCapacity(capacity);
}

void TForm1::MakeBatch(halvane::Style style)
{
    m_proposedName = FileNameFor(style);
    const std::size_t before = m_words.Count();
    // Told also when the list fills up part-way: the words added until then stay.
    const auto tell = qScopeGuard(
        [&] { m_status->Announce(halvane::BatchSentence(m_words.Count() - before, m_words.Count())); });
    m_model.AddBatch(halvane::MakerFor(style), m_source);
}

void TForm1::Button1Click()
{
    MakeBatch(halvane::Style::ZhorCanon);
}

void TForm1::Button4Click()
{
    MakeBatch(halvane::Style::ZhorExtended);
}

void TForm1::Button5Click()
{
    MakeBatch(halvane::Style::Lumai);
}

void TForm1::Button2Click()
{
    const std::size_t removed = m_words.Count();
    m_model.Clear();
    m_status->Announce(halvane::ClearSentence(removed));
}

void TForm1::Button3Click()
{
    if (m_words.Empty()) {
        return;
    }
    QFileDialog& dialog = SaveDialog();
    if (!m_proposedName.isEmpty()) {
        dialog.selectFile(m_proposedName);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) {
        return;
    }
    // Proposed next time, as the dialog returned it, until a word-making button is pressed;
    // also when the save fails, so that the user can mend the name.
    m_proposedName = chosen.constFirst();
    m_words.SaveToFile(std::filesystem::path(m_proposedName.toStdU16String()));
}

void TForm1::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        m_placed = true;
        halvane::PlaceOnFirstShow(*this, [this] { CentreOnScreen(); });
    }
    QWidget::showEvent(event);
}

void TForm1::CentreOnScreen()
{
    // The outer size is fixed; the client area is what the frame leaves of it.
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    halvane::CentreOnScreen(*this, kOuterSize.shrunkBy(frame));
}
