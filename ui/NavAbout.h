#pragma once

#include <QDialog>

// The start-up About box (placeholder until its own work lands).
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};
