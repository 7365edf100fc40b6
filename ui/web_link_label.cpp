#include "ui/web_link_label.h"

#include "ui/accessible_interfaces.h"

#include <QKeyEvent>

WebLinkLabel::WebLinkLabel(const QString& caption, QWidget* parent)
    : QLabel(parent)
{
    // Before it shows: the role is chosen when a reader first sees it.
    halvane::InstallAccessibleInterfaces();
    setText(caption);
    // Reached by Tab; a click opens it without taking the focus, as on a web page.
    setFocusPolicy(Qt::TabFocus);
}

QUrl WebLinkLabel::Address() const
{
    return QUrl{QStringLiteral("http://") + text()};
}

void WebLinkLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat()) {
            emit activated();
        }
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}
