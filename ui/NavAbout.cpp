#include "ui/NavAbout.h"

#include "halvane/version.h"
#include "ui/focus_ring.h"
#include "ui/rz_label.h"
#include "ui/web_link_label.h"
#include "ui/window_placement.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QWindow>

#include <optional>

namespace halvane::hidden_note {

const std::array<std::string_view, 2> kStoredLines{
    "Zhoo#irxqg/#vhhnhu#ri#klgghq#zrugv$",
    "Pd|#hyhu|#]kru#qdph#ulqj#wuxh#dw#|rxu#wdeoh1#0#Eudqqrf",
};

QString Unscramble(std::string_view stored)
{
    QString shown;
    shown.reserve(static_cast<qsizetype>(stored.size()));
    for (const char code : stored) {
        shown.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(code) - kShift)));
    }
    return shown;
}

} // namespace halvane::hidden_note

namespace halvane {

QPalette ClassicFacePalette()
{
    const QColor face(212, 208, 200);
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const QColor shadow(128, 128, 128);
    // The roles as the classic Windows scheme has them; text boxes keep a white field.
    QPalette palette(black, face, white, shadow, QColor(160, 160, 160), black, white, white, face);
    palette.setColor(QPalette::Shadow, QColor(64, 64, 64));
    palette.setColor(QPalette::Highlight, QColor(10, 36, 106));
    palette.setColor(QPalette::HighlightedText, white);
    palette.setColor(QPalette::AlternateBase, face);
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, black);
    palette.setColor(QPalette::PlaceholderText, shadow);
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    palette.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, shadow);
    palette.setColor(QPalette::Disabled, QPalette::Text, shadow);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, shadow);
    return palette;
}

} // namespace halvane

namespace {

constexpr QSize kClientSize(569, 373);
constexpr QPoint kNoteLinePositions[] = {{40, 50}, {40, 100}};

const QString kDisclaimer
    = QStringLiteral("This program is provided \"as is\", without warranty of any kind, express or implied.\n"
                     "The author accepts no liability for any loss or damage that may arise from its use.\n"
                     "Halvane, Zhor and Lumai belong to their owners. This is an unofficial fan work,\n"
                     "made with respect and neither endorsed by nor affiliated with them.\n"
                     "The words it makes are yours to use freely in your own games and stories.\n");

QFont ArialFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// For faces that many systems lack ("MS Sans Serif", and "Ariel", which exists nowhere): the
// stand-in should at least be a sans-serif one. Other attributes stay those of `font`.
QFont WithSansSerifFace(QFont font, const QString& family, int pixelSize)
{
    font.setFamily(family);
    font.setPixelSize(pixelSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Leaves a widget that has the colour already alone, so that the link is not repainted on
// every step of the mouse.
void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    if (widget->palette().color(role) == colour) {
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// The part of the window an expose event uncovers: Qt keeps it protected (QPaintEvent has
// it too, but only for the parts Qt itself decided to repaint).
struct ExposedRegion : QExposeEvent {
    static const QRegion& Of(const QExposeEvent& event) { return event.*(&ExposedRegion::m_region); }
};

struct LabelLayout {
    const char* name = "";
    QRect geometry;
    QString text;
    std::optional<QFont> font; // the window's font when empty
    Qt::GlobalColor colour = Qt::black;
    bool wordWrap = false;
    bool webLink = false; // a WebLinkLabel, its caption an address
};

QLabel* AddLabel(QWidget* parent, const LabelLayout& entry)
{
    QLabel* label = entry.webLink ? new WebLinkLabel(entry.text, parent) : new QLabel(entry.text, parent);
    label->setObjectName(QLatin1String(entry.name));
    label->setGeometry(entry.geometry);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(entry.wordWrap);
    if (entry.font) {
        label->setFont(*entry.font);
    }
    SetColour(label, QPalette::WindowText, entry.colour);
    return label;
}

// Posted to the panel to have the disclaimer box made.
constexpr QEvent::Type kAddDisclaimerEvent = QEvent::User;

// The disclaimer box on the panel, before `next` in the tab order. Like the labels, it keeps the
// mouse from the panel.
void AddDisclaimer(QWidget* panel, QWidget* next)
{
    auto* disclaimer = new QPlainTextEdit(kDisclaimer, panel);
    disclaimer->setObjectName(QStringLiteral("Disclaim2"));
    disclaimer->setGeometry(16, 152, 497, 81);
    disclaimer->setFont(ArialFont(11, true));
    SetColour(disclaimer, QPalette::Text, Qt::darkCyan);
    disclaimer->setReadOnly(true);
    disclaimer->setAccessibleName(QStringLiteral("Disclaimer"));
    disclaimer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    disclaimer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    disclaimer->setAttribute(Qt::WA_NoMousePropagation);
    QWidget::setTabOrder(disclaimer, next);
    disclaimer->show();
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Halvane Alien Word Gen"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientSize);
    // The box has the colour of a button's face, as its window colour: drawn in the button role,
    // children would take that role and draw their text in the button-text colour, whatever
    // their own. A dark theme's face would hide the black, navy and blue text, so the face is
    // always the classic light one.
    setPalette(halvane::ClassicFacePalette());
    setFont(ArialFont(11));

    BuildPanel();

    auto* goBtn = new QPushButton(QStringLiteral("Continue"), this);
    goBtn->setObjectName(QStringLiteral("GoBtn"));
    goBtn->setGeometry(234, 336, 101, 33);
    goBtn->setFont(ArialFont(19));
    SetColour(goBtn, QPalette::ButtonText, Qt::black);
    goBtn->setDefault(true);
    goBtn->setFocus();
    connect(goBtn, &QPushButton::clicked, this, &TAboutBox::GoBtnClick);
    // The text box and the link draw no focus of their own, and the default button looks the
    // same with it or without.
    new FocusRing(this);
    // The disclaimer box is made when the event loop first runs, after the box has asked to be
    // mapped: a text box lays out its document as it is made, and that first use of a font reads
    // the whole font configuration.
    QCoreApplication::postEvent(m_panel1, new QEvent(kAddDisclaimerEvent));
}

void TAboutBox::BuildPanel()
{
    m_panel1 = new QFrame(this);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setGeometry(9, 10, 550, 320);
    m_panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto* title = new TRzLabel(QStringLiteral("Halvane Alien Word Gen"), m_panel1);
    title->setObjectName(QStringLiteral("RzLabel1"));
    title->setGeometry(8, 8, 369, 37);
    title->setFont(ArialFont(32, true));
    SetColour(title, QPalette::WindowText, Qt::red);

    QFont linkFont = ArialFont(13, true);
    linkFont.setUnderline(true);
    const LabelLayout labels[] = {
        {"Version", {384, 24, 161, 17}, QString::fromLatin1(halvane::kVersionLabel), ArialFont(13), Qt::blue,
            true},
        {"Copyright", {72, 56, 386, 18}, QStringLiteral("Copyright \u00A9 2002 by Brannoc Dunmere"),
            ArialFont(15, true)},
        {"email", {112, 80, 317, 16}, QStringLiteral("(brannoc@example.org or tales@example.org)"),
            WithSansSerifFace(font(), QStringLiteral("MS Sans Serif"), 13)},
        {"Comment1", {8, 104, 521, 28},
            QStringLiteral(
                "Many concepts, places and terms used here come from the Halvane role-playing setting, "
                "first published by Ostrand Games in 1994 and by Velmark Press since 1999."),
            std::nullopt, Qt::black, true},
        {"Disclaim1", {8, 136, 373, 14},
            QStringLiteral("Disclaimer - please read before using this program:"), ArialFont(11, true)},
        {"Comment2", {8, 240, 520, 28},
            QStringLiteral(
                "This program is free for personal use. It may not be sold or bundled with anything "
                "that is sold, and it may be distributed only from these two sites:"),
            std::nullopt, Qt::black, true},
        {"Site1", {16, 270, 368, 16}, QStringLiteral("Brannoc's Workshop - www.brannoc.example.org"),
            ArialFont(13), Qt::darkBlue},
        {"Site2", {16, 294, 174, 16}, QStringLiteral("The Quillet fan archive:"), ArialFont(13),
            Qt::darkBlue},
        {"QuilletHTTP", {200, 294, 298, 16}, QStringLiteral("www.quillet.example.org/halvane/"), linkFont,
            Qt::blue, false, true},
    };
    for (const LabelLayout& entry : labels) {
        QLabel* label = AddLabel(m_panel1, entry);
        if (entry.webLink) {
            m_quilletHttp = static_cast<WebLinkLabel*>(label);
        }
    }

    // Labels pass mouse events on to their parent; here only the bare panel may react to them.
    for (QWidget* child : m_panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->setAttribute(Qt::WA_NoMousePropagation);
    }

    m_quilletHttp->setCursor(Qt::PointingHandCursor);
    m_quilletHttp->setMouseTracking(true);
    m_quilletHttp->installEventFilter(this);
    connect(m_quilletHttp, &WebLinkLabel::activated, this, &TAboutBox::QuilletHTTPClick);
    m_panel1->setMouseTracking(true);
    m_panel1->installEventFilter(this);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle()) {
        // Qt puts back an uncovered part of a window from its own copy, which still holds the
        // note; a part uncovered is to be painted afresh, without it.
        if (m_hiddenNoteDrawn && event->type() == QEvent::Expose) {
            update(ExposedRegion::Of(*static_cast<QExposeEvent*>(event)));
        }
        return false;
    }
    if (watched == m_quilletHttp) {
        return FilterLinkEvent(event);
    }
    if (watched == m_panel1) {
        return FilterPanelEvent(event);
    }
    return QDialog::eventFilter(watched, event);
}

bool TAboutBox::FilterLinkEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        QuilletHTTPMouseMove();
        return true;
    case QEvent::MouseButtonPress:
        m_linkPressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return true;
    case QEvent::MouseButtonRelease: {
        // A click is a left press and release both on the link.
        const auto* release = static_cast<QMouseEvent*>(event);
        const bool clicked = m_linkPressed && release->button() == Qt::LeftButton
            && m_quilletHttp->rect().contains(release->position().toPoint());
        m_linkPressed = false;
        if (clicked) {
            QuilletHTTPClick();
        }
        return true;
    }
    default:
        return false;
    }
}

bool TAboutBox::FilterPanelEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        Panel1MouseMove();
        return true;
    case QEvent::MouseButtonPress:
        Panel1MouseDown(*static_cast<QMouseEvent*>(event));
        return true;
    case kAddDisclaimerEvent:
        AddDisclaimer(m_panel1, m_quilletHttp);
        return true;
    default:
        return false;
    }
}

void TAboutBox::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        m_placed = true;
        halvane::PlaceOnFirstShow(*this, [this] { halvane::CentreOnScreen(*this, kClientSize); });
        windowHandle()->installEventFilter(this);
    }
    QDialog::showEvent(event);
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // Only "Continue" and the close box end the box.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (!m_drawHiddenNote) {
        return;
    }
    m_drawHiddenNote = false;
    m_hiddenNoteDrawn = true;

    QPainter painter(this);
    painter.setFont(WithSansSerifFace(font(), QStringLiteral("Ariel"), 16));
    painter.setPen(palette().color(QPalette::WindowText));
    const int ascent = painter.fontMetrics().ascent();
    for (std::size_t line = 0; line < halvane::hidden_note::kStoredLines.size(); ++line) {
        painter.drawText(kNoteLinePositions[line] + QPoint(0, ascent),
            halvane::hidden_note::Unscramble(halvane::hidden_note::kStoredLines.at(line)));
    }
}

void TAboutBox::GoBtnClick()
{
    accept();
}

void TAboutBox::QuilletHTTPMouseMove()
{
    SetColour(m_quilletHttp, QPalette::WindowText, Qt::red);
}

void TAboutBox::QuilletHTTPClick()
{
    // Whether a browser starts is the desktop's business; the About box reports nothing.
    QDesktopServices::openUrl(m_quilletHttp->Address());
}

void TAboutBox::Panel1MouseMove()
{
    SetColour(m_quilletHttp, QPalette::WindowText, Qt::blue);
}

void TAboutBox::Panel1MouseDown(const QMouseEvent& event)
{
    if (event.button() != Qt::RightButton || !event.modifiers().testFlag(Qt::ShiftModifier)) {
        return;
    }
    m_panel1->hide();
    // Drawn by the next paint only, so the note goes with the repaint after it.
    m_drawHiddenNote = true;
    update();
}
