#pragma once

#include <QApplication>

// The program's application object: its identity (the title "Halvane Alien Word Generator", the
// version, the icon of every window, the desktop entry), no settings, and its error report. An exception that
// leaves an event handler stops at notify(), is shown in the error report, and the program goes on; Qt's
// event loop never sees it.
class Application : public QApplication {
    Q_OBJECT
public:
    static constexpr const char* kTitle = HALVANE_APP_TITLE;
    static constexpr const char* kIconPath = ":/icons/org.example.halvane.WordGenerator.png";
    // The desktop entry's name without ".desktop"; its StartupWMClass is kTitle.
    static constexpr const char* kDesktopId = HALVANE_APP_ID;

    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Sends whatever Qt would keep in settings files (QSettings) nowhere, for the whole process.
    static void KeepNoSettings();
};
