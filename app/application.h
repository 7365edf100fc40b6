#pragma once

#include <QApplication>

// Placeholder until the start-up work lands.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
};
