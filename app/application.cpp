#include "app/application.h"

#include "halvane/version.h"
#include "ui/error_report.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QProcess>
#include <QSettings>

namespace {

QIcon LoadIcon(const QString& path)
{
    // Read as PNG, and only as PNG: left to find the format itself, or even told it, the reader
    // would first load every image format plugin and ask each whether it reads the file.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return {QPixmap::fromImage(reader.read())};
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The title goes in the application name, not the display name, which Qt would append to
    // every window caption.
    setApplicationName(QString::fromLatin1(kTitle));
    setApplicationVersion(QString::fromLatin1(halvane::kVersion));
    // The desktop entry's id, so that a Wayland shell finds the launcher and icon for the windows.
    setDesktopFileName(QString::fromLatin1(kDesktopId));
    KeepNoSettings();
    setWindowIcon(LoadIcon(QString::fromLatin1(kIconPath)));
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

void Application::KeepNoSettings()
{
    // The program keeps no settings, yet parts of Qt would: the file dialog stores its history,
    // last folder and view under HOME and reads them back. Every settings file of the process
    // is placed where none can be made, so nothing is written and nothing stale is read.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
            QSettings::setPath(format, scope, QProcess::nullDevice());
        }
    }
}
