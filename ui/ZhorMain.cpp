#include "ui/ZhorMain.h"

#include "ui/error_report.h"
#include "ui/word_list_view.h"
#include "wordgen/lumai.h"
#include "wordgen/zhor_canon.h"
#include "wordgen/zhor_extended.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <filesystem>

namespace {

constexpr QSize kOuterSize{640, 480};

QFont PixelFont(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Halvane Alien Word Gen by Brannoc") + QString(45, QLatin1Char(' '))
        + QStringLiteral("Version 1.1 ( 20 Feb 2002)"));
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

    Label2 = new QLabel(tr("Many thanks to Teodor, the author of the extended tables, for allowing their "
                           "use. teodor.example.org"),
        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(464, 376, 153, 52);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setDefaultSuffix(QStringLiteral("txt"));
    SaveDialog1->setNameFilter(tr("Text Files (*.txt)"));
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

void TForm1::MakeBatch(const QString& proposedName, halvane::WordMaker maker)
{
    SaveDialog1->selectFile(proposedName);
    m_model.AddBatch(maker, m_source);
}

void TForm1::Button1Click()
{
    MakeBatch(QStringLiteral("zhorword"), halvane::MakeZhorCanonWord);
}

void TForm1::Button4Click()
{
    MakeBatch(QStringLiteral("zhorword"), halvane::MakeZhorExtendedWord);
}

void TForm1::Button5Click()
{
    MakeBatch(QStringLiteral("lumaiwrd"), halvane::MakeLumaiWord);
}

void TForm1::Button2Click()
{
    m_model.Clear();
}

void TForm1::Button3Click()
{
    if (m_words.Empty()) {
        return;
    }
    if (SaveDialog1->exec() != QDialog::Accepted) {
        return;
    }
    const QStringList chosen = SaveDialog1->selectedFiles();
    if (chosen.isEmpty()) {
        return;
    }
    const QString& path = chosen.constFirst();
    // Proposed next time, until a word-making button is pressed. Qt's own dialog cannot go to a
    // folder that does not exist, and then keeps the name as it was typed.
    if (QFileInfo(path).dir().exists()) {
        SaveDialog1->selectFile(path);
    }
    m_words.SaveToFile(std::filesystem::path(path.toStdU16String()));
}

void TForm1::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        m_placed = true;
        CenterOnScreen();
        // A window manager's frame is known only once the window is on screen: place it again then.
        windowHandle()->installEventFilter(this);
    }
    QWidget::showEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        if (size().grownBy(windowHandle()->frameMargins()) != kOuterSize) {
            CenterOnScreen();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::CenterOnScreen()
{
    // Where the platform knows the frame already, the outer size includes it.
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const QRect outer
        = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, kOuterSize, screen()->availableGeometry());
    setGeometry(outer.marginsRemoved(frame));
}
