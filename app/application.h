#pragma once

#include <QApplication>

// The program's application object: its identity (the title "Halvane Alien Word Generator", the
// version, the icon of every window) and its error report. An exception that leaves an event
// handler stops at notify(), is shown in the error report, and the program goes on; Qt's event
// loop never sees it.
class Application : public QApplication {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Halvane Alien Word Generator";
    static constexpr const char* kIconPath = ":/icons/org.example.halvane.WordGenerator.png";

    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
