#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <string_view>

class QFrame;
class QKeyEvent;
class QMouseEvent;
class QPalette;
class WebLinkLabel;

// The start-up About box: title, version, credits, disclaimer and distribution terms, a web
// link, and "Continue", which accepts it; only it and the close box close the box (Escape does
// not). Its colours are drawn on the classic light button face, whatever the desktop's theme.
// Tab goes from the disclaimer to the link to "Continue"; a dotted ring shows which has focus.
// Shift + right click on the bare panel swaps the panel for a hidden note, drawn once onto the
// window until that part of it is next repainted.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildPanel();
    void GoBtnClick();
    void QuilletHTTPMouseMove();
    void QuilletHTTPClick();
    void Panel1MouseMove();
    void Panel1MouseDown(const QMouseEvent& event);
    bool FilterLinkEvent(QEvent* event);
    bool FilterPanelEvent(QEvent* event);

    QFrame* m_panel1 = nullptr;
    WebLinkLabel* m_quilletHttp = nullptr;
    bool m_linkPressed = false;
    bool m_placed = false;
    bool m_drawHiddenNote = false;
    bool m_hiddenNoteDrawn = false;
};

namespace halvane {

// The classic light button face with black text, a white highlight and a grey shadow, in every
// colour group: the face the About box's pure colours were chosen for.
QPalette ClassicFacePalette();

} // namespace halvane

// The hidden note's two lines are kept with every character code shifted up by kShift, so
// that they do not show as plain text in the program file.
namespace halvane::hidden_note {

inline constexpr int kShift = 3;

// The lines as stored (35 and 54 characters).
extern const std::array<std::string_view, 2> kStoredLines;

// Undoes the shift, one character for each stored character.
QString Unscramble(std::string_view stored);

} // namespace halvane::hidden_note
