/*
 * Keeps a dotted rectangle around the focused control by listening to the application's focus
 * changes, and hides it when the focus leaves the window.
 */
#include "ui/focus_ring.h"

#include <QApplication>
#include <QPainter>

FocusRing::FocusRing(QWidget* window)
    : QFocusFrame(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("FocusRing"));
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) { Follow(now); });
}

void FocusRing::Follow(QWidget* focused)
{
    setWidget(focused != nullptr && focused->window() == m_window ? focused : nullptr);
}

void FocusRing::paintEvent(QPaintEvent* /*event*/)
{
    if (widget() == nullptr) {
        return;
    }
    QPainter painter(this);
    QPen dots(palette().color(QPalette::WindowText), 0, Qt::CustomDashLine);
    dots.setDashPattern({1, 1});
    painter.setPen(dots);
    // One less each way, or the right and bottom lines would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
