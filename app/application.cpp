#include "app/application.h"

#include "halvane/version.h"
#include "ui/error_report.h"

#include <QIcon>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The title goes in the application name, not the display name, which Qt would append to
    // every window caption.
    setApplicationName(QString::fromLatin1(kTitle));
    setApplicationVersion(QString::fromLatin1(halvane::kVersion));
    setWindowIcon(QIcon(QString::fromLatin1(kIconPath)));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        halvane::ReportCurrentException();
    }
    return false;
}
