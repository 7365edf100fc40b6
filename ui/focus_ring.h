#pragma once

#include <QFocusFrame>

// Shows where the keyboard focus is in a window whose controls do not all show it themselves
// (a read-only text box, a label, a default button that looks focused anyway): a dotted
// rectangle just outside the focused control, in the window's text colour, as classic desktops
// draw it. It follows the focus within its window. Qt keeps focus frames out of what screen
// readers see.
class FocusRing : public QFocusFrame {
    Q_OBJECT
public:
    explicit FocusRing(QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Follow(QWidget* focused);

    QWidget* m_window;
};
