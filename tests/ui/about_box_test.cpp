/*
 * Builds the about box, shows it, and checks its controls, wording, focus, link and one-time
 * hidden note through simulated input and the pixels that result. Before each test row init()
 * makes a fresh box and routes http links to a catcher that is shared by the tests and emptied
 * each time; cleanup() undoes both. Static looks are checked from a control's own rendering, while
 * the note is read from the screen, because it lasts for a single paint and rendering the box
 * again would disturb it. The tests need a window that can become active, since keys are sent to
 * whichever widget has the focus.
 */
#include "halvane/version.h"
#include "tests/ui/qt_test_support.h"
#include "ui/NavAbout.h"
#include "ui/rz_label.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QWindow>

#include <QScopeGuard>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr QSize kClientSize(569, 373);
// In the panel's own coordinates, not the window's. Disclaim2 ends at x 513 and Comment1 at x 529,
// so x 535 lies to the right of both, inside the panel's width of 550.
constexpr QPoint kBarePanel(535, 180);       // on Panel1, clear of its controls
constexpr QPoint kBarePanelLow(4, 300);      // another such place
// In window coordinates: the panel starts at x 9 and the button at x 234, so neither covers this
// point.
constexpr QPoint kBareWindow(3, 345);        // on the window, beside the panel and the button
// The button starts at y 336 and its focus ring reaches up to y 334. Stopping after row 331 keeps
// both out of the searches for dark pixels.
const QRect kAboveTheButton(0, 0, 569, 332); // the window without "Continue"

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kNavy(0, 0, 128);
const QColor kTeal(0, 128, 128);
const QColor kBlack(0, 0, 0);

// A marker for the data rows, not a pattern: controls() compares the expected text with it and
// then asks just for some text that is not blank.
const QString kOurs = QStringLiteral("*"); // the wording is ours: only its presence is checked

// How many pixels of the control, drawn as it is now, are close to colour: a palette entry the
// control does not draw with would not show.
int PixelsNear(QWidget* control, const QColor& colour)
{
    // Wide enough to take in strokes softened by antialiasing, yet it keeps the expected colours
    // apart: navy and blue differ by 127 in the blue channel.
    constexpr int kTolerance = 40;
    // grab() renders the control afresh with its present palette, so the result does not depend on
    // what is on screen or on a repaint still to come.
    const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) <= kTolerance
                && std::abs(pixel.green() - colour.green()) <= kTolerance
                && std::abs(pixel.blue() - colour.blue()) <= kTolerance) {
                ++count;
            }
        }
    }
    return count;
}

// The contrast ratio of two colours as WCAG 2 defines it (1 to 21).
double Contrast(const QColor& one, const QColor& other)
{
    // Channels are made linear before they are weighted, as luminance adds up in linear light and
    // not in stored values. The redF() family gives the 0 to 1 range the formula expects.
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
            + 0.0722 * linear(colour.blueF());
    };
    // The 0.05 also keeps the divisor above zero for black. Red on the face (212, 208, 200) gives
    // 0.2126 + 0.05 = 0.263 against 0.633 + 0.05 = 0.683, a ratio of 2.6.
    const double a = luminance(one) + 0.05;
    const double b = luminance(other) + 0.05;
    // Larger over smaller, so the order of the arguments does not matter and equal colours give 1.
    return std::max(a, b) / std::min(a, b);
}

// A dark desktop theme: light text on dark faces and fields.
QPalette DarkPalette()
{
    const QColor face(53, 53, 53);
    const QColor field(25, 25, 25);
    const QColor text(230, 230, 230);
    // The constructor takes its colours by position: window text, button, light, dark, mid, text,
    // bright text, base, window. Swapping two of them still compiles.
    return {text, face, face.lighter(150), face.darker(150), face.darker(120), text, Qt::white, field, face};
}

// Enough pixels for a stroke of text, not a stray edge.
constexpr int kTextPixels = 10;

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    // Tests note this value and wait for it to grow, which tells them a new paint has reached the
    // widget.
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A filter sees the event before the widget does, so the count rises just before the
        // painting. Paints of child widgets go to the children and are not counted.
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // Returning true would swallow the event, and the watched box would no longer paint or
        // react to input.
        return false;
    }
};

// Tries each kind of widget that carries text in turn. A plain frame such as Panel1 matches none
// and gives a null string, which equals the empty text in its data row.
QString TextOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* title = qobject_cast<const TRzLabel*>(widget)) {
        return title->text();
    }
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(widget)) {
        return box->toPlainText();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    return {};
}

// Whether the control shows all of its text within its fixed size, in the fonts found here.
bool ShowsAllText(QWidget* widget)
{
    const QFontMetrics metrics(widget->font());
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // Measures with the alignment and wrapping the label itself uses; without the wrap flag a
        // two-line comment would be measured as one long line and seem too wide.
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        // The height of 1000 leaves wrapped text room to grow, so the measured height is what the
        // text needs and can be compared with the real one.
        const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 1000), flags, label->text());
        return needed.width() <= label->width() && needed.height() <= label->height();
    }
    if (const auto* title = qobject_cast<const TRzLabel*>(widget)) {
        return title->sizeHint().width() <= title->width() && title->sizeHint().height() <= title->height();
    }
    if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
        // Each line on one row, and the five written lines in view.
        for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
            // A count above 1 means the line was wrapped to fit the width.
            if (block.lineCount() != 1) {
                return false;
            }
        }
        // Blocks count from 0, so number 4 is the fifth line. The sixth is the empty one after the
        // final line break and may fall out of view.
        QTextCursor fifthLine(box->document()->findBlockByNumber(4));
        fifthLine.movePosition(QTextCursor::EndOfBlock);
        // cursorRect() is in viewport coordinates, so its bottom can be held directly against the
        // viewport's height.
        return box->cursorRect(fifthLine).bottom() < box->viewport()->height();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        // Sets aside 8 pixels each way for the button's border: the 101 by 33 button has 93 by 25
        // left for its text.
        return metrics.horizontalAdvance(button->text()) + 8 <= button->width()
            && metrics.height() + 8 <= button->height();
    }
    return true;
}

// The box around the dark pixels of `image` within `area`.
QRect DarkPixels(const QImage& image, const QRect& area)
{
    // Starts null and stays null if nothing dark is found, which is what callers test for. Uniting
    // a null rectangle with a pixel gives just that pixel.
    QRect box;
    // Clipping to the image keeps pixel() within its valid range. An area wholly outside leaves an
    // empty rectangle, and the loops do not run.
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Pixels at (40, 50) and (44, 60) alone would give a box at 40, 50 of 5 by 11, as both
            // ends are counted.
            if (qGray(image.pixel(x, y)) < 128) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

} // namespace

// Qt Test runs each private slot as a test, with a slot ending in _data supplying its rows. It
// calls init() before and cleanup() after each row, so a row may close or change the box freely.
class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void ourWording();
    void window();
    void focusAndTabOrder();
    void focusShows();
    void linkOpensFromTheKeyboard_data();
    void linkOpensFromTheKeyboard();
    void continueAccepts_data();
    void continueAccepts();
    void closeBoxCloses();
    void linkHover_data();
    void linkHover();
    void linkClickOpensItsAddress();
    void hiddenNoteDrawnOnce();
    void hiddenNoteOnlyForShiftRightOnBarePanel_data();
    void hiddenNoteOnlyForShiftRightOnBarePanel();
    void hiddenNoteStoredScrambled();
    void hiddenNoteGoesWhereUncovered();
    void escapeDoesNotClose();
    void darkThemeKeepsTheLightFace();

private:
    // Searches all descendants of the box, not the box itself. A missing name, or a control that
    // is not a Widget, gives null.
    template <typename Widget = QWidget> Widget* Control(const char* name) const
    {
        return m_box->findChild<Widget*>(QLatin1String(name));
    }
    // What the window shows now, including anything painted straight onto it.
    [[nodiscard]] QImage Surface() const;
    void ClosePopups() const;

    // Replaced for each row; darkThemeKeepsTheLightFace() empties it early to use a box of its
    // own.
    std::unique_ptr<TAboutBox> m_box;
    // Lives as long as the test object, so its list outlasts a single row and init() has to clear
    // it.
    halvane::testing::UrlCatcher m_urls;
};

void AboutBoxTest::init()
{
    // Must be in place before any link is used, otherwise opening one would start the desktop's
    // browser. Qt calls the catcher's "open" by name.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_urls, "open");
    m_urls.opened.clear();
    m_box = std::make_unique<TAboutBox>();
    m_box->show();
    // Waits for activation and not just for the window to appear: until then
    // QApplication::focusWidget() may be null, and the key tests send to it.
    QVERIFY(QTest::qWaitForWindowActive(m_box.get()));
}

void AboutBoxTest::cleanup()
{
    // Popups go first, while the widgets that opened them still exist.
    ClosePopups();
    // Harmless when the test has already let go of the box.
    m_box.reset();
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

QImage AboutBoxTest::Surface() const
{
    // Reads the screen instead of calling grab(), which would send the box another paint and so
    // use up a pending note or render without one already drawn. Tests index the image with window
    // coordinates, which match it at a device pixel ratio of 1.
    return m_box->screen()->grabWindow(m_box->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

void AboutBoxTest::ClosePopups() const
{
    // A right click on the text box opens its context menu.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        // Closing one popup can leave another beneath it active, hence the loop.
        popup->close();
    }
}

void AboutBoxTest::controls_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("kind");
    // Relative to the parent in the first column, so the panel's children are placed within the
    // panel.
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");
    // The palette role the control draws its text with. It differs by kind: labels use WindowText,
    // the text box Text and the button ButtonText, so one fixed role would check a colour that is
    // not drawn.
    QTest::addColumn<int>("colourRole");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("text");

    const QString window = QStringLiteral("AboutBox");
    const QString panel = QStringLiteral("Panel1");
    const QString arial = QStringLiteral("Arial");
    const int label = QPalette::WindowText;
    // clang-format off
    QTest::newRow("Panel1") << window << "QFrame" << QRect(9, 10, 550, 320) << arial << 11 << false << false
        << label << kBlack << QString();
    QTest::newRow("RzLabel1") << panel << "TRzLabel" << QRect(8, 8, 369, 37) << arial << 32 << true << false
        << label << kRed << "Halvane Alien Word Gen";
    // Takes its text from the version header, so a new version number needs no change here.
    QTest::newRow("Version") << panel << "QLabel" << QRect(384, 24, 161, 17) << arial << 13 << false << false
        << label << kBlue << halvane::kVersionLabel;
    QTest::newRow("Copyright") << panel << "QLabel" << QRect(72, 56, 386, 18) << arial << 15 << true << false
        << label << kBlack << kOurs;
    QTest::newRow("email") << panel << "QLabel" << QRect(112, 80, 317, 16) << "MS Sans Serif" << 13 << false
        << false << label << kBlack << kOurs;
    QTest::newRow("Comment1") << panel << "QLabel" << QRect(8, 104, 521, 28) << arial << 11 << false << false
        << label << kBlack << kOurs;
    QTest::newRow("Disclaim1") << panel << "QLabel" << QRect(8, 136, 373, 14) << arial << 11 << true << false
        << label << kBlack << kOurs;
    QTest::newRow("Disclaim2") << panel << "QPlainTextEdit" << QRect(16, 152, 497, 81) << arial << 11 << true
        << false << int(QPalette::Text) << kTeal << kOurs;
    QTest::newRow("Comment2") << panel << "QLabel" << QRect(8, 240, 520, 28) << arial << 11 << false << false
        << label << kBlack << kOurs;
    QTest::newRow("Site1") << panel << "QLabel" << QRect(16, 270, 368, 16) << arial << 13 << false << false
        << label << kNavy << kOurs;
    QTest::newRow("Site2") << panel << "QLabel" << QRect(16, 294, 174, 16) << arial << 13 << false << false
        << label << kNavy << kOurs;
    QTest::newRow("QuilletHTTP") << panel << "WebLinkLabel" << QRect(200, 294, 298, 16) << arial << 13 << true << true
        << label << kBlue << kOurs;
    QTest::newRow("GoBtn") << window << "QPushButton" << QRect(234, 336, 101, 33) << arial << 19 << false << false
        << int(QPalette::ButtonText) << kBlack << "Continue";
    // clang-format on
}

void AboutBoxTest::controls()
{
    QFETCH(QString, parent);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, underline);
    QFETCH(int, colourRole);
    QFETCH(QColor, colour);
    QFETCH(QString, text);

    QWidget* control = Control(QTest::currentDataTag());
    // Guards the lines below, which use the pointer at once.
    QVERIFY(control);
    QCOMPARE(control->metaObject()->className(), kind);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->font().family(), family);
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(control->font().bold(), bold);
    QCOMPARE(control->font().underline(), underline);
    QString whyNot;
    // font() reports what was asked for, so the comparisons above pass even where a missing family
    // is replaced by another. This looks at what the request resolves to.
    QVERIFY2(halvane::testing::ResolvesAsRequested(control->font(), whyNot), qPrintable(whyNot));
    QCOMPARE(control->palette().color(QPalette::ColorRole(colourRole)), colour);
    // Panel1 has no text, so there are no strokes to look for.
    if (!text.isEmpty()) {
        QVERIFY2(PixelsNear(control, colour) >= kTextPixels, "text not drawn in its colour");
    }
    if (text == kOurs) {
        QVERIFY(!TextOf(control).trimmed().isEmpty());
    } else {
        QCOMPARE(TextOf(control), text);
    }
    QVERIFY2(ShowsAllText(control), "text clipped by the control's size");
}

void AboutBoxTest::ourWording()
{
    const QString email = Control<QLabel>("email")->text();
    QVERIFY(email.startsWith(u'(') && email.endsWith(u')'));
    QCOMPARE(email.count(QStringLiteral("@example.org")), 2);
    QVERIFY(email.contains(QStringLiteral(" or ")));

    QVERIFY(Control<QLabel>("Comment2")->text().endsWith(u':'));

    const QStringList disclaimer = Control<QPlainTextEdit>("Disclaim2")->toPlainText().split(u'\n');
    // split() keeps empty parts, so five lines each ended by a line break make six entries, the
    // last one empty. ShowsAllText() relies on this layout.
    QCOMPARE(disclaimer.size(), 6);
    for (int line = 0; line < 5; ++line) {
        QVERIFY(!disclaimer.at(line).trimmed().isEmpty());
    }
    QVERIFY(disclaimer.last().isEmpty());
    QVERIFY(Control<QPlainTextEdit>("Disclaim2")->isReadOnly());

    const QString link = Control<QLabel>("QuilletHTTP")->text();
    QVERIFY(!link.contains(QStringLiteral("://")));
    // The shown text has no scheme. It is put in front here because without one QUrl would read
    // the text as a path and give no host.
    QVERIFY(QUrl(QStringLiteral("http://") + link).host().endsWith(QStringLiteral("example.org")));

    QCOMPARE(Control<QFrame>("Panel1")->frameStyle(), QFrame::Panel | QFrame::Sunken);
}

void AboutBoxTest::window()
{
    QCOMPARE(m_box->windowTitle(), QStringLiteral("About Halvane Alien Word Gen"));
    QCOMPARE(m_box->size(), kClientSize);
    // Equal minimum and maximum sizes are what stop the user from resizing the box.
    QCOMPARE(m_box->minimumSize(), kClientSize);
    QCOMPARE(m_box->maximumSize(), kClientSize);

    const Qt::WindowFlags flags = m_box->windowFlags();
    // windowType() strips the hint bits; comparing all the flags with Qt::Dialog would fail
    // because of the hints tested below.
    QCOMPARE(m_box->windowType(), Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

    QCOMPARE(m_box->font().family(), QStringLiteral("Arial"));
    QCOMPARE(m_box->font().pixelSize(), 11);
    // Read from the screen, this shows that the window is really filled with its Button colour.
    QCOMPARE(Surface().pixelColor(kBareWindow), m_box->palette().color(QPalette::Button));

    const QPoint offCentre = m_box->geometry().center() - m_box->screen()->availableGeometry().center();
    // Allows for rounding when sizes are odd or even: an offset of 1,1 has length 2 and passes,
    // 2,1 does not.
    QVERIFY2(offCentre.manhattanLength() <= 2,
        qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
}

void AboutBoxTest::focusAndTabOrder()
{
    auto* goBtn = Control<QPushButton>("GoBtn");
    auto* disclaimer = Control<QPlainTextEdit>("Disclaim2");
    auto* link = Control("QuilletHTTP");
    QCOMPARE(QApplication::focusWidget(), goBtn);
    QVERIFY(goBtn->isDefault());

    // The text box, the link and the button take focus, in the order they are read.
    const QList<QWidget*> forwards{disclaimer, link, goBtn, disclaimer};
    for (QWidget* next : forwards) {
        // Sent to whatever has the focus now, so the text box must pass Tab on instead of taking
        // it as input.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(disclaimer, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), goBtn);
    QTest::keyClick(goBtn, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), link);
}

// Wherever the focus is, it shows: a ring just outside the focused control, and nothing else of
// the box changes.
void AboutBoxTest::focusShows()
{
    const QList<QWidget*> focusable{Control("Disclaim2"), Control("QuilletHTTP"), Control("GoBtn")};
    const auto shownWithFocusOn = [this](QWidget* control) {
        if (control != nullptr) {
            control->setFocus(Qt::TabFocusReason);
        } else {
            // Even the default button must lose the focus here, or the picture used as the
            // baseline would already hold a ring.
            QApplication::focusWidget()->clearFocus();
        }
        // Focus changes only schedule repaints. They have to be delivered before the screen is
        // read.
        QApplication::processEvents();
        return Surface();
    };
    const QImage unfocused = shownWithFocusOn(nullptr);
    QList<QImage> shown;
    for (QWidget* control : focusable) {
        shown << shownWithFocusOn(control);
        // The link and the text box sit inside the panel, so their positions are mapped to the
        // window: the link at 200, 294 lands at 209, 304.
        const QRect place(control->mapTo(m_box.get(), QPoint(0, 0)), control->size());
        const QRect ring = place.adjusted(-2, -2, 2, 2);
        int changedOnRing = 0;
        for (int y = 0; y < unfocused.height(); ++y) {
            for (int x = 0; x < unfocused.width(); ++x) {
                if (shown.last().pixel(x, y) == unfocused.pixel(x, y)) {
                    continue;
                }
                // Changes inside the control itself are allowed too, since the ring's rectangle
                // encloses it.
                QVERIFY2(ring.contains(x, y),
                    qPrintable(
                        QStringLiteral("%1 changed at %2,%3").arg(control->objectName()).arg(x).arg(y)));
                // Counts just the two-pixel margin, so a control that merely changes its own face
                // does not pass as having a ring.
                changedOnRing += place.contains(x, y) ? 0 : 1;
            }
        }
        // Dotted: about every other pixel of the ring's outline.
        const int outline = 2 * (ring.width() + ring.height());
        QVERIFY2(changedOnRing >= outline / 3, qPrintable(control->objectName()));
    }
    for (qsizetype one = 0; one < shown.size(); ++one) {
        for (qsizetype other = one + 1; other < shown.size(); ++other) {
            // No two focus positions may look alike, or the user could not tell them apart.
            QVERIFY(shown[one] != shown[other]);
        }
    }
}

enum class Press { Click, Enter, Return, Space, EnterInTextBox };

void AboutBoxTest::continueAccepts_data()
{
    QTest::addColumn<Press>("press");
    QTest::newRow("click") << Press::Click;
    QTest::newRow("Enter") << Press::Enter;
    QTest::newRow("Return") << Press::Return;
    QTest::newRow("Space") << Press::Space;
    QTest::newRow("Enter with the text box focused") << Press::EnterInTextBox;
}

void AboutBoxTest::continueAccepts()
{
    QFETCH(Press, press);
    auto* goBtn = Control<QPushButton>("GoBtn");
    switch (press) {
    case Press::Click:
        QTest::mouseClick(goBtn, Qt::LeftButton);
        break;
    case Press::Enter:
        // The button has the focus when the box opens, so this and the next two cases reach it
        // without setting it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        break;
    case Press::Return:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    case Press::Space:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        break;
    case Press::EnterInTextBox:
        // The key must pass through the read-only text box and reach the dialog's default button.
        Control("Disclaim2")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        break;
    }
    QVERIFY(m_box->isHidden());
    QCOMPARE(m_box->result(), int(QDialog::Accepted));
}

void AboutBoxTest::closeBoxCloses()
{
    // Closes through the native window's handle, the way a title bar's close button does, and not
    // through the dialog's own slots.
    QVERIFY(m_box->windowHandle()->close());
    QVERIFY(m_box->isHidden());
    // Rejected is 0, which result() also gives before closing, so it is the hidden state above
    // that shows the box has closed.
    QCOMPARE(m_box->result(), int(QDialog::Rejected));
}

void AboutBoxTest::linkHover_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("point"); // the target's centre when null
    QTest::addColumn<QColor>("linkColour");

    // Leaving the link for another control does not reset its colour; that happens when the mouse
    // moves over the bare panel, as the last two rows show.
    for (const char* control : {"RzLabel1", "Version", "Copyright", "email", "Comment1", "Disclaim1",
             "Disclaim2", "Comment2", "Site1", "Site2", "GoBtn"}) {
        QTest::addRow("onto %s: stays red", control) << QString::fromLatin1(control) << QPoint() << kRed;
    }
    QTest::newRow("onto the window beside the panel: stays red") << "AboutBox" << kBareWindow << kRed;
    QTest::newRow("onto the bare panel: blue") << "Panel1" << kBarePanel << kBlue;
    QTest::newRow("onto the bare panel elsewhere: blue") << "Panel1" << kBarePanelLow << kBlue;
}

void AboutBoxTest::linkHover()
{
    QFETCH(QString, target);
    QFETCH(QPoint, point);
    QFETCH(QColor, linkColour);
    auto* link = Control<QLabel>("QuilletHTTP");
    const auto colourNow = [link] { return link->palette().color(QPalette::WindowText); };
    // The box is not among its own descendants, so Control() would not find it.
    QWidget* over = target == m_box->objectName() ? m_box.get() : Control(qPrintable(target));
    QVERIFY(over);
    if (auto* box = qobject_cast<QPlainTextEdit*>(over)) {
        // A text box gets its mouse events through its viewport, so moves sent to the outer widget
        // would miss it.
        over = box->viewport();
    }

    // Establishes the resting colour, so the red seen next must come from the hover.
    QCOMPARE(colourNow(), kBlue);
    QTest::mouseMove(link, QPoint(10, 8));
    QCOMPARE(colourNow(), kRed);
    // isNull() is true for 0, 0, so a row cannot name that corner as its point. For the 101 by 33
    // button the centre is 50, 16.
    QTest::mouseMove(over, point.isNull() ? over->rect().center() : point);
    QCOMPARE(colourNow(), linkColour);
    QVERIFY2(PixelsNear(link, linkColour) >= kTextPixels, "link not drawn in its colour");
}

void AboutBoxTest::linkClickOpensItsAddress()
{
    auto* link = Control<QLabel>("QuilletHTTP");
    // Near the left end, where the text starts, as the label may be wider than its text.
    const QPoint onText(10, 8);
    QTest::mouseClick(link, Qt::LeftButton, {}, onText);
    QCOMPARE(m_urls.opened.size(), 1);
    QCOMPARE(m_urls.opened.first().toString(), QStringLiteral("http://") + link->text());

    // Other buttons, and a press let go of off the link, are no click.
    QTest::mouseClick(link, Qt::RightButton, {}, onText);
    QTest::mouseClick(link, Qt::MiddleButton, {}, onText);
    QTest::mousePress(link, Qt::LeftButton, {}, onText);
    // Negative x lies left of the label: the press began on the link, but the release decides that
    // it was no click.
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-20, 8));
    ClosePopups();
    // The count still being 1 covers all three attempts above at once.
    QCOMPARE(m_urls.opened.size(), 1);
    QVERIFY(m_box->isVisible());
}

void AboutBoxTest::linkOpensFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    // The keypad's Enter arrives with this modifier on a real keyboard, so a handler that insists
    // on no modifiers would fail here.
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
}

void AboutBoxTest::linkOpensFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto* link = Control<QLabel>("QuilletHTTP");
    // Taken before the focus moves, so that a change caused by either the focus or the key would
    // show.
    const QColor colour = link->palette().color(QPalette::WindowText);
    link->setFocus(Qt::TabFocusReason);
    QTest::keyClick(link, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Comparing the whole list also catches a key that opens the link twice.
    QCOMPARE(m_urls.opened, QList<QUrl>{QUrl(QStringLiteral("http://") + link->text())});
    // The key opens the link, not the default button; the link keeps its colour.
    QVERIFY(m_box->isVisible());
    QCOMPARE(link->palette().color(QPalette::WindowText), colour);
}

void AboutBoxTest::hiddenNoteDrawnOnce()
{
    auto* panel = Control<QFrame>("Panel1");
    PaintCounter counter;
    // Installed before the click, so the paint it causes is counted.
    m_box->installEventFilter(&counter);
    QTest::mouseClick(panel, Qt::RightButton, Qt::ShiftModifier, kBarePanel);
    // The note is painted on the window itself, which the panel would otherwise cover.
    QVERIFY(panel->isHidden());

    QTRY_VERIFY(counter.paints > 0);
    // Must be taken before anything repaints the box, as the next paint leaves the note out.
    const QImage shown = Surface();
    // The areas meet at y 90, between the two lines, and the second ends at row 331, above the
    // button. Each box of ink thus belongs to one line.
    const QRect first = DarkPixels(shown, QRect(0, 0, 569, 90));
    const QRect second = DarkPixels(shown, QRect(0, 90, 569, 242));
    const QString where = QStringLiteral("first %1,%2 %3x%4; second %5,%6 %7x%8")
                              .arg(first.x())
                              .arg(first.y())
                              .arg(first.width())
                              .arg(first.height())
                              .arg(second.x())
                              .arg(second.y())
                              .arg(second.width())
                              .arg(second.height());
    // Each line's ink starts just right of x 40 and below its top; 16 px type is 10 to 16 px high.
    QVERIFY2(first.left() >= 40 && first.left() <= 44 && first.top() >= 50 && first.top() <= 56,
        qPrintable(where));
    QVERIFY2(second.left() >= 40 && second.left() <= 44 && second.top() >= 100 && second.top() <= 106,
        qPrintable(where));
    QVERIFY2(first.height() >= 10 && first.height() <= 16 && second.height() >= 10 && second.height() <= 16,
        qPrintable(where));

    // Drawn once: the next repaint leaves the bare window.
    const int paintsWithNote = counter.paints;
    m_box->update();
    QTRY_VERIFY(counter.paints > paintsWithNote);
    QCOMPARE(DarkPixels(Surface(), kAboveTheButton), QRect());

    // With the panel gone the button must still work, or the box could not be accepted.
    QTest::mouseClick(Control("GoBtn"), Qt::LeftButton);
    QVERIFY(m_box->isHidden());
    QCOMPARE(m_box->result(), int(QDialog::Accepted));
}

void AboutBoxTest::hiddenNoteOnlyForShiftRightOnBarePanel_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("shown");

    const int right = Qt::RightButton;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    QTest::newRow("Shift + right on the bare panel") << "Panel1" << right << shift << true;
    // With the next row, shows that Shift need only be among the modifiers held, not the sole one.
    QTest::newRow("Ctrl + Shift + right") << "Panel1" << right << (shift | Qt::ControlModifier) << true;
    QTest::newRow("Alt + Shift + right") << "Panel1" << right << (shift | Qt::AltModifier) << true;
    QTest::newRow("right without Shift") << "Panel1" << right << Qt::KeyboardModifiers() << false;
    QTest::newRow("Ctrl + right") << "Panel1" << right << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Shift + left") << "Panel1" << int(Qt::LeftButton) << shift << false;
    QTest::newRow("Shift + middle") << "Panel1" << int(Qt::MiddleButton) << shift << false;
    // Qt offers a mouse event that a child ignores to its parent, so the panel could receive these
    // clicks too. They must still not count as clicks on its bare face.
    for (const char* control : {"RzLabel1", "Copyright", "Comment1", "Site2", "QuilletHTTP", "Disclaim2"}) {
        QTest::addRow("Shift + right on %s", control)
            << QString::fromLatin1(control) << right << shift << false;
    }
}

void AboutBoxTest::hiddenNoteOnlyForShiftRightOnBarePanel()
{
    QFETCH(QString, target);
    QFETCH(int, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, shown);
    auto* panel = Control<QFrame>("Panel1");
    QWidget* on = Control(qPrintable(target));
    if (auto* box = qobject_cast<QPlainTextEdit*>(on)) {
        on = box->viewport();
    }
    const QPoint point = on == panel ? kBarePanel : on->rect().center();

    QTest::mouseClick(on, Qt::MouseButton(button), modifiers, point);
    // Some of these right clicks open a context menu, which could cover the area read below.
    ClosePopups();
    QCOMPARE(panel->isHidden(), shown);

    // Where the note's lines begin the window is bare while the panel shows; a pending note
    // would show through the panel's transparent face.
    m_box->repaint();
    const QImage surface = Surface();
    QCOMPARE(DarkPixels(surface, QRect(40, 56, 30, 12)).isEmpty(), !shown);
    QCOMPARE(DarkPixels(surface, QRect(40, 104, 30, 10)).isEmpty(), !shown);
}

void AboutBoxTest::hiddenNoteStoredScrambled()
{
    using halvane::hidden_note::kStoredLines;
    using halvane::hidden_note::Unscramble;
    // Scrambling keeps the length, so one number serves for both the stored and the readable form.
    // Another stored line needs an entry here, as at() throws past the end.
    const std::array<qsizetype, 2> lengths{35, 54};
    for (std::size_t line = 0; line < kStoredLines.size(); ++line) {
        const QString shown = Unscramble(kStoredLines.at(line));
        QCOMPARE(qsizetype(kStoredLines.at(line).size()), lengths.at(line));
        QCOMPARE(shown.size(), lengths.at(line));
        QVERIFY(shown != QLatin1String(kStoredLines.at(line)));
        for (const QChar character : shown) {
            // Printable ASCII runs from 0x20 to 0x7E. A wrong key or a damaged byte is likely to
            // leave this range.
            QVERIFY2(character.unicode() >= 0x20 && character.unicode() < 0x7F, qPrintable(shown));
        }
        QVERIFY2(shown.contains(u' '), qPrintable(shown)); // words, not a code
    }
}

void AboutBoxTest::hiddenNoteGoesWhereUncovered()
{
    PaintCounter counter;
    m_box->installEventFilter(&counter);
    QTest::mouseClick(Control("Panel1"), Qt::RightButton, Qt::ShiftModifier, kBarePanel);
    QTRY_VERIFY(counter.paints > 0);
    QVERIFY(!DarkPixels(Surface(), QRect(0, 0, 569, 90)).isNull());

    // Another window lay over the first line and is gone: only that part is painted afresh.
    QWindow* window = m_box->windowHandle();
    // Stands in for the window system's message that part of the window has come back into view.
    // The region matches the upper search area, so the second line must survive it.
    QExposeEvent uncovered(QRegion(0, 0, 569, 90));
    QCoreApplication::sendEvent(window, &uncovered);
    // Polls because the repaint may come after the event has been handled.
    QTRY_VERIFY(DarkPixels(Surface(), QRect(0, 0, 569, 90)).isNull());
    QVERIFY(!DarkPixels(Surface(), QRect(0, 90, 569, 242)).isNull());

    QExposeEvent rest(QRegion(0, 90, 569, 242));
    QCoreApplication::sendEvent(window, &rest);
    QTRY_VERIFY(DarkPixels(Surface(), kAboveTheButton).isNull());
}

void AboutBoxTest::escapeDoesNotClose()
{
    // QDialog rejects on Escape by default, so the box has to stop the key itself. It is tried
    // from the button, from the text box and on the box directly, as each takes its own route.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Control("Disclaim2")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(m_box.get(), Qt::Key_Escape);
    QVERIFY(m_box->isVisible());
    QCOMPARE(m_box->result(), 0);
}

void AboutBoxTest::darkThemeKeepsTheLightFace()
{
    // The box made by init() took its colours from the normal palette. The test needs one built
    // under the dark theme.
    m_box.reset();
    const QPalette before = QApplication::palette();
    // Runs even when a failed check returns early, so later tests do not inherit the dark palette.
    // Being declared before the box, it acts after the box is destroyed.
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    QApplication::setPalette(DarkPalette());
    TAboutBox box;
    box.show();
    // Exposure is enough here, since no keys are sent.
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    const QColor classicFace(212, 208, 200);
    const QImage surface = box.grab().toImage();
    QCOMPARE(surface.pixelColor(kBareWindow), classicFace);
    // Adding the panel's position turns its coordinates into the window's: 535, 180 becomes 544,
    // 190.
    QCOMPARE(surface.pixelColor(kBarePanel + QPoint(9, 10)), classicFace);

    struct Drawn {
        const char* name;
        QPalette::ColorRole text;
        QPalette::ColorRole background;
    };
    // The text box is paired with Base and the button with Button, as those are the colours behind
    // their text. Judging them against Window would measure the wrong pair.
    const Drawn drawn[] = {{"RzLabel1", QPalette::WindowText, QPalette::Window},
        {"Version", QPalette::WindowText, QPalette::Window},
        {"Copyright", QPalette::WindowText, QPalette::Window},
        {"email", QPalette::WindowText, QPalette::Window},
        {"Comment1", QPalette::WindowText, QPalette::Window},
        {"Disclaim1", QPalette::WindowText, QPalette::Window}, {"Disclaim2", QPalette::Text, QPalette::Base},
        {"Comment2", QPalette::WindowText, QPalette::Window},
        {"Site1", QPalette::WindowText, QPalette::Window}, {"Site2", QPalette::WindowText, QPalette::Window},
        {"QuilletHTTP", QPalette::WindowText, QPalette::Window},
        {"GoBtn", QPalette::ButtonText, QPalette::Button}};
    for (const Drawn& control : drawn) {
        auto* widget = box.findChild<QWidget*>(QLatin1String(control.name));
        QVERIFY2(widget != nullptr, control.name);
        const QColor text = widget->palette().color(control.text);
        const QColor background = widget->palette().color(control.background);
        // Red on the face, the weakest pair and large bold type, is 2.6 : 1.
        const double contrast = Contrast(text, background);
        // If the theme's light text (230, 230, 230) reached the light face, the ratio would be
        // about 1.2 and fail here.
        QVERIFY2(contrast >= 2.5, qPrintable(QStringLiteral("%1: %2").arg(control.name).arg(contrast)));
        // The palette alone does not prove what is painted, so the colour is looked for in the
        // rendering as well.
        QVERIFY2(PixelsNear(widget, text) >= kTextPixels, control.name);
    }
}

// Supplies a main() that creates the QApplication widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
